// Steps 1 and 2 of the walk-through: the spectrum window SpectrumStep and the energy fluence window
// EnergyFluenceStep, as the student uses them. Charts are checked on their images.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

#include "charts/ChartSurface.h"
#include "core/Spectrum.h"
#include "screens/windows/AirKermaIntro.h"
#include "screens/windows/AirKermaStep.h"
#include "screens/windows/EnergyFluenceStep.h"
#include "screens/windows/OverviewWindow.h"
#include "screens/windows/SpectrumStep.h"
#include "tests/screens/ScreenTestBase.h"
#include "tests/screens/WindowControls.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

const QStringList kSpectrumCalculated = {"Label11",  "Label19",  "Label10", "Label31",
                                         "Picture1", "Picture2", "Command5"};
const QStringList kSpectrumIntegrated = {"Label12", "Label25", "Label32",  "Label26", "Label27",
                                         "Label28", "Shape1",  "Picture4", "Command4"};
const QStringList kEnergyFluenceConverted = {"Picture1", "Picture5", "Label6",
                                             "Label21",  "Label23",  "Label24",
                                             "Label29",  "Picture4", "Command6"};
const QStringList kEnergyFluenceIntegrated = {"Label4",  "Label5", "Label2(1)",
                                              "Label10", "Text1",  "Command4"};

// How far above the base line the top of bin i stands, as a share of the frame's height; 0 when
// the bin shows nothing above the base line.
double HeightOf(ChartSurface& chart, int bin, QRgb colour) {
    const int base = chart.PixelAt(1000, 2100).y();
    const int top = chart.PixelAt(1000, 100).y();
    const int row = TopOf(chart, bin, colour);
    return row < 0 || row >= base ? 0 : double(base - row) / (base - top);
}

// A number of pixel rows as a share of the frame's height: the tolerance of a height read off the
// image (the frame line covers the top two rows of a full-height step).
double Rows(ChartSurface& chart, double pixels) {
    return pixels / (chart.PixelAt(1000, 2100).y() - chart.PixelAt(1000, 100).y());
}

// Pixels of the colour inside the frame, above its base line.
int InkAboveBase(ChartSurface& chart, QRgb colour) {
    const QImage& image = chart.Image();
    const QPoint topLeft = chart.PixelAt(1000, 100);
    const QPoint base = chart.PixelAt(5500, 2100);
    int count = 0;
    for (int y = topLeft.y(); y < base.y(); ++y)
        for (int x = topLeft.x(); x <= base.x(); ++x) count += image.pixel(x, y) == colour;
    return count;
}

bool FrameDrawn(ChartSurface& chart) {
    const QImage& image = chart.Image();
    return image.pixel(chart.PixelAt(3000, 100)) == Black &&
           image.pixel(chart.PixelAt(1000, 1000)) == Black;
}

// The highest bin with fluence, 0 for none.
int HighestBin(const Bins& bins) {
    for (int i = BinCount; i >= 1; --i)
        if (bins[i] != 0) return i;
    return 0;
}

// A coefficient table of 300 records whose tungsten column is `tungsten` throughout.
QByteArray CoefficientFileText(double tungsten, int records = BinCount) {
    QByteArray table;
    for (int i = 1; i <= records; ++i)
        table += QByteArray::number(0.5 * i) + ", " + QByteArray::number(tungsten) +
                 ", 1.5, 10, 0.03, 0.025, 0.027\n";
    return table;
}

}  // namespace

class SpectrumWindowsTest : public ScreenTestBase {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    // The spectrum window.
    void firstShowing();
    void corrections_data();
    void corrections();
    void rejectedConditionsComputeNothing_data();
    void rejectedConditionsComputeNothing();
    void twoCalculationsLeaveTwoOutlines();
    void integrateFillsTheOutlineAndRevealsTheNextStep();
    void calculateAfterIntegrateKeepsEverythingShown();
    void optionsChooseTheWaveform();
    void redoAfterSinglePhaseRestoresEverything();
    void redoKeepsTheTableReadAtStart();
    void unreadableCoefficientFile_data();
    void unreadableCoefficientFile();
    void closedAndReopenedComesBackFresh();
    void enterInATextBoxPressesNoButton_data();
    void enterInATextBoxPressesNoButton();
    void tabFollowsTheScreenOrder();
    void workedFluenceIsTheSpectrumsTotal();
    void integrateScalesByThePlotMaxOfTheMoment();

    // The energy fluence window.
    void energyFluenceFirstVisit();
    void twoBinExampleConvertedAndIntegrated();
    void binOneAloneNeverRises();
    void fluenceChartUsesThePlotMaxOfTheMoment_data();
    void fluenceChartUsesThePlotMaxOfTheMoment();
    void nextStepPreparesTheAirKermaWindow();
    void typingIntoTheTotalChangesNothing();
    void energyFluenceClosedComesBackFresh();

    // Both, on the way through and back.
    void secondPassKeepsWhatWasShown();
    void nestedDuringTheAnimation_data();
    void nestedDuringTheAnimation();
    void calculateDuringTheAnimationChangesTheRemainingBars();
    void clickDuringCalculateRunsAfterIt_data();
    void clickDuringCalculateRunsAfterIt();
    void boxesShowTheirTextAsPlainText_data();
    void boxesShowTheirTextAsPlainText();

  private:
    // The table read first, as the flow's start reads it, then the window.
    SpectrumStep& OpenSpectrum();
    // EnergyFluenceStep as the spectrum window's next step leaves it, on a spectrum that the test
    // sets.
    EnergyFluenceStep& OpenEnergyFluence(const Bins& fluence, double plotMax);
    void UseWorkingDirectory(const QByteArray* table);

