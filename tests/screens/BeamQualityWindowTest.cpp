// The beam quality window, opened from the context menus of the spectrum window's chart and of
// the summary chart: the figures of the spectrum last computed, the same as the calculator's,
// worked out without touching the shared state.

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <memory>

#include "charts/ChartSurface.h"
#include "core/CoefficientFile.h"
#include "core/WholeChain.h"
#include "screens/flow/InstalledData.h"
#include "screens/windows/BeamQualityWindow.h"
#include "screens/windows/SpectrumStep.h"
#include "screens/windows/SummaryWindow.h"
#include "tests/screens/ScreenTestBase.h"
#include "tests/screens/WindowControls.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

const QString kItem = QStringLiteral("線質を表示…");
const QString kDash = QStringLiteral("—");

// The value labels of the window, by the field each shows.
struct Field {
    const char* name;
    QString BeamQualityTexts::*text;
};
const Field kFields[] = {
    {"Waveform", &BeamQualityTexts::Waveform},
    {"TubeVoltage", &BeamQualityTexts::TubeVoltage},
    {"TargetAngle", &BeamQualityTexts::TargetAngle},
    {"InherentFiltration", &BeamQualityTexts::InherentFiltration},
    {"AddedAluminium", &BeamQualityTexts::AddedAluminium},
    {"AddedCopper", &BeamQualityTexts::AddedCopper},
    {"MeanEnergy", &BeamQualityTexts::MeanEnergy},
    {"HVL1", &BeamQualityTexts::HVL1},
    {"HVL2", &BeamQualityTexts::HVL2},
    {"Homogeneity", &BeamQualityTexts::Homogeneity},
    {"EffectiveEnergy", &BeamQualityTexts::EffectiveEnergy},
};

// The spectrum window's boxes and waveform option for one set of conditions.
struct Typed {
    QString kv = "100";
    QString angle = "12";
    QString inherent = "2.5";
    QString aluminium = "0";
    QString copper = "0";
    int waveform = 1;  // 1 Option7, 2 Option8, 3 Option9
};

void Enter(const QWidget* form2, const Typed& typed) {
    Box(form2, "Text1")->setText(typed.kv);
    Box(form2, "Text5")->setText(typed.angle);
    Box(form2, "Text2")->setText(typed.inherent);
    Box(form2, "Text3")->setText(typed.aluminium);
    Box(form2, "Text4")->setText(typed.copper);
    const char* options[] = {"Option7", "Option8", "Option9"};
    Choose(form2, options[typed.waveform - 1]);
}

void Calculate(const QWidget* form2, const Typed& typed) {
    Enter(form2, typed);
    Press(form2, "Command1");
}

// The context menu's item, while the menu offers it; null otherwise.
QAction* OfferedItem(ChartSurface& chart) {
    const std::unique_ptr<QMenu> menu(chart.CreateContextMenu());
    for (QAction* action : menu->actions())
        if (action->text() == kItem && action->isVisible() && action->isEnabled()) return action;
    return nullptr;
}

QWidget* BeamQualityWindowShown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == BeamQualityWindow::kName && widget->isVisible()) return widget;
    return nullptr;
}

int BeamQualityWindowsAlive() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->objectName() == BeamQualityWindow::kName;
    return count;
}

// Chooses the item on the chart's menu; the window it shows.
QWidget* OpenFrom(ChartSurface& chart) {
    QAction* item = OfferedItem(chart);
    if (!item) return nullptr;
    item->trigger();
    return BeamQualityWindowShown();
}

QString Shown(const QWidget* window, const char* field) {
    return window->findChild<QLabel*>(field)->text();
}

BeamQualityTexts ShownTexts(const QWidget* window) {
    BeamQualityTexts texts;
    for (const Field& field : kFields) texts.*field.text = Shown(window, field.name);
    return texts;
}

void CompareTexts(const BeamQualityTexts& shown, const BeamQualityTexts& expected) {
    for (const Field& field : kFields)
        QVERIFY2(shown.*field.text == expected.*field.text,
                 qPrintable(QString("%1: shown %2, expected %3")
                                .arg(field.name, shown.*field.text, expected.*field.text)));
}

// The figures of the conditions as the calculator reports them, as numbers.
struct CalculatorFigures {
    bool ran = false;
    SpectrumConditions conditions;
    int waveform = 0;  // the calculator's number for it
    BeamQuality quality;
};

