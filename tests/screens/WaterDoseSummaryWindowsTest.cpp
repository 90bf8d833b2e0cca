// Step 5 and the summary: the water dose window WaterDoseStep and the summary window SummaryWindow.
// The state is put into the conditions each case needs as the steps before would leave it: the
// whole chain computed for the default conditions, the water dose itself left for WaterDoseStep to
// compute. WaterDoseStep is entered the way the student enters it, through the exposure window's
// next step and the step-5 introduction. Charts are checked on their images.

#include <algorithm>

#include "core/QuantityState.h"
#include "core/SummaryConversion.h"
#include "core/WholeChain.h"
#include "screens/windows/AirKermaStep.h"
#include "screens/windows/CoefficientRatioNote.h"
#include "screens/windows/EnergyFluenceStep.h"
#include "screens/windows/ExposureStep.h"
#include "screens/windows/OverviewWindow.h"
#include "screens/windows/SpectrumStep.h"
#include "screens/windows/SummaryWindow.h"
#include "screens/windows/WaterDoseIntro.h"
#include "screens/windows/WaterDoseStep.h"
#include "tests/screens/ScreenTestBase.h"
#include "tests/screens/WindowControls.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

// What each button of the water dose window reveals.
const QStringList kComputed = {"Image5", "Label4", "Picture3", "Label23", "Label22", "Label7",
                               "Label6", "Label8", "Label9",   "Label11", "Label12", "Picture4"};
const QStringList kIntegrated = {"Label17", "Label13", "Text1", "Label18", "Label20"};
const QStringList kAlwaysShown = {"Label16",  "Label19", "Label21", "Picture1", "Label3",
                                  "Picture2", "Label5",  "Label1",  "Shape2",   "Label10",
                                  "Label14",  "Label2",  "Label15", "Picture5", "Command5",
                                  "Command1", "Command2"};

const char* const kInputBoxes[] = {"Text6", "Text7", "Text8", "Text9", "Text10"};
const char* const kTotalLabels[] = {"Label20", "Label21", "Label22", "Label23", "Label24"};

int LargestBinOf(const Bins& bins) {
    return static_cast<int>(std::max_element(bins.begin() + 1, bins.end()) - bins.begin());
}

double Largest(const Bins& bins) { return bins[LargestBinOf(bins)]; }

double PlainSum(const Bins& bins) {
    double sum = 0;
    for (int i = 1; i <= BinCount; ++i) sum += bins[i];
    return sum;
}

QStringList InputRow(const QWidget* summary) {
    QStringList texts;
    for (const char* box : kInputBoxes) texts << TextOf(summary, box);
    return texts;
}

QStringList DisplayRow(const QWidget* summary) {
    QStringList texts;
    for (const char* label : kTotalLabels) texts << TextOf(summary, label);
    return texts;
}

QStringList StoredTotalsFormatted(const QuantityState& state) {
    QStringList texts;
    for (double total : StoredTotals(state)) texts << Formatted(total);
    return texts;
}

}  // namespace

class WaterDoseSummaryWindowsTest : public ScreenTestBase {
    Q_OBJECT

  private slots:
    // The water dose window.
    void enteredWithOnlyTheComputeStepUsable();
    void computeDrawsTheOutlineToTheTopAndRevealsIntegrate();
    void integrateFillsTheBarsAndShowsThePlainSum();
    void doseShownInTheDisplayFormat();
    void repeatedStepsDrawOverWhatIsThere();
    void nestedDuringTheAnimation_data();
    void nestedDuringTheAnimation();
    void closeBoxReturnsToTheExposureAndTheNextEntryStartsAfresh();

    // The summary window.
    void entryShowsTheStoredTotalsAndTheFluenceChart();
    void enterScalesFromTheTypedBox_data();
    void enterScalesFromTheTypedBox();
    void enterFromEitherKeyWithAnyModifier_data();
    void enterFromEitherKeyWithAnyModifier();
    void otherKeysOnlyEdit();
    void clickEmptiesOnlyItsBoxTabDoesNot();
    void chartOfTheSelectedOption_data();
    void chartOfTheSelectedOption();
    void choosingAnOptionAloneDrawsNothing();
    void unscalableTotalsLeaveEmptyBoxes();
    void endButtonEnds();
    void closeBoxHidesTheStepsInOrderAndShowsTheOverview();