    QString savedDirectory_;
    std::unique_ptr<QTemporaryDir> directory_;
};

void SpectrumWindowsTest::init() {
    ScreenTestBase::init();
    savedDirectory_ = QDir::currentPath();
}

void SpectrumWindowsTest::cleanup() {
    ScreenTestBase::cleanup();
    QDir::setCurrent(savedDirectory_);
    directory_.reset();
}

SpectrumStep& SpectrumWindowsTest::OpenSpectrum() {
    if (!flow_->State().Coefficients) flow_->LoadCoefficients(Language::Japanese);
    return flow_->Show<SpectrumStep>();
}

EnergyFluenceStep& SpectrumWindowsTest::OpenEnergyFluence(const Bins& fluence, double plotMax) {
    flow_->State().Fluence = fluence;
    flow_->State().PlotMax = plotMax;
    return flow_->Show<EnergyFluenceStep>();
}

// A fresh working directory, holding the table when one is given.
void SpectrumWindowsTest::UseWorkingDirectory(const QByteArray* table) {
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
    QVERIFY(QDir::setCurrent(directory_->path()));
    if (!table) return;
    QFile file("Mus2018.dat");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*table);
}

void SpectrumWindowsTest::firstShowing() {
    SpectrumStep& window = OpenSpectrum();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QCOMPARE(Box(&window, "Text1")->text(), "100");
    QCOMPARE(Box(&window, "Text5")->text(), "12");
    QCOMPARE(Box(&window, "Text2")->text(), "2.5");
    QCOMPARE(Box(&window, "Text3")->text(), "0");
    QCOMPARE(Box(&window, "Text4")->text(), "0");
    QVERIFY(window.findChild<QRadioButton*>("Option7")->isChecked());
    QCOMPARE(flow_->State().Rectification, Waveform::ConstantPotential);
    QCOMPARE(Hidden(&window, kSpectrumCalculated + kSpectrumIntegrated),
             kSpectrumCalculated + kSpectrumIntegrated);
    for (const char* shown : {"Picture3", "Label22", "Frame2", "Command1", "Command3", "Command2"})
        QVERIFY2(Control(&window, shown)->isVisible(), shown);
    QCOMPARE(QApplication::focusWidget(), Box(&window, "Text1"));

    // The chart shows its axes, empty.
    QVERIFY(!flow_->CoefficientError());
    QVERIFY(flow_->State().Coefficients->MuW[150] > 0);
    QVERIFY(FrameDrawn(Chart(&window, "Picture3")));
    QCOMPARE(InkAboveBase(Chart(&window, "Picture3"), Red), 0);
}

void SpectrumWindowsTest::corrections_data() {
    QTest::addColumn<QString>("voltage");
    QTest::addColumn<QString>("inherent");
    // Each warning with the two boxes as they read while it is up.
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("boxesDuringWarnings");
    QTest::addColumn<QString>("voltageAfter");
    QTest::addColumn<QString>("inherentAfter");
    QTest::addColumn<int>("highestBin");  // of the spectrum computed

    const QString max = MaxVoltageWarning;
    const QString min = MinVoltageWarning;
    const QString inherent = MinInherentWarning;
    QTest::newRow("150 kV passes") << "150"
                                   << "2.5" << QStringList() << QStringList() << "150"
                                   << "2.5" << 299;
    QTest::newRow("160 kV becomes 150")
        << "160"
        << "2.5" << QStringList{max} << QStringList{"160/2.5"} << "150"
        << "2.5" << 299;
    QTest::newRow("30 kV is warned and stays")
        << "30"
        << "2.5" << QStringList{min} << QStringList{"30/2.5"} << "30"
        << "2.5" << 59;
    QTest::newRow("no number reads 0, becomes 30")
        << "kV"
        << "2.5" << QStringList{min} << QStringList{"kV/2.5"} << "30"
        << "2.5" << 59;
    QTest::newRow("1 mm passes") << "100"
                                 << "1" << QStringList() << QStringList() << "100"
                                 << "1" << 199;
    QTest::newRow("0.9 mm becomes 1")
        << "100"
        << "0.9" << QStringList{inherent} << QStringList{"100/0.9"} << "100"
        << "1" << 199;
    QTest::newRow("voltage first, corrected before the filtration warning")
        << "200"
        << "0.5" << QStringList{max, inherent} << QStringList{"200/0.5", "150/0.5"} << "150"
        << "1" << 299;
}

void SpectrumWindowsTest::corrections() {
    QFETCH(QString, voltage);
    QFETCH(QString, inherent);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, boxesDuringWarnings);
    QFETCH(QString, voltageAfter);
    QFETCH(QString, inherentAfter);
    QFETCH(int, highestBin);
    SpectrumStep& window = OpenSpectrum();
    QStringList boxesSeen;
    duringWarning_ = [&] {
        boxesSeen << Box(&window, "Text1")->text() + "/" + Box(&window, "Text2")->text();
    };
    Box(&window, "Text1")->setText(voltage);
    Box(&window, "Text2")->setText(inherent);

    Press(&window, "Command1");

    QCOMPARE(warnings_, warnings);
    QCOMPARE(boxesSeen, boxesDuringWarnings);
    QCOMPARE(Box(&window, "Text1")->text(), voltageAfter);
    QCOMPARE(Box(&window, "Text2")->text(), inherentAfter);
    QCOMPARE(HighestBin(flow_->State().Fluence), highestBin);
    QVERIFY(InkAboveBase(Chart(&window, "Picture3"), Red) > 0);
    QCOMPARE(Hidden(&window, kSpectrumCalculated), QStringList());
}