CalculatorFigures RunCalculator(const Typed& typed) {
    const auto table =
        QString::fromStdString(LocateCoefficientFile(InstalledDataFolder()).string());
    QProcess calc;
    calc.start(KIVORA_CALC, {"--kv", typed.kv, "--angle", typed.angle, "--inherent", typed.inherent,
                             "--al", typed.aluminium, "--cu", typed.copper, "--waveform",
                             QString::number(typed.waveform), "--coefficients", table});
    if (!calc.waitForFinished(60000) || calc.exitStatus() != QProcess::NormalExit ||
        calc.exitCode() != 0) {
        qWarning() << calc.readAllStandardError();
        return {};
    }
    const QJsonObject report = QJsonDocument::fromJson(calc.readAllStandardOutput()).object();
    const QJsonObject c = report["conditions"].toObject();
    const QJsonObject beam = report["beam"].toObject();
    return {.ran = true,
            .conditions = {.TubeVoltage = c["TubeVoltage"].toDouble(),
                           .TargetAngle = c["TargetAngle"].toDouble(),
                           .InherentFiltration = c["InherentFiltration"].toDouble(),
                           .AddedAluminium = c["AddedAluminium"].toDouble(),
                           .AddedCopper = c["AddedCopper"].toDouble()},
            .waveform = c["Rectification"].toInt(),
            .quality = {.MeanEnergy = beam["MeanEnergy"].toDouble(),
                        .HVL1 = beam["HVL1"].toDouble(),
                        .HVL2 = beam["HVL2"].toDouble(),
                        .Homogeneity = beam["HomogeneityCoefficient"].toDouble(),
                        .EffectiveEnergy = beam["EffectiveEnergy"].toDouble()}};
}

// The spectrum window's names of the waveforms 1, 2 and 3.
const QString kWaveformNames[] = {"定電圧", "三相12", "単相全波"};

// A condition shows as the shortest text that reads back to its number: no exponent, no
// trailing zero after the point.
void CompareCondition(const QWidget* window, const char* field, double value) {
    const QString shown = Shown(window, field);
    static const QRegularExpression plain("^[0-9]+(\\.[0-9]*[1-9])?$");
    QVERIFY2(plain.match(shown).hasMatch(), qPrintable(QString("%1: %2").arg(field, shown)));
    QVERIFY2(shown.toDouble() == value,
             qPrintable(QString("%1: %2 for %3").arg(field, shown).arg(value, 0, 'g', 17)));
}

// A figure shows in fixed notation with that many decimals, rounded to the nearest: within half
// a unit of its last place of the calculator's number.
void CompareFigure(const QWidget* window, const char* field, double value, int decimals) {
    const QString shown = Shown(window, field);
    const QRegularExpression fixed(QString("^[0-9]+\\.[0-9]{%1}$").arg(decimals));
    QVERIFY2(fixed.match(shown).hasMatch(), qPrintable(QString("%1: %2").arg(field, shown)));
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    QVERIFY2(std::abs(shown.toDouble() - value) <= halfUnit * (1 + 1e-9),
             qPrintable(QString("%1: %2 for %3").arg(field, shown).arg(value, 0, 'g', 17)));
}

// The same figures worked out here, on a state of its own.
BeamQualityTexts ChainTexts(const QuantityState& table, const Typed& typed) {
    auto state = std::make_unique<QuantityState>(table);
    state->Rectification = static_cast<Waveform>(typed.waveform);
    const ChainOutcome outcome = RunWholeChain(
        *state, {typed.kv.toStdString(), typed.angle.toStdString(), typed.inherent.toStdString(),
                 typed.aluminium.toStdString(), typed.copper.toStdString()});
    return FormatBeamQuality(outcome.Conditions, state->Rectification, MeasureBeamQuality(*state));
}

// Every field of the state, the very same coefficient table included.
bool SameState(const QuantityState& a, const QuantityState& b) { return a == b; }

}  // namespace

Q_DECLARE_METATYPE(Typed)

class BeamQualityWindowTest : public ScreenTestBase {
    Q_OBJECT

  public:
    BeamQualityWindowTest() : ScreenTestBase({.end = false, .error = false}) {}

  private slots:
    void init();
    void textsAreTheCalculatorsFigures_data();
    void textsAreTheCalculatorsFigures();
    void defaultBeamTexts();
    void followsNewCalculationWhileOpen();
    void sharedStateUnchanged();
    void keepsLastComputedConditions();
    void beforeAnyCalculation();
    void summaryOffersItemOnlyForPhotonFluence();
    void outlivesTheStepWindows();
};

void BeamQualityWindowTest::init() {
    ScreenTestBase::init();
    QVERIFY(flow_->LoadCoefficients(Language::Japanese));  // as the flow's start reads it
}