  private:
    // The chain computed for the default conditions, as the air kerma step leaves it: no water
    // dose yet, PlotMax at the largest k(E) bin.
    void ComputeUpToTheAirKerma();
    // WaterDoseStep prepared by the exposure window and shown by the step-5 introduction.
    WaterDoseStep& EnterWaterDose();
    // WaterDoseStep through its compute and integrate buttons, then on to the summary.
    SummaryWindow& EnterSummary();
    SummaryWindow* Summary() const {
        return static_cast<SummaryWindow*>(flow_->Window("Form8").data());
    }
};

void WaterDoseSummaryWindowsTest::ComputeUpToTheAirKerma() {
    QVERIFY(flow_->LoadCoefficients(Language::Japanese));
    QuantityState& state = flow_->State();
    state.Rectification = Waveform::ConstantPotential;
    QVERIFY(!RunWholeChain(state, {}).Rejection);
    state.WaterDose = {};
    state.TotalWaterDose = 0;
    state.PlotMax = Largest(state.AirKerma);
}

WaterDoseStep& WaterDoseSummaryWindowsTest::EnterWaterDose() {
    ComputeUpToTheAirKerma();
    ExposureStep& exposure = flow_->Show<ExposureStep>();
    exposure.Find("Command1")->show();  // as its compute step reveals it
    QTest::mouseClick(Button(&exposure, "Command1"), Qt::LeftButton);
    QTest::mouseClick(Button(flow_->Window("Form11"), "Command1"), Qt::LeftButton);
    return *static_cast<WaterDoseStep*>(flow_->Window("Form7").data());
}

SummaryWindow& WaterDoseSummaryWindowsTest::EnterSummary() {
    WaterDoseStep& water = EnterWaterDose();
    Press(&water, "Command1");
    Press(&water, "Command3");
    Press(&water, "Command4");
    return *Summary();
}

void WaterDoseSummaryWindowsTest::enteredWithOnlyTheComputeStepUsable() {
    WaterDoseStep& window = EnterWaterDose();
    QVERIFY(window.isVisible());
    const QStringList later = kComputed + kIntegrated + QStringList({"Command3", "Command4"});
    QCOMPARE(Hidden(&window, later), later);
    QCOMPARE(Hidden(&window, kAlwaysShown), QStringList());
    QVERIFY(!Button(&window, "Command3")->isEnabled());
    QVERIFY(!Button(&window, "Command4")->isEnabled());
    QVERIFY(Button(&window, "Command1")->isEnabled());
    QCOMPARE(TextOf(&window, "Text1"), QString());
}

// The outline peaks exactly at the frame's top, the group below is revealed and the integrate
// button usable, and the focus stays on the button pressed.
void WaterDoseSummaryWindowsTest::computeDrawsTheOutlineToTheTopAndRevealsIntegrate() {
    WaterDoseStep& window = EnterWaterDose();
    const QuantityState& state = flow_->State();
    Press(&window, "Command1");

    QCOMPARE(state.PlotMax, Largest(state.WaterDose));
    QVERIFY(state.TotalWaterDose > 0);
    ChartSurface& chart = Chart(&window, "Picture3");
    QCOMPARE(TopRow(chart, Red), UnderFrameTop(chart));
    QCOMPARE(Ink(chart, Cyan), 0);

    QCOMPARE(Hidden(&window, kComputed), QStringList());
    QCOMPARE(Hidden(&window, kIntegrated), kIntegrated);
    QVERIFY(Button(&window, "Command3")->isVisible() && Button(&window, "Command3")->isEnabled());
    QVERIFY(!Button(&window, "Command4")->isVisible());
    QCOMPARE(window.focusWidget(), Control(&window, "Command1"));
}