void SpectrumWindowsTest::rejectedConditionsComputeNothing_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("target angle 0") << "Text5"
                                    << "0" << QStringList{TargetAngleWarning};
    QTest::newRow("target angle 95") << "Text5"
                                     << "95" << QStringList{TargetAngleWarning};
    QTest::newRow("negative aluminium") << "Text3"
                                        << "-1" << QStringList{NegativeFilterWarning};
    QTest::newRow("negative copper") << "Text4"
                                     << "-0.1" << QStringList{NegativeFilterWarning};
    QTest::newRow("everything absorbed") << "Text4"
                                         << "100000" << QStringList{OpaqueFilterWarning};
    QTest::newRow("nothing leaves the target") << "Text5"
                                               << "1e-5" << QStringList{SelfAbsorbedWarning};
    QTest::newRow("correction first, then the rejection")
        << "Text5"
        << "0" << QStringList{MinVoltageWarning, TargetAngleWarning};
}

void SpectrumWindowsTest::rejectedConditionsComputeNothing() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QStringList, warnings);
    SpectrumStep& window = OpenSpectrum();
    if (warnings.size() == 2) Box(&window, "Text1")->setText("20");
    Box(&window, qPrintable(box))->setText(text);
    flow_->State().Fluence[100] = 12345;
    flow_->State().PlotMax = 12345;

    Press(&window, "Command1");

    QCOMPARE(warnings_, warnings);
    if (warnings.size() == 2) QCOMPARE(Box(&window, "Text1")->text(), "30");
    QCOMPARE(flow_->State().Fluence[100], 12345.0);
    QCOMPARE(flow_->State().PlotMax, 12345.0);
    QCOMPARE(InkAboveBase(Chart(&window, "Picture3"), Red), 0);
    QCOMPARE(Hidden(&window, kSpectrumCalculated), kSpectrumCalculated);
}

void SpectrumWindowsTest::twoCalculationsLeaveTwoOutlines() {
    SpectrumStep& window = OpenSpectrum();
    ChartSurface& chart = Chart(&window, "Picture3");
    Press(&window, "Command1");
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), Button(&window, "Command5"));
    const QImage first = chart.Image().copy();
    // The 100 kV outline reaches beyond 80 keV; its peak touches the top of the frame.
    QVERIFY(HeightOf(chart, 180, Red) > 0);

    Box(&window, "Text1")->setText("80");
    Press(&window, "Command1");

    const QImage& second = chart.Image();
    int added = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) == Red)
                QVERIFY2(second.pixel(x, y) == Red, "the first outline must stay");
            added += first.pixel(x, y) != Red && second.pixel(x, y) == Red;
        }
    QVERIFY2(added > 100, "the second outline adds its own steps");
    QVERIFY2(HeightOf(chart, 180, Red) > 0, "90 keV is still drawn, by the first spectrum");
    QCOMPARE(HighestBin(flow_->State().Fluence), 159);
}

void SpectrumWindowsTest::integrateFillsTheOutlineAndRevealsTheNextStep() {
    SpectrumStep& window = OpenSpectrum();
    ChartSurface& chart = Chart(&window, "Picture3");
    Press(&window, "Command1");
    const Bins& fluence = flow_->State().Fluence;
    int peak = 2;
    for (int i = 2; i <= BinCount; ++i)
        if (fluence[i] > fluence[peak]) peak = i;
    QVERIFY(std::abs(HeightOf(chart, peak, Red) - 1) < Rows(chart, 3));

    Press(&window, "Command5");

    QCOMPARE(bars_, 299);
    QCOMPARE(Hidden(&window, kSpectrumCalculated + kSpectrumIntegrated), QStringList());
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), Button(&window, "Command4"));
    // Bars up to the outline, at the peak and at 60 keV.
    for (int bin : {peak, 120})
        QVERIFY(std::abs(HeightOf(chart, bin, Cyan) - fluence[bin] / fluence[peak]) <
                Rows(chart, 3));
    QCOMPARE(HeightOf(chart, 200, Cyan), 0.0);
    QCOMPARE(Box(&window, "Text1")->text(), "100");
}

void SpectrumWindowsTest::calculateAfterIntegrateKeepsEverythingShown() {
    SpectrumStep& window = OpenSpectrum();
    ChartSurface& chart = Chart(&window, "Picture3");
    Press(&window, "Command1");
    Press(&window, "Command5");
    // The thin cyan trace covers most of the red outline.
    const int redLeft = InkAboveBase(chart, Red);

    Box(&window, "Text1")->setText("60");
    Press(&window, "Command1");

    QCOMPARE(Hidden(&window, kSpectrumCalculated + kSpectrumIntegrated), QStringList());
    QVERIFY2(InkAboveBase(chart, Red) > redLeft + 300, "the new outline lies over the bars");
    QVERIFY2(HeightOf(chart, 180, Cyan) > 0, "the bars stay");
}

void SpectrumWindowsTest::optionsChooseTheWaveform() {
    SpectrumStep& window = OpenSpectrum();
    Press(&window, "Command1");
    const Bins constant = flow_->State().Fluence;
    const QList<std::pair<const char*, Waveform>> options = {
        {"Option9", Waveform::SinglePhaseFullWave},
        {"Option8", Waveform::ThreePhase12Pulse},
        {"Option7", Waveform::ConstantPotential},
        {"Option9", Waveform::SinglePhaseFullWave}};
    for (const auto& [option, waveform] : options) {
        QTest::mouseClick(Control(&window, option), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(window.findChild<QRadioButton*>(option)->isChecked());
        QCOMPARE(flow_->State().Rectification, waveform);
    }
    QVERIFY2(flow_->State().Fluence == constant, "nothing is recomputed until calculate");
    // The arrow keys choose within the group as a click does.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Control(&window, "Option9")->setFocus();
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left);
    QVERIFY(window.findChild<QRadioButton*>("Option8")->isChecked());
    QCOMPARE(flow_->State().Rectification, Waveform::ThreePhase12Pulse);

    Press(&window, "Command1");
    QVERIFY(flow_->State().Fluence != constant);
}