void BeamQualityWindowTest::textsAreTheCalculatorsFigures_data() {
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<QString>("kvShown");
    QTest::addColumn<QString>("waveformShown");
    QTest::newRow("defaults") << Typed{} << "100"
                              << "定電圧";
    QTest::newRow("70 kV, three-phase, 2 mm Al") << Typed{"70", "16", "2.5", "2", "0", 2} << "70"
                                                 << "三相12";
    QTest::newRow("120 kV, single-phase, 0.2 mm Cu")
        << Typed{"120", "10", "1.5", "1", "0.2", 3} << "120"
        << "単相全波";
    // Computed with 150 kV after a warning; the calculator reports the corrected voltage too.
    QTest::newRow("200 kV corrected") << Typed{"200", "12", "3", "0", "0.1", 1} << "150"
                                      << "定電圧";
}

void BeamQualityWindowTest::textsAreTheCalculatorsFigures() {
    QFETCH(Typed, typed);
    QFETCH(QString, kvShown);
    QFETCH(QString, waveformShown);
    SpectrumStep& form2 = flow_->Show<SpectrumStep>();
    Calculate(&form2, typed);
    QWidget* window = OpenFrom(Chart(&form2, "Picture3"));
    QVERIFY(window);

    const CalculatorFigures calc = RunCalculator(typed);
    QVERIFY2(calc.ran, "the calculator ran");
    QVERIFY(calc.waveform >= 1 && calc.waveform <= 3);
    QCOMPARE(Shown(window, "Waveform"), kWaveformNames[calc.waveform - 1]);
    CompareCondition(window, "TubeVoltage", calc.conditions.TubeVoltage);
    CompareCondition(window, "TargetAngle", calc.conditions.TargetAngle);
    CompareCondition(window, "InherentFiltration", calc.conditions.InherentFiltration);
    CompareCondition(window, "AddedAluminium", calc.conditions.AddedAluminium);
    CompareCondition(window, "AddedCopper", calc.conditions.AddedCopper);
    CompareFigure(window, "MeanEnergy", calc.quality.MeanEnergy, 1);
    CompareFigure(window, "HVL1", calc.quality.HVL1, 3);
    CompareFigure(window, "HVL2", calc.quality.HVL2, 3);
    CompareFigure(window, "Homogeneity", calc.quality.Homogeneity, 2);
    CompareFigure(window, "EffectiveEnergy", calc.quality.EffectiveEnergy, 1);
    // Texts that say something: the conditions as computed.
    QCOMPARE(Shown(window, "TubeVoltage"), kvShown);
    QCOMPARE(Shown(window, "Waveform"), waveformShown);
}

// The default beam, its texts worked out once by hand from the calculator's figures (mean energy
// 48.0924 keV, HVL1 3.259 mm, HVL2 5.088 mm, homogeneity 0.64053, effective energy 34.6552 keV).
void BeamQualityWindowTest::defaultBeamTexts() {
    SpectrumStep& form2 = flow_->Show<SpectrumStep>();
    Calculate(&form2, {});
    QWidget* window = OpenFrom(Chart(&form2, "Picture3"));
    QVERIFY(window);
    const std::pair<const char*, QString> expected[] = {
        {"Waveform", "定電圧"},        {"TubeVoltage", "100"},      {"TargetAngle", "12"},
        {"InherentFiltration", "2.5"}, {"AddedAluminium", "0"},     {"AddedCopper", "0"},
        {"MeanEnergy", "48.1"},        {"HVL1", "3.259"},           {"HVL2", "5.088"},
        {"Homogeneity", "0.64"},       {"EffectiveEnergy", "34.7"},
    };
    for (const auto& [field, text] : expected) QCOMPARE(Shown(window, field), text);
}

void BeamQualityWindowTest::followsNewCalculationWhileOpen() {
    SpectrumStep& form2 = flow_->Show<SpectrumStep>();
    Calculate(&form2, {});
    QWidget* window = OpenFrom(Chart(&form2, "Picture3"));
    QVERIFY(window);
    const QString before = Shown(window, "HVL1");

    const Typed harder{"140", "12", "2.5", "3", "0.1", 2};
    Calculate(&form2, harder);

    QCOMPARE(BeamQualityWindowShown(), window);
    CompareTexts(ShownTexts(window), ChainTexts(flow_->State(), harder));
    QVERIFY(Shown(window, "HVL1") != before);
}

// The window works out the later quantities for itself: the shared state keeps its stale
// arrays and the waveform chosen since, which the later windows and the next calculation use.
void BeamQualityWindowTest::sharedStateUnchanged() {
    SpectrumStep& form2 = flow_->Show<SpectrumStep>();
    const Typed computed{"80", "12", "2.5", "1", "0", 2};
    Calculate(&form2, computed);
    Choose(&form2, "Option9");
    const QuantityState& state = flow_->State();
    QCOMPARE(state.Rectification, Waveform::SinglePhaseFullWave);
    const auto before = std::make_unique<QuantityState>(state);

    QWidget* window = OpenFrom(Chart(&form2, "Picture3"));
    QVERIFY(window);
    // The same spectrum again leaves the same state; the window follows it on its own copy.
    Calculate(&form2, computed);
    Choose(&form2, "Option9");
    flow_->ShowBeamQuality();  // brought up to date when shown again

    QVERIFY(SameState(state, *before));
    QCOMPARE(Shown(window, "Waveform"), "三相12");
    CompareTexts(ShownTexts(window), ChainTexts(state, computed));
}