void WaterDoseSummaryWindowsTest::integrateFillsTheBarsAndShowsThePlainSum() {
    WaterDoseStep& window = EnterWaterDose();
    const QuantityState& state = flow_->State();
    Press(&window, "Command1");
    Press(&window, "Command3");

    QCOMPARE(bars_, 299);
    QCOMPARE(TextOf(&window, "Text1"), Formatted(PlainSum(state.WaterDose)));
    QCOMPARE(Hidden(&window, kIntegrated), QStringList());
    QVERIFY(Button(&window, "Command4")->isVisible() && Button(&window, "Command4")->isEnabled());
    QCOMPARE(window.focusWidget(), Control(&window, "Command4"));
    ChartSurface& chart = Chart(&window, "Picture3");
    QCOMPARE(TopRow(chart, Cyan), UnderFrameTop(chart));
    QCOMPARE(TopOf(chart, 290, Cyan), -1);  // above 100 kV no bar stands
    QCOMPARE(chart.Image().pixel(chart.PixelAt(3000, 100)), Black);
}

// A sum of 1.23456×10⁻⁵ Gy in two bins whose ratio is 1: the bins carry the kerma unchanged.
void WaterDoseSummaryWindowsTest::doseShownInTheDisplayFormat() {
    WaterDoseStep& window = EnterWaterDose();
    QuantityState& state = flow_->State();
    state.AirKerma = {};
    state.AirKerma[60] = 1e-5;
    state.AirKerma[140] = 2.3456e-6;
    auto table = std::make_shared<CoefficientTable>(CoefficientsOf(state));
    table->MuEnRatio[60] = 1;
    table->MuEnRatio[140] = 1;
    state.Coefficients = table;
    Press(&window, "Command1");
    Press(&window, "Command3");
    QCOMPARE(TextOf(&window, "Text1"), QString("1.235E-05"));
    QCOMPARE(state.PlotMax, 1e-5);
}

// Compute after an integration draws the outline over the bars; a second integration replays
// all 299 bars and shows the same total.
void WaterDoseSummaryWindowsTest::repeatedStepsDrawOverWhatIsThere() {
    WaterDoseStep& window = EnterWaterDose();
    Press(&window, "Command1");
    Press(&window, "Command3");
    const QString total = TextOf(&window, "Text1");
    ChartSurface& chart = Chart(&window, "Picture3");
    const int bars = Ink(chart, Cyan);

    Press(&window, "Command1");
    QVERIFY(Ink(chart, Red) > 0);
    QVERIFY2(Ink(chart, Cyan) > bars * 0.8, "the bars stay under the outline");
    QCOMPARE(TopRow(chart, Red), UnderFrameTop(chart));

    Press(&window, "Command3");
    QCOMPARE(bars_, 2 * 299);
    QCOMPARE(TextOf(&window, "Text1"), total);
    QCOMPARE(window.focusWidget(), Control(&window, "Command4"));
}

void WaterDoseSummaryWindowsTest::nestedDuringTheAnimation_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("end button") << "Command2";
    QTest::newRow("note button") << "Command5";
    QTest::newRow("close box") << "close";
    QTest::newRow("summary during a repeated integration") << "Command4";
}