void SpectrumWindowsTest::redoAfterSinglePhaseRestoresEverything() {
    SpectrumStep& window = OpenSpectrum();
    ChartSurface& chart = Chart(&window, "Picture3");
    QTest::mouseClick(Control(&window, "Option9"), Qt::LeftButton, {}, QPoint(8, 8));
    const QList<std::pair<const char*, const char*>> typed = {
        {"Text1", "80"}, {"Text5", "16"}, {"Text2", "3"}, {"Text3", "1"}, {"Text4", "0.1"}};
    for (const auto& [box, text] : typed) Box(&window, box)->setText(text);
    Press(&window, "Command1");
    Press(&window, "Command5");
    const Bins fluence = flow_->State().Fluence;
    const double plotMax = flow_->State().PlotMax;

    Press(&window, "Command3");

    QVERIFY(window.findChild<QRadioButton*>("Option7")->isChecked());
    QVERIFY(!window.findChild<QRadioButton*>("Option9")->isChecked());
    QCOMPARE(flow_->State().Rectification, Waveform::ConstantPotential);
    const QList<std::pair<const char*, const char*>> defaults = {
        {"Text1", "100"}, {"Text5", "12"}, {"Text2", "2.5"}, {"Text3", "0"}, {"Text4", "0"}};
    for (const auto& [box, text] : defaults) QCOMPARE(Box(&window, box)->text(), text);
    QCOMPARE(Hidden(&window, kSpectrumCalculated + kSpectrumIntegrated),
             kSpectrumCalculated + kSpectrumIntegrated);
    QCOMPARE(InkAboveBase(chart, Red), 0);
    QCOMPARE(InkAboveBase(chart, Cyan), 0);
    QVERIFY(FrameDrawn(chart));
    QVERIFY2(flow_->State().Fluence == fluence, "redo leaves the spectrum as it was");
    QCOMPARE(flow_->State().PlotMax, plotMax);
    QCOMPARE(end_.count, 0);
}

// The table read at start serves the whole run: redo reads the file no more.
void SpectrumWindowsTest::redoKeepsTheTableReadAtStart() {
    const QByteArray table = CoefficientFileText(10);
    UseWorkingDirectory(&table);
    SpectrumStep& window = OpenSpectrum();
    const std::shared_ptr<const CoefficientTable> read = flow_->State().Coefficients;
    QCOMPARE(read->MuW[120], 10.0);

    QFile file("Mus2018.dat");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(CoefficientFileText(20));
    file.close();
    Press(&window, "Command3");
    Press(&window, "Command1");

    QVERIFY(flow_->State().Coefficients == read);
    QCOMPARE(read->MuW[120], 10.0);
    QCOMPARE(errors_, QStringList());
    QCOMPARE(end_.count, 0);
}

void SpectrumWindowsTest::unreadableCoefficientFile_data() {
    QTest::addColumn<bool>("atRedo");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("table");
    const QByteArray shortTable = CoefficientFileText(20, 299);
    QByteArray broken = CoefficientFileText(20);
    broken.replace("150, 20", "150, twenty");
    QTest::newRow("missing at start") << false << false << QByteArray();
    QTest::newRow("short at start") << false << true << shortTable;
    QTest::newRow("not a number at start") << false << true << broken;
    QTest::newRow("missing at redo") << true << false << QByteArray();
    QTest::newRow("short at redo") << true << true << shortTable;
    QTest::newRow("not a number at redo") << true << true << broken;
}

// At start a file that cannot be read ends the program and gives no table; once a table is read,
// what becomes of the file no longer matters.
void SpectrumWindowsTest::unreadableCoefficientFile() {
    QFETCH(bool, atRedo);
    QFETCH(bool, present);
    QFETCH(QByteArray, table);
    const QByteArray good = CoefficientFileText(10);
    UseWorkingDirectory(atRedo ? &good : nullptr);
    SpectrumStep* window = nullptr;
    if (atRedo) window = &OpenSpectrum();
    QFile::remove("Mus2018.dat");
    if (present) {
        QFile file("Mus2018.dat");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(table);
    }

    if (atRedo) {
        Press(window, "Command3");
        QCOMPARE(end_.count, 0);
        QCOMPARE(errors_, QStringList());
        for (int i = 1; i <= BinCount; ++i) QCOMPARE(flow_->State().Coefficients->MuW[i], 10.0);
        return;
    }
    OpenSpectrum();
    QCOMPARE(end_.count, 1);
    QVERIFY2(end_.status != 0, "a program that cannot go on must not report success");
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0].contains("Mus2018.dat"), qPrintable(errors_[0]));
    QVERIFY(flow_->CoefficientError());
    QVERIFY(!flow_->State().Coefficients);
}

void SpectrumWindowsTest::closedAndReopenedComesBackFresh() {
    const QPointer<SpectrumStep> first = &OpenSpectrum();
    Box(first, "Text1")->setText("70");
    Press(first, "Command1");
    Press(first, "Command5");

    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(flow_->Window("Form1")->isVisible());

    SpectrumStep& fresh = OpenSpectrum();
    QCOMPARE(Box(&fresh, "Text1")->text(), "100");
    QCOMPARE(Hidden(&fresh, kSpectrumCalculated + kSpectrumIntegrated),
             kSpectrumCalculated + kSpectrumIntegrated);
    QCOMPARE(InkAboveBase(Chart(&fresh, "Picture3"), Red), 0);
    QCOMPARE(InkAboveBase(Chart(&fresh, "Picture3"), Cyan), 0);
    QVERIFY(FrameDrawn(Chart(&fresh, "Picture3")));
}