// A redo resets the boxes and the waveform without computing, and a rejected calculation
// computes nothing: the window keeps the spectrum last computed.
void BeamQualityWindowTest::keepsLastComputedConditions() {
    SpectrumStep& form2 = flow_->Show<SpectrumStep>();
    const Typed computed{"80", "15", "2", "1.5", "0.05", 3};
    Calculate(&form2, computed);
    Press(&form2, "Command3");
    QCOMPARE(Box(&form2, "Text1")->text(), "100");
    Calculate(&form2, {"90", "0", "2.5", "0", "0", 1});
    QCOMPARE(warnings_, QStringList{TargetAngleWarning});

    QWidget* window = OpenFrom(Chart(&form2, "Picture3"));
    QVERIFY(window);
    const BeamQualityTexts expected = ChainTexts(flow_->State(), computed);
    QCOMPARE(expected.TubeVoltage, "80");
    QCOMPARE(expected.Waveform, "単相全波");
    CompareTexts(ShownTexts(window), expected);
}

void BeamQualityWindowTest::beforeAnyCalculation() {
    SpectrumStep& form2 = flow_->Show<SpectrumStep>();
    const auto before = std::make_unique<QuantityState>(flow_->State());
    QWidget* window = OpenFrom(Chart(&form2, "Picture3"));
    QVERIFY(window);
    for (const Field& field : kFields) QCOMPARE(Shown(window, field.name), kDash);
    QVERIFY(SameState(flow_->State(), *before));
    // The first calculation fills it in.
    Calculate(&form2, {});
    CompareTexts(ShownTexts(window), ChainTexts(flow_->State(), {}));
}

void BeamQualityWindowTest::summaryOffersItemOnlyForPhotonFluence() {
    SpectrumStep& form2 = flow_->Show<SpectrumStep>();
    Calculate(&form2, {});
    // The later steps, as the walk leaves them.
    RunWholeChain(flow_->State(), {});
    SummaryWindow& summary = flow_->Show<SummaryWindow>();
    ChartSurface& chart = Chart(&summary, "Picture3");
    QVERIFY2(!OfferedItem(chart), "nothing drawn yet");
    summary.PrepareEntry(flow_->State());
    QVERIFY(OfferedItem(chart));
    Choose(&summary, "Option2");
    QVERIFY2(OfferedItem(chart), "choosing alone redraws nothing");

    const struct {
        const char* option;
        bool offered;
    } choices[] = {{"Option2", false},
                   {"Option3", false},
                   {"Option1", true},
                   {"Option4", false},
                   {"Option1", true}};
    for (const auto& choice : choices) {
        Choose(&summary, choice.option);
        Press(&summary, "Command1");
        QVERIFY2(bool(OfferedItem(chart)) == choice.offered, choice.option);
    }
    QWidget* window = OpenFrom(chart);
    QVERIFY(window);
    CompareTexts(ShownTexts(window), ChainTexts(flow_->State(), {}));
    // The spectrum window's chart offers it whatever it shows.
    Press(&form2, "Command3");
    QVERIFY(OfferedItem(Chart(&form2, "Picture3")));
}

// The flow owns the window: it stays while the step windows close and come back, its close box
// hides it, and the item shows the same window again.
void BeamQualityWindowTest::outlivesTheStepWindows() {
    QPointer<SpectrumStep> form2 = &flow_->Show<SpectrumStep>();
    Calculate(form2, {});
    QPointer<QWidget> window = OpenFrom(Chart(form2, "Picture3"));
    QVERIFY(window);
    form2->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form2);
    QVERIFY(window && window->isVisible());

    window->close();
    QVERIFY(window && !window->isVisible());
    form2 = &flow_->Show<SpectrumStep>();
    const Typed next{"60", "12", "2.5", "0", "0", 1};
    Calculate(form2, next);
    QCOMPARE(OpenFrom(Chart(form2, "Picture3")), window.data());
    QCOMPARE(BeamQualityWindowsAlive(), 1);
    CompareTexts(ShownTexts(window), ChainTexts(flow_->State(), next));
}

QTEST_MAIN(BeamQualityWindowTest)
#include "BeamQualityWindowTest.moc"