// The action runs inside the pause after bar 100.
void WaterDoseSummaryWindowsTest::nestedDuringTheAnimation() {
    QFETCH(QString, action);
    const bool repeated = action == "Command4";
    QPointer<WaterDoseStep> window = &EnterWaterDose();
    const QuantityState& state = flow_->State();
    Press(window, "Command1");
    if (repeated) Press(window, "Command3");
    const QString total = TextOf(window, "Text1");
    const int barsBefore = bars_;
    OnceAfterBar(100, [&] {
        if (action == "close")
            window->close();
        else
            Press(window, qPrintable(action));
    });
    Press(window, "Command3");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int bars = bars_ - barsBefore;

    // The end button ends the program there and then; what the windows do after it is nobody's
    // to see.
    if (action == "Command2") {
        QCOMPARE(end_.count, 1);
    } else if (action == "Command5") {
        QVERIFY(flow_->Window("Form13")->isVisible());
        QCOMPARE(bars, 299);
        QCOMPARE(TextOf(window, "Text1"), Formatted(state.TotalWaterDose));
        QCOMPARE(window->focusWidget(), Control(window, "Command4"));
    } else if (action == "close") {
        QVERIFY2(!window, "the closed window is destroyed");
        QVERIFY(!flow_->Window("Form7"));
        QVERIFY(flow_->Window("Form4")->isVisible());
        QVERIFY2(bars <= 100, qPrintable(QString::number(bars)));
    } else {
        // The summary drew with its own scale, which the rest of the animation then used and
        // which stays in the state.
        SummaryWindow* summary = Summary();
        QVERIFY(summary && summary->isVisible());
        QVERIFY(window->isHidden());
        QCOMPARE(bars, 299);
        QCOMPARE(state.PlotMax, Largest(state.Fluence));
        QCOMPARE(TopRow(Chart(summary, "Picture3"), Red),
                 UnderFrameTop(Chart(summary, "Picture3")));
        QCOMPARE(TextOf(window, "Text1"), total);
    }
    QCOMPARE(end_.count, action == "Command2" ? 1 : 0);
}

void WaterDoseSummaryWindowsTest::closeBoxReturnsToTheExposureAndTheNextEntryStartsAfresh() {
    WaterDoseStep& window = EnterWaterDose();
    Press(&window, "Command1");
    Press(&window, "Command3");
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!flow_->Window("Form7"));
    ExposureStep* exposure = static_cast<ExposureStep*>(flow_->Window("Form4").data());
    QVERIFY(exposure->isVisible());

    QTest::mouseClick(Button(exposure, "Command1"), Qt::LeftButton);
    QTest::mouseClick(Button(flow_->Window("Form11"), "Command1"), Qt::LeftButton);
    const QWidget* fresh = flow_->Window("Form7");
    QVERIFY(fresh->isVisible());
    QCOMPARE(Hidden(fresh, kComputed + kIntegrated), kComputed + kIntegrated);
    QVERIFY(Button(fresh, "Command3")->isHidden());
}

void WaterDoseSummaryWindowsTest::entryShowsTheStoredTotalsAndTheFluenceChart() {
    SummaryWindow& summary = EnterSummary();
    const QuantityState& state = flow_->State();
    QVERIFY(summary.isVisible());
    QVERIFY(flow_->Window("Form7")->isHidden());
    QVERIFY(summary.findChild<QRadioButton*>("Option1")->isChecked());
    QCOMPARE(DisplayRow(&summary), StoredTotalsFormatted(state));
    QCOMPARE(DisplayRow(&summary).first(), QString("1.000E+08"));
    QCOMPARE(InputRow(&summary), QStringList(5, QString()));

    QCOMPARE(state.PlotMax, Largest(state.Fluence));
    ChartSurface& chart = Chart(&summary, "Picture3");
    QCOMPARE(TopRow(chart, Red), UnderFrameTop(chart));
    QVERIFY(Ink(chart, Cyan) > 10 * Ink(chart, Red));  // bars under a thin outline
}

void WaterDoseSummaryWindowsTest::enterScalesFromTheTypedBox_data() {
    QTest::addColumn<int>("box");  // 0 to 4: Text6 to Text10
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("factor");  // of the stored totals; 0 for all zero
    QTest::addColumn<QString>("ownText");
    QTest::newRow("2e8 photons doubles all five") << 0 << "2e8" << 2.0 << "2.000E+08";
    // Three times the stored air kerma, typed out in full.
    QTest::newRow("air kerma rewrites the other four") << 2 << "" << 3.0 << "";
    QTest::newRow("empty box gives zeros") << 1 << "" << 0.0 << "0.000E+00";
    QTest::newRow("letters give zeros") << 4 << "abc" << 0.0 << "0.000E+00";
}