void SpectrumWindowsTest::enterInATextBoxPressesNoButton_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return in the tube voltage") << "Text1" << Qt::Key_Return;
    QTest::newRow("keypad Enter in the tube voltage") << "Text1" << Qt::Key_Enter;
    QTest::newRow("Return in the copper filter") << "Text4" << Qt::Key_Return;
}

void SpectrumWindowsTest::enterInATextBoxPressesNoButton() {
    QFETCH(QString, box);
    QFETCH(Qt::Key, key);
    SpectrumStep& window = OpenSpectrum();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Box(&window, "Text1")->setText("160");
    Box(&window, qPrintable(box))->setFocus();

    QTest::keyClick(static_cast<QWidget*>(nullptr), key);

    QCOMPARE(end_.count, 0);
    QCOMPARE(warnings_, QStringList());
    QCOMPARE(InkAboveBase(Chart(&window, "Picture3"), Red), 0);
    QCOMPARE(Box(&window, "Text1")->text(), "160");
}

// "Φ = 100,000,000 cm⁻²" states the total fluence every spectrum is scaled to: the number shown
// is the sum of the bins a calculation gives.
void SpectrumWindowsTest::workedFluenceIsTheSpectrumsTotal() {
    SpectrumStep& spectrum = OpenSpectrum();
    Button(&spectrum, "Command1")->click();
    double total = 0;
    for (int i = 1; i <= BinCount; ++i) total += flow_->State().Fluence[i];
    const QString worked = spectrum.Find<QLabel>("Label26")->text();
    const QRegularExpressionMatch number =
        QRegularExpression(QStringLiteral("[0-9][0-9,]*")).match(worked);
    QVERIFY2(number.hasMatch(), qPrintable(worked));
    const double shown = QString(number.captured()).remove(u',').toDouble();
    QVERIFY2(std::abs(shown - total) <= 1e-6 * total,
             qPrintable(QStringLiteral("%1 shown, %2 computed").arg(shown).arg(total)));
}

void SpectrumWindowsTest::tabFollowsTheScreenOrder() {
    SpectrumStep& window = OpenSpectrum();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Control(&window, "Option7")->setFocus();
    QStringList order;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order,
             QStringList({"Text1", "Text5", "Text2", "Text3", "Text4", "Command1", "Command3"}));
}

// Integrate draws with the PlotMax that stands, whatever step left it: after the energy fluence
// window converted, the bars of φ(E) are scaled by the largest ψ(E) bin and stay low.
void SpectrumWindowsTest::integrateScalesByThePlotMaxOfTheMoment() {
    SpectrumStep& spectrum = OpenSpectrum();
    ChartSurface& chart = Chart(&spectrum, "Picture3");
    Press(&spectrum, "Command1");
    const double fluenceMax = flow_->State().PlotMax;
    int peak = 2;
    for (int i = 2; i <= BinCount; ++i)
        if (flow_->State().Fluence[i] == fluenceMax) peak = i;
    QVERIFY(peak > 2);
    Press(&spectrum, "Command5");
    Press(&spectrum, "Command4");
    Press(flow_->Window("Form12"), "Command2");
    const double energyFluenceMax = flow_->State().PlotMax;
    QVERIFY(energyFluenceMax > 10 * fluenceMax);

    // Back the way the student comes; the chart is cleared so that only the new bars show.
    flow_->Show<SpectrumStep>();
    chart.ClearSurface();
    Press(&spectrum, "Command5");

    QVERIFY(std::abs(HeightOf(chart, peak, Cyan) - fluenceMax / energyFluenceMax) < Rows(chart, 2));
}

void SpectrumWindowsTest::energyFluenceFirstVisit() {
    SpectrumStep& spectrum = OpenSpectrum();
    Press(&spectrum, "Command1");
    Press(&spectrum, "Command5");
    Press(&spectrum, "Command4");

    const QPointer<TableWindow> window = flow_->Window("Form12");
    QVERIFY(window && window->isVisible());
    QVERIFY(spectrum.isHidden());
    QCOMPARE(Hidden(window, kEnergyFluenceConverted + kEnergyFluenceIntegrated),
             kEnergyFluenceConverted + kEnergyFluenceIntegrated);
    for (const char* shown : {"Picture2", "Label13", "Label17", "Picture3", "Command2", "Command1"})
        QVERIFY2(Control(window, shown)->isVisible(), shown);
    QCOMPARE(Box(window, "Text1")->text(), "");
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), Button(window, "Command2"));
    // φ(E) as the spectrum window computed it; the ψ(E) chart waits with its axes.
    ChartSurface& fluence = Chart(window, "Picture2");
    QVERIFY(FrameDrawn(fluence));
    QVERIFY(InkAboveBase(fluence, Red) > 0);
    QVERIFY(FrameDrawn(Chart(window, "Picture1")));
    QCOMPARE(InkAboveBase(Chart(window, "Picture1"), Red), 0);
}