void WaterDoseSummaryWindowsTest::enterScalesFromTheTypedBox() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(double, factor);
    QFETCH(QString, ownText);
    SummaryWindow& summary = EnterSummary();
    const QuantityState& state = flow_->State();
    const auto totals = StoredTotals(state);
    if (box == 2 && factor == 3.0) {
        typed = QString::number(3 * totals[2], 'g', 17);
        ownText = Formatted(3 * totals[2]);
    }
    const QStringList display = DisplayRow(&summary);

    QLineEdit* input = Box(&summary, kInputBoxes[box]);
    TypeInto(input, typed);
    QTest::keyClick(input, Qt::Key_Return);

    QStringList expected;
    for (int j = 0; j < 5; ++j) expected << Formatted(factor * totals[j]);
    expected[box] = ownText;
    QCOMPARE(InputRow(&summary), expected);
    QCOMPARE(DisplayRow(&summary), display);
    QCOMPARE(StoredTotals(state), totals);
}

void WaterDoseSummaryWindowsTest::enterFromEitherKeyWithAnyModifier_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Alt+keypad Enter")
        << int(Qt::Key_Enter) << int(Qt::AltModifier | Qt::KeypadModifier);
}

void WaterDoseSummaryWindowsTest::enterFromEitherKeyWithAnyModifier() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    SummaryWindow& summary = EnterSummary();
    QLineEdit* input = Box(&summary, "Text9");
    TypeInto(input, "1e-6");
    QTest::keyClick(input, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(TextOf(&summary, "Text9"), QString("1.000E-06"));
    QVERIFY(!TextOf(&summary, "Text6").isEmpty());
}

void WaterDoseSummaryWindowsTest::otherKeysOnlyEdit() {
    SummaryWindow& summary = EnterSummary();
    QLineEdit* input = Box(&summary, "Text6");
    TypeInto(input, "2e8");
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Space, Qt::Key_0})
        QTest::keyClick(input, key);
    QCOMPARE(InputRow(&summary), QStringList({"2e8 0", "", "", "", ""}));
}

void WaterDoseSummaryWindowsTest::clickEmptiesOnlyItsBoxTabDoesNot() {
    SummaryWindow& summary = EnterSummary();
    // Focus moves, with its events, only in the active window.
    summary.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&summary));
    QLineEdit* fluence = Box(&summary, "Text6");
    TypeInto(fluence, "2e8");
    QTest::keyClick(fluence, Qt::Key_Return);
    const QStringList converted = InputRow(&summary);

    QTest::mouseClick(Box(&summary, "Text7"), Qt::LeftButton);
    QStringList expected = converted;
    expected[1] = "";
    QCOMPARE(InputRow(&summary), expected);

    // Into Text8 from Text7 with the keyboard: it keeps its text.
    QTest::keyClick(Box(&summary, "Text7"), Qt::Key_Tab);
    QCOMPARE(summary.focusWidget(), Control(&summary, "Text8"));
    QCOMPARE(InputRow(&summary), expected);
}

void WaterDoseSummaryWindowsTest::chartOfTheSelectedOption_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("quantity");  // 0 to 3: φ, ψ, k, d_water
    QTest::newRow("photon fluence") << "Option1" << 0;
    QTest::newRow("energy fluence") << "Option2" << 1;
    QTest::newRow("air kerma") << "Option3" << 2;
    QTest::newRow("water dose") << "Option4" << 3;
}

// Each option draws its own array scaled to its own largest bin.
void WaterDoseSummaryWindowsTest::chartOfTheSelectedOption() {
    QFETCH(QString, option);
    QFETCH(int, quantity);
    SummaryWindow& summary = EnterSummary();
    const QuantityState& state = flow_->State();
    const Bins* arrays[] = {&state.Fluence, &state.EnergyFluence, &state.AirKerma,
                            &state.WaterDose};
    const Bins& chosen = *arrays[quantity];

    Choose(&summary, qPrintable(option));
    Press(&summary, "Command1");

    QCOMPARE(state.PlotMax, Largest(chosen));
    ChartSurface& chart = Chart(&summary, "Picture3");
    QCOMPARE(TopRow(chart, Red), UnderFrameTop(chart));
    // The same chart drawn again from scratch.
    const QImage first = chart.Image().copy();
    Press(&summary, "Command1");
    QCOMPARE(chart.Image(), first);
}

void WaterDoseSummaryWindowsTest::choosingAnOptionAloneDrawsNothing() {
    SummaryWindow& summary = EnterSummary();
    ChartSurface& chart = Chart(&summary, "Picture3");
    const QImage fluence = chart.Image().copy();
    const double plotMax = flow_->State().PlotMax;
    for (const char* option : {"Option2", "Option3", "Option4"}) {
        Choose(&summary, option);
        QVERIFY(summary.findChild<QRadioButton*>(option)->isChecked());
    }
    QCOMPARE(chart.Image(), fluence);
    QCOMPARE(flow_->State().PlotMax, plotMax);
}

// Results beyond a double, or a stored total of 0 for the typed quantity (which leaves only the
// typed value itself), leave the boxes that the conversion cannot fill empty; the program goes
// on.
void WaterDoseSummaryWindowsTest::unscalableTotalsLeaveEmptyBoxes() {
    SummaryWindow& summary = EnterSummary();
    QuantityState& state = flow_->State();

    QLineEdit* huge = Box(&summary, "Text6");
    TypeInto(huge, "1e308");
    QTest::keyClick(huge, Qt::Key_Return);
    QCOMPARE(TextOf(&summary, "Text6"), QString("1.000E+308"));
    QCOMPARE(TextOf(&summary, "Text7"), QString());  // Ψ is larger than Φ: beyond a double
    QVERIFY(!TextOf(&summary, "Text8").isEmpty());

    state.TotalWaterDose = 0;
    QLineEdit* water = Box(&summary, "Text10");
    TypeInto(water, "1");
    QTest::keyClick(water, Qt::Key_Return);
    QCOMPARE(InputRow(&summary), QStringList({"", "", "", "", "1.000E+00"}));
    QCOMPARE(end_.count, 0);
    QVERIFY(summary.isVisible());
}

void WaterDoseSummaryWindowsTest::endButtonEnds() {
    SummaryWindow& summary = EnterSummary();
    Press(&summary, "Command7");
    QCOMPARE(end_.count, 1);
    QVERIFY(summary.isVisible());
}

// Every step window on the screen when the summary is closed: they go in the order given, then
// the overview comes.
void WaterDoseSummaryWindowsTest::closeBoxHidesTheStepsInOrderAndShowsTheOverview() {
    SummaryWindow& summary = EnterSummary();
    QStringList events;
    struct Recorder : QObject {
        QStringList* events;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Hide) *events << watched->objectName() + " hidden";
            if (event->type() == QEvent::Show) *events << watched->objectName() + " shown";
            return false;
        }
    } recorder;
    recorder.events = &events;
    const QList<TableWindow*> steps = {
        &flow_->Show<SpectrumStep>(),  &flow_->Show<EnergyFluenceStep>(),
        &flow_->Show<AirKermaStep>(),  &flow_->Show<ExposureStep>(),
        &flow_->Show<WaterDoseStep>(), &flow_->Load<OverviewWindow>()};
    for (TableWindow* window : steps) window->installEventFilter(&recorder);
    summary.installEventFilter(&recorder);

    summary.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(events, QStringList({"Form12 hidden", "Form2 hidden", "Form4 hidden", "Form5 hidden",
                                  "Form7 hidden", "Form8 hidden", "Form1 shown"}));
    QVERIFY(!Summary());
    for (TableWindow* window : steps) window->removeEventFilter(&recorder);
}

QTEST_MAIN(WaterDoseSummaryWindowsTest)
#include "WaterDoseSummaryWindowsTest.moc"