void SpectrumWindowsTest::twoBinExampleConvertedAndIntegrated() {
    Bins fluence{};
    fluence[60] = 2.0e6;   // 30 keV
    fluence[140] = 1.0e6;  // 70 keV
    EnergyFluenceStep& window = OpenEnergyFluence(fluence, 2.0e6);
    ChartSurface& before = Chart(&window, "Picture2");
    QVERIFY(std::abs(HeightOf(before, 60, Red) - 1) < Rows(before, 3));
    QVERIFY(std::abs(HeightOf(before, 140, Red) - 0.5) < Rows(before, 1.5));

    Press(&window, "Command2");

    ChartSurface& chart = Chart(&window, "Picture1");
    QCOMPARE(Hidden(&window, kEnergyFluenceConverted), QStringList());
    QCOMPARE(Hidden(&window, kEnergyFluenceIntegrated), kEnergyFluenceIntegrated);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), Button(&window, "Command6"));
    QVERIFY(std::abs(HeightOf(chart, 140, Red) - 1) < Rows(chart, 3));
    QVERIFY(std::abs(HeightOf(chart, 60, Red) - 6.0 / 7.0) < Rows(chart, 1.5));
    QCOMPARE(HeightOf(chart, 100, Red), 0.0);

    Press(&window, "Command6");

    QCOMPARE(bars_, 299);
    QCOMPARE(Box(&window, "Text1")->text(), "1.300E+08");
    QCOMPARE(Hidden(&window, kEnergyFluenceConverted + kEnergyFluenceIntegrated), QStringList());
    QCOMPARE(QApplication::focusWidget(), Button(&window, "Command4"));
    QVERIFY(std::abs(HeightOf(chart, 140, Cyan) - 1) < Rows(chart, 3));
    QVERIFY(std::abs(HeightOf(chart, 60, Cyan) - 6.0 / 7.0) < Rows(chart, 1.5));
    QCOMPARE(HeightOf(chart, 100, Cyan), 0.0);
}

void SpectrumWindowsTest::binOneAloneNeverRises() {
    Bins fluence{};
    fluence[1] = 1.0e8;
    EnergyFluenceStep& window = OpenEnergyFluence(fluence, 1.0e8);
    QCOMPARE(InkAboveBase(Chart(&window, "Picture2"), Red), 0);

    Press(&window, "Command2");
    Press(&window, "Command6");

    ChartSurface& chart = Chart(&window, "Picture1");
    QCOMPARE(flow_->State().PlotMax, 0.5e8);
    QCOMPARE(InkAboveBase(chart, Red), 0);
    QCOMPARE(InkAboveBase(chart, Cyan), 0);
    QCOMPARE(Box(&window, "Text1")->text(), "5.000E+07");
}

void SpectrumWindowsTest::fluenceChartUsesThePlotMaxOfTheMoment_data() {
    QTest::addColumn<double>("plotMax");
    QTest::addColumn<double>("height");  // of bin 60, which holds 2×10⁶; -1: beyond the top
    QTest::newRow("the largest fluence bin") << 2.0e6 << 1.0;
    QTest::newRow("the largest energy fluence bin") << 7.0e7 << 2.0 / 70;
    QTest::newRow("an air kerma bin: cut at the frame") << 7.2e-7 << -1.0;
    QTest::newRow("0: axes only") << 0.0 << 0.0;
    QTest::newRow("not a number: axes only") << std::nan("") << 0.0;
    QTest::newRow("infinite: axes only") << HUGE_VAL << 0.0;
}

void SpectrumWindowsTest::fluenceChartUsesThePlotMaxOfTheMoment() {
    QFETCH(double, plotMax);
    QFETCH(double, height);
    Bins fluence{};
    fluence[60] = 2.0e6;
    EnergyFluenceStep& window = OpenEnergyFluence(fluence, plotMax);
    ChartSurface& chart = Chart(&window, "Picture2");

    QVERIFY(FrameDrawn(chart));
    if (height < 0)  // just under the frame's 2-pixel top side
        QCOMPARE(TopOf(chart, 60, Red), chart.PixelAt(1000, 100).y() + 2);
    else
        QVERIFY(std::abs(HeightOf(chart, 60, Red) - height) < Rows(chart, 3));
    if (height == 0) QCOMPARE(InkAboveBase(chart, Red), 0);
}

void SpectrumWindowsTest::nextStepPreparesTheAirKermaWindow() {
    Bins fluence{};
    fluence[60] = 2.0e6;
    fluence[140] = 1.0e6;
    EnergyFluenceStep& window = OpenEnergyFluence(fluence, 2.0e6);
    Press(&window, "Command2");
    Press(&window, "Command6");

    Press(&window, "Command4");

    QVERIFY(window.isHidden());
    QVERIFY(flow_->Window("Form10")->isVisible());
    const QPointer<TableWindow> airKerma = flow_->Window("Form5");
    QVERIFY(airKerma && airKerma->isHidden());
    ChartSurface& energyFluence = Chart(airKerma, "Picture1");
    QVERIFY(std::abs(HeightOf(energyFluence, 140, Red) - 1) < Rows(energyFluence, 3));
    QVERIFY(std::abs(HeightOf(energyFluence, 60, Red) - 6.0 / 7.0) < Rows(energyFluence, 1.5));
    ChartSurface& kerma = Chart(airKerma, "Picture3");
    QVERIFY(FrameDrawn(kerma));
    QCOMPARE(InkAboveBase(kerma, Red), 0);
    QCOMPARE(Box(airKerma, "Text1")->text(), "");

    // Once more on a window that holds other drawing and a value: both charts start afresh.
    energyFluence.FillBox(1100, 200, 1200, 300, PaletteColour::LightCyan);
    kerma.FillBox(1100, 200, 1200, 300, PaletteColour::LightRed);
    Box(airKerma, "Text1")->setText("9.844E-07");
    flow_->Show<EnergyFluenceStep>();
    Press(&window, "Command4");
    QCOMPARE(flow_->Window("Form5"), airKerma);
    QCOMPARE(InkAboveBase(energyFluence, Cyan), 0);
    QCOMPARE(InkAboveBase(kerma, Red), 0);
    QCOMPARE(Box(airKerma, "Text1")->text(), "");
}

void SpectrumWindowsTest::typingIntoTheTotalChangesNothing() {
    Bins fluence{};
    fluence[60] = 2.0e6;
    EnergyFluenceStep& window = OpenEnergyFluence(fluence, 2.0e6);
    Press(&window, "Command2");
    Press(&window, "Command6");
    const QuantityState before = flow_->State();

    QTest::keyClicks(Box(&window, "Text1"), "12345");
    Press(&window, "Command4");

    QCOMPARE(flow_->State().TotalEnergyFluence, before.TotalEnergyFluence);
    QVERIFY(flow_->State().EnergyFluence == before.EnergyFluence);
    QCOMPARE(Box(flow_->Window("Form5"), "Text1")->text(), "");
    flow_->Show<EnergyFluenceStep>();
    Press(&window, "Command6");
    QCOMPARE(Box(&window, "Text1")->text(), "6.000E+07");
}

void SpectrumWindowsTest::energyFluenceClosedComesBackFresh() {
    Bins fluence{};
    fluence[60] = 2.0e6;
    const QPointer<EnergyFluenceStep> first = &OpenEnergyFluence(fluence, 2.0e6);
    Press(first, "Command2");
    Press(first, "Command6");

    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(flow_->Window("Form1")->isVisible());

    // PlotMax is now the largest ψ(E) bin: the fresh φ(E) chart is scaled by it.
    EnergyFluenceStep& fresh = flow_->Show<EnergyFluenceStep>();
    QCOMPARE(Hidden(&fresh, kEnergyFluenceConverted + kEnergyFluenceIntegrated),
             kEnergyFluenceConverted + kEnergyFluenceIntegrated);
    QCOMPARE(Box(&fresh, "Text1")->text(), "");
    QCOMPARE(InkAboveBase(Chart(&fresh, "Picture1"), Red), 0);
    QCOMPARE(InkAboveBase(Chart(&fresh, "Picture1"), Cyan), 0);
    ChartSurface& chart = Chart(&fresh, "Picture2");
    QVERIFY(std::abs(HeightOf(chart, 60, Red) - 1.0 / 30) < Rows(chart, 1.5));
}

// Windows hidden by their next step come back as they were left; no load runs.
void SpectrumWindowsTest::secondPassKeepsWhatWasShown() {
    SpectrumStep& spectrum = OpenSpectrum();
    Box(&spectrum, "Text1")->setText("80");
    Press(&spectrum, "Command1");
    Press(&spectrum, "Command5");
    Press(&spectrum, "Command4");
    auto& energyFluence = static_cast<EnergyFluenceStep&>(*flow_->Window("Form12"));
    const QImage fluenceChart = Chart(&energyFluence, "Picture2").Image().copy();
    Press(&energyFluence, "Command2");
    Press(&energyFluence, "Command6");
    const QString total = Box(&energyFluence, "Text1")->text();
    Press(&energyFluence, "Command4");

    QCOMPARE(&flow_->Show<SpectrumStep>(), &spectrum);
    QCOMPARE(Box(&spectrum, "Text1")->text(), "80");
    QCOMPARE(Hidden(&spectrum, kSpectrumCalculated + kSpectrumIntegrated), QStringList());
    QVERIFY(InkAboveBase(Chart(&spectrum, "Picture3"), Cyan) > 0);

    // A new spectrum, then on: the φ(E) chart still shows the first one, the total stays.
    Box(&spectrum, "Text1")->setText("120");
    Press(&spectrum, "Command1");
    Press(&spectrum, "Command4");
    QCOMPARE(flow_->Window("Form12"), QPointer<TableWindow>(&energyFluence));
    QVERIFY(energyFluence.isVisible());
    QCOMPARE(Chart(&energyFluence, "Picture2").Image(), fluenceChart);
    QCOMPARE(Box(&energyFluence, "Text1")->text(), total);
    QCOMPARE(Hidden(&energyFluence, kEnergyFluenceConverted + kEnergyFluenceIntegrated),
             QStringList());
}

void SpectrumWindowsTest::nestedDuringTheAnimation_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("action");  // a button, or "close"
    QTest::addColumn<QString>("fill");    // what becomes of the fill: completes, stops, or the end
    QTest::addColumn<QString>("onScreen");

    QTest::newRow("Form2 redo") << "Form2"
                                << "Command3"
                                << "stops"
                                << "Form2";
    QTest::newRow("Form2 calculate") << "Form2"
                                     << "Command1"
                                     << "completes"
                                     << "Form2";
    QTest::newRow("Form2 integrate again") << "Form2"
                                           << "Command5"
                                           << "completes"
                                           << "Form2";
    QTest::newRow("Form2 next step") << "Form2"
                                     << "Command4"
                                     << "completes"
                                     << "Form12";
    QTest::newRow("Form2 close box") << "Form2"
                                     << "close"
                                     << "stops"
                                     << "Form1";
    QTest::newRow("Form2 end") << "Form2"
                               << "Command2"
                               << "the end"
                               << "Form2";
    QTest::newRow("Form12 convert") << "Form12"
                                    << "Command2"
                                    << "completes"
                                    << "Form12";
    QTest::newRow("Form12 next step") << "Form12"
                                      << "Command4"
                                      << "completes"
                                      << "Form10";
    QTest::newRow("Form12 close box") << "Form12"
                                      << "close"
                                      << "stops"
                                      << "Form1";
    QTest::newRow("Form12 end") << "Form12"
                                << "Command1"
                                << "the end"
                                << "Form12";
}

// Clicks that arrive while the bars fill run between two bars; the fill goes on with what they
// left, and stops with a redo or with its window. The end button ends the program there and then:
// what the windows would do after it is nobody's to see.
void SpectrumWindowsTest::nestedDuringTheAnimation() {
    QFETCH(QString, window);
    QFETCH(QString, action);
    QFETCH(QString, fill);
    QFETCH(QString, onScreen);
    SpectrumStep& spectrum = OpenSpectrum();
    Press(&spectrum, "Command1");
    if (window == "Form12") {
        Press(&spectrum, "Command5");
        Press(&spectrum, "Command4");
        Press(flow_->Window("Form12"), "Command2");
    }
    const QPointer<TableWindow> animated = flow_->Window(window);
    const char* integrate = window == "Form2" ? "Command5" : "Command6";
    // The next step can be pressed only once an integration has revealed it.
    if (action == "Command4") Press(animated, integrate);
    QPushButton* forward = Button(animated, "Command4");
    const bool forwardWasHidden = forward->isHidden();
    bars_ = 0;

    constexpr int kBar = 40;
    int clicks = 0;
    OnceAfterBar(kBar, [&] {
        // As a click on the screen would, it arrives among the events between two bars.
        QTimer::singleShot(0, animated, [&] {
            ++clicks;
            if (action == "close")
                animated->close();
            else
                Press(animated, qPrintable(action));
        });
    });
    Press(animated, integrate);
    duringBar_ = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(clicks, 1);
    QCOMPARE(end_.count, fill == "the end" ? 1 : 0);
    if (fill == "completes") {
        QVERIFY(bars_ >= 299);
        QVERIFY2(animated, "the window stays");
        QVERIFY2(!forward->isHidden(), "the animation went on to its end");
    } else if (fill == "stops") {
        // The bars of bins 2 to kBar, and at most the one after.
        QVERIFY2(bars_ <= kBar, qPrintable(QString::number(bars_)));
        if (animated && forwardWasHidden)
            QVERIFY2(forward->isHidden(), "what the fill does once complete never ran");
    }
    QCOMPARE(animated.isNull(), action == "close");
    const QPointer<TableWindow> shown = flow_->Window(onScreen);
    QVERIFY(shown && shown->isVisible());
}

// Calculate run in the middle of the bars: the remaining bars follow the new spectrum.
void SpectrumWindowsTest::calculateDuringTheAnimationChangesTheRemainingBars() {
    SpectrumStep& window = OpenSpectrum();
    ChartSurface& chart = Chart(&window, "Picture3");
    Press(&window, "Command1");
    Box(&window, "Text1")->setText("80");
    OnceAfterBar(10, [&] { QTimer::singleShot(0, &window, [&] { Press(&window, "Command1"); }); });

    Press(&window, "Command5");

    QCOMPARE(HighestBin(flow_->State().Fluence), 159);
    QVERIFY2(HeightOf(chart, 150, Cyan) > 0, "bars of the 80 kV spectrum");
    QCOMPARE(HeightOf(chart, 180, Cyan), 0.0);
    QVERIFY2(HeightOf(chart, 180, Red) > 0, "the 100 kV outline stays");
    QCOMPARE(Hidden(&window, kSpectrumIntegrated), QStringList());
}

void SpectrumWindowsTest::clickDuringCalculateRunsAfterIt_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("windowStays");
    QTest::addColumn<bool>("revealed");
    QTest::addColumn<QString>("onScreen");
    QTest::newRow("close box") << "close" << false << false << "Form1";
    QTest::newRow("end") << "Command2" << true << true << "Form2";
    QTest::newRow("redo") << "Command3" << true << false << "Form2";
}

// A click that arrives while calculate runs waits for it: it finds the outline drawn and the
// integration offered.
void SpectrumWindowsTest::clickDuringCalculateRunsAfterIt() {
    QFETCH(QString, action);
    QFETCH(bool, windowStays);
    QFETCH(bool, revealed);
    QFETCH(QString, onScreen);
    const QPointer<SpectrumStep> window = &OpenSpectrum();
    bool ranAfterCalculate = false;
    QTimer::singleShot(0, window, [&] {
        ranAfterCalculate = !Control(window, "Command5")->isHidden() &&
                            InkAboveBase(Chart(window, "Picture3"), Red) > 0;
        if (action == "close")
            window->close();
        else
            Press(window, qPrintable(action));
    });

    Button(window, "Command1")->click();
    QCoreApplication::processEvents();

    QVERIFY(ranAfterCalculate);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(!window.isNull(), windowStays);
    if (window) QCOMPARE(Hidden(window, kSpectrumCalculated).isEmpty(), revealed);
    const QPointer<TableWindow> shown = flow_->Window(onScreen);
    QVERIFY(shown && shown->isVisible());
}

void SpectrumWindowsTest::boxesShowTheirTextAsPlainText_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << false << int(QMessageBox::Warning);
    QTest::newRow("error") << true << int(QMessageBox::Critical);
}

// Texts from outside the program, such as a file's name, are shown as they are.
void SpectrumWindowsTest::boxesShowTheirTextAsPlainText() {
    QFETCH(bool, error);
    QFETCH(int, icon);
    QCoreApplication::setApplicationName("Kivora-3");
    const QString text = "<b>Mus2018.dat</b>: line 3 <i>broken</i>";
    QString caption;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    int shownIcon = -1;
    QMessageBox::StandardButtons buttons;
    // Dismisses the box as soon as it is up; checks come after, so a failure cannot leave the
    // modal loop running.
    QTimer dismiss;
    connect(&dismiss, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            shown = box->text();
            format = box->textFormat();
            shownIcon = box->icon();
            buttons = box->standardButtons();
            dismiss.stop();
            box->done(QMessageBox::Ok);
        }
    });
    dismiss.start(10);

    if (error)
        PresentErrorBox(nullptr, text);
    else
        PresentWarningBox(nullptr, text);

    QCOMPARE(caption, "Kivora-3");
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

QTEST_MAIN(SpectrumWindowsTest)
#include "SpectrumWindowsTest.moc"
