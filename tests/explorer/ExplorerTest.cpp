// The beam explorer: its figures after a slider moves are the calculator's, changes while
// dragging coalesce into one computation of the latest values, pins and the differences to them,
// the waveform's phase markers, the CSV of every spectrum shown, warnings in the status line, the
// standard qualities and a measurement fitted as the calculator fits them, the entrance surface air
// kerma as the core gives it, and an English explorer without a Japanese letter.

#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>
#include <charconv>
#include <cmath>
#include <numbers>

#include "charts/ChartSeams.h"
#include "core/Coefficients.h"
#include "core/EntranceSurface.h"
#include "core/MessageCatalogue.h"
#include "core/NumberText.h"
#include "core/ReferenceLevels.h"
#include "screens/explorer/BeamExplorer.h"
#include "screens/explorer/ExplorerFigures.h"
#include "screens/explorer/ExplorerTranslation.h"
#include "screens/explorer/QualityTableDialog.h"
#include "screens/explorer/RoundScale.h"
#include "screens/explorer/SpectrumView.h"
#include "screens/explorer/WaveformView.h"

using namespace kivora;

namespace {

const QString kDash = QStringLiteral("—");

// The conditions as the calculator takes them, and as the explorer's controls are set.
struct Typed {
    double kv = 100;
    double angle = 12;
    double inherent = 2.5;
    double aluminium = 0;
    double copper = 0;
    int waveform = 1;
};

struct CalculatorReport {
    bool ran = false;
    QJsonObject json;
};

QString Number(double value) { return QString::number(value, 'g', 17); }

CalculatorReport RunCalculator(const QStringList& arguments) {
    QProcess calc;
    calc.start(KIVORA_CALC, arguments + QStringList{"--coefficients", "Mus2018.dat"});
    if (!calc.waitForFinished(60000) || calc.exitStatus() != QProcess::NormalExit ||
        calc.exitCode() != 0) {
        qWarning() << calc.readAllStandardError();
        return {};
    }
    return {true, QJsonDocument::fromJson(calc.readAllStandardOutput()).object()};
}

CalculatorReport RunCalculator(const Typed& typed) {
    return RunCalculator({"--kv", Number(typed.kv), "--angle", Number(typed.angle), "--inherent",
                          Number(typed.inherent), "--al", Number(typed.aluminium), "--cu",
                          Number(typed.copper), "--waveform", QString::number(typed.waveform)});
}

// The tube's options of the calculator that a standard quality or a measurement keeps.
QStringList TubeOptions(const Typed& typed) {
    return {"--angle", Number(typed.angle), "--inherent", Number(typed.inherent),
            "--cu",    Number(typed.copper)};
}

ReferenceQualitiesLoad Qualities() { return LoadReferenceQualities(ReferenceQualitiesFileName); }

template <typename T>
T* Find(const QWidget& explorer, const QString& name) {
    T* found = explorer.findChild<T*>(name);
    if (!found) qFatal("no %s", qPrintable(name));
    return found;
}

// Moves the sliders and chooses the waveform as a user would, then lets the update run.
void Drag(BeamExplorer& explorer, const Typed& typed) {
    Find<QSlider>(explorer, "TubeVoltageSlider")->setValue(int(typed.kv));
    Find<QSlider>(explorer, "TargetAngleSlider")->setValue(int(typed.angle));
    Find<QSlider>(explorer, "InherentFiltrationSlider")
        ->setValue(int(std::lround(typed.inherent * 10)));
    Find<QSlider>(explorer, "AddedAluminiumSlider")
        ->setValue(int(std::lround(typed.aluminium * 10)));
    Find<QSlider>(explorer, "AddedCopperSlider")->setValue(int(std::lround(typed.copper * 100)));
    Find<QComboBox>(explorer, "WaveformChoice")->setCurrentIndex(typed.waveform - 1);
    QSignalSpy updated(&explorer, &BeamExplorer::Updated);
    QVERIFY(updated.wait(5000));
}

BeamConditions Conditions(const Typed& typed) {
    return {{typed.kv, typed.angle, typed.inherent, typed.aluminium, typed.copper},
            static_cast<Waveform>(typed.waveform)};
}

// Chooses RQRn in the explorer's list, as a user picks it.
void ChooseQuality(BeamExplorer& explorer, int number) {
    auto* choice = Find<QComboBox>(explorer, "QualityChoice");
    const int index = choice->findData(number);
    QVERIFY(index >= 0);
    choice->setCurrentIndex(index);
    emit choice->activated(index);
}

// The comparison with the quality chosen: row (HVL1, HVL2, h, Al), column (standard, model,
// model − standard).
QString Compared(const BeamExplorer& explorer, int row, int column) {
    return Find<QTableWidget>(explorer, "QualityComparison")->item(row, column)->text();
}

// The measurement form's entries, typed and fitted.
struct Measured {
    double kv = 80;
    int waveform = 1;
    QString hvl1, hvl2, kerma;
    bool perMas = false;
    QString mas, distance;
};

void Fit(BeamExplorer& explorer, const Measured& measured) {
    explorer.ShowMeasurement();
    Find<QDoubleSpinBox>(explorer, "MeasuredVoltage")->setValue(measured.kv);
    Find<QComboBox>(explorer, "MeasuredWaveform")->setCurrentIndex(measured.waveform - 1);
    const std::pair<const char*, QString> texts[] = {{"MeasuredHVL1", measured.hvl1},
                                                     {"MeasuredHVL2", measured.hvl2},
                                                     {"MeasuredAirKerma", measured.kerma},
                                                     {"MeasuredMas", measured.mas},
                                                     {"MeasuredDistance", measured.distance}};
    Find<QComboBox>(explorer, "KermaUnit")->setCurrentIndex(measured.perMas ? 1 : 0);
    for (const auto& [name, text] : texts) {
        auto* entry = Find<QLineEdit>(explorer, name);
        // Full-width digits too, as an input method types them.
        entry->setText(entry->isEnabled() ? text : QString());
    }
    Find<QPushButton>(explorer, "FitButton")->click();
}

QString Fitted(const BeamExplorer& explorer, FitRow row, int column) {
    return Find<QTableWidget>(explorer, "MeasurementFigures")->item(int(row), column)->text();
}

QTableWidget& Figures(const BeamExplorer& explorer) {
    return *Find<QTableWidget>(explorer, "Figures");
}

QString Shown(const BeamExplorer& explorer, Figure figure, int column) {
    const QTableWidgetItem* item = Figures(explorer).item(int(figure), column);
    return item ? item->text() : QString();
}

double Read(const std::string& text) {
    double value = NAN;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A message of the core as the explorer shows it in Japanese.
QString Ja(const Message& message) {
    return QString::fromStdString(WordMessage(message, Language::Japanese));
}

// Hiragana, katakana, CJK ideographs and punctuation, full-width forms.
bool HasJapanese(const QString& text) {
    static const QRegularExpression japanese(
        "[\\x{3000}-\\x{30FF}\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]");
    return japanese.match(text).hasMatch();
}

// `shown` is `value` written out to `figures` significant figures (more only in whole numbers
// longer than that), within half of its last place.
bool ToFigures(const QString& shown, double value, int figures = 3) {
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (!plain.match(shown).hasMatch()) return false;
    const int decimals = shown.contains('.') ? int(shown.size() - shown.indexOf('.') - 1) : 0;
    QString digits = shown;
    digits.remove('.');
    while (digits.startsWith('0')) digits.remove(0, 1);
    if (digits.size() != figures && !(decimals == 0 && digits.size() > figures)) return false;
    return std::abs(shown.toDouble() - value) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
}

// The numbers of a text, in order.
QStringList NumbersIn(const QString& text) {
    static const QRegularExpression number(QStringLiteral("[0-9]+(\\.[0-9]+)?"));
    QStringList numbers;
    for (const QRegularExpressionMatch& match : number.globalMatch(text))
        numbers << match.captured();
    return numbers;
}

// The examination offered by its short name.
const ReferenceLevel* Exam(const QString& name) {
    for (const ReferenceLevel* exam : ReferenceExams())
        if (exam->Exam == name.toStdString()) return exam;
    qFatal("no examination %s", qPrintable(name));
}

// Stands in for the save dialog: answers with `answer`, keeps the warnings.
struct SaveRecorder {
    explicit SaveRecorder(QString path) : answer(std::move(path)) {
        SetSavePathAsker([this](QWidget*, const SaveRequest&) { return std::optional(answer); });
        SetSaveWarning([this](QWidget*, const QString& text) { warnings << text; });
    }
    ~SaveRecorder() {
        SetSavePathAsker({});
        SetSaveWarning({});
    }
    QString answer;
    QStringList warnings;
};

}  // namespace

Q_DECLARE_METATYPE(Typed)
Q_DECLARE_METATYPE(Measured)
Q_DECLARE_METATYPE(DoseSetting)
Q_DECLARE_METATYPE(MessageCode)

class ExplorerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();
    void closingWhileANumberIsTypedReachesNoDestroyedExplorer();
    void figuresAreTheCalculatorsAfterDragging_data();
    void figuresAreTheCalculatorsAfterDragging();
    void burstOfChangesComputesOnceTheLastValue();
    void pinsAndTheirDifferences();
    void differencesAreOfTheValuesShown_data();
    void differencesAreOfTheValuesShown();
    void relativeOutputIsTheCalculatorsRatio();
    void typedOutOfRangeIsCorrectedInTheStatusLine_data();
    void typedOutOfRangeIsCorrectedInTheStatusLine();
    void waveformMarksThePhasesOnTheRisingCurve_data();
    void waveformMarksThePhasesOnTheRisingCurve();
    void csvOfEverySpectrumShownReadsBack();
    void roundScaleForTheLargestValue_data();
    void roundScaleForTheLargestValue();
    void valueAxisIsRoundAndHoldsWhileDragging();
    void waveformAxisTicksAtRoundSteps();
    void solvedFilterKeepsItsThreeDecimals();
    void copiedFiguresAreTheTable();
    void qualityChosenIsTheCalculators_data();
    void qualityChosenIsTheCalculators();
    void qualityLastsUntilAConditionMoves();
    void pinnedQualitiesAreNamedByThem();
    void qualityTableRowsAreTheSingleChoices();
    void unreachableQualitySaysWhy();
    void measurementFitIsTheCalculators_data();
    void measurementFitIsTheCalculators();
    void badMeasurementChangesNothing_data();
    void badMeasurementChangesNothing();
    void englishShowsNoJapanese();
    void absoluteFiguresAreTheTubesAtTheExposureSet();
    void aReadingPerMasCalibratesTheTubeAcrossRuns();
    void ratiosOfABeamNotComputedAreDashes();
    void entranceTextIsTheCores_data();
    void entranceTextIsTheCores();
    void refusedEntranceSaysWhy_data();
    void refusedEntranceSaysWhy();
    void entranceBoxesChangeTheLine();
    void referenceTextIsTheCores_data();
    void referenceTextIsTheCores();
    void referenceTextSaysWhyOrNothing();
    void examinationChoiceChangesTheLine();
    void dosePanelShowsEveryLineWhole();

  private:
    std::shared_ptr<const CoefficientTable> table_;
    QTemporaryDir settings_;
};

void ExplorerTest::initTestCase() {
    const CoefficientLoad load = LoadCoefficients();
    QVERIFY2(load.Table, load.Error ? qPrintable(Ja(*load.Error)) : "");
    table_ = load.Table;
    // The tube's calibration is kept in the settings: the tests' own, never the user's.
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    QSettings().clear();
}

void ExplorerTest::cleanup() {
    InstallExplorerTranslation(QLocale(QLocale::Japanese));
    QSettings().clear();
}

void ExplorerTest::figuresAreTheCalculatorsAfterDragging_data() {
    QTest::addColumn<Typed>("typed");
    QTest::newRow("70 kV, three-phase, 2 mm Al") << Typed{70, 16, 2.5, 2, 0, 2};
    QTest::newRow("120 kV, single-phase, 0.2 mm Cu") << Typed{120, 10, 1.5, 1, 0.2, 3};
    QTest::newRow("150 kV, 90°, 10 mm inherent") << Typed{150, 90, 10, 20, 2, 1};
    QTest::newRow("40 kV, 5°") << Typed{40, 5, 1, 0, 0, 3};
}

void ExplorerTest::figuresAreTheCalculatorsAfterDragging() {
    QFETCH(Typed, typed);
    BeamExplorer explorer(table_);
    Drag(explorer, typed);
    QCOMPARE(explorer.Live().Computed.Conditions.TubeVoltage, typed.kv);
    QCOMPARE(explorer.Live().Computed.Rectification, static_cast<Waveform>(typed.waveform));

    const CalculatorReport calc = RunCalculator(typed);
    QVERIFY2(calc.ran, "the calculator ran");
    const QJsonObject beam = calc.json["beam"].toObject();
    const struct {
        Figure figure;
        const char* field;
        int decimals;
    } quality[] = {{Figure::MeanEnergy, "MeanEnergy", 1},
                   {Figure::HVL1, "HVL1", 3},
                   {Figure::HVL2, "HVL2", 3},
                   {Figure::Homogeneity, "HomogeneityCoefficient", HomogeneityDecimals},
                   {Figure::EffectiveEnergy, "EffectiveEnergy", 1}};
    for (const auto& row : quality) {
        const QString shown = Shown(explorer, row.figure, 0);
        const double value = beam[row.field].toDouble();
        const QRegularExpression fixed(QString("^[0-9]+\\.[0-9]{%1}$").arg(row.decimals));
        QVERIFY2(fixed.match(shown).hasMatch(), qPrintable(row.field + (": " + shown)));
        QVERIFY2(
            std::abs(shown.toDouble() - value) <= 0.5 * std::pow(10.0, -row.decimals) * (1 + 1e-9),
            qPrintable(QString("%1: %2 for %3").arg(row.field, shown).arg(value, 0, 'g', 17)));
    }
    const QJsonObject formatted = calc.json["formatted"].toObject();
    const std::pair<Figure, const char*> totals[] = {{Figure::Fluence, "TotalFluence"},
                                                     {Figure::EnergyFluence, "TotalEnergyFluence"},
                                                     {Figure::AirKerma, "TotalAirKerma"},
                                                     {Figure::Exposure, "Exposure"},
                                                     {Figure::WaterDose, "TotalWaterDose"}};
    for (const auto& [figure, field] : totals)
        QCOMPARE(Shown(explorer, figure, 0), formatted[field].toString());
    // Nothing pinned: no reference for the output.
    QCOMPARE(Shown(explorer, Figure::RelativeOutput, 0), kDash);
}

void ExplorerTest::burstOfChangesComputesOnceTheLastValue() {
    BeamExplorer explorer(table_);
    QSignalSpy updated(&explorer, &BeamExplorer::Updated);
    QSlider* voltage = Find<QSlider>(explorer, "TubeVoltageSlider");
    // A drag: 50 positions before the event loop runs.
    for (int step = 0; step < 50; ++step) voltage->setValue(60 + step);
    QCOMPARE(updated.count(), 0);
    QCOMPARE(explorer.Live().Computed.Conditions.TubeVoltage, 100.0);  // still the first beam
    QTRY_COMPARE(updated.count(), 1);
    QCOMPARE(explorer.Live().Computed.Conditions.TubeVoltage, 109.0);
    QCOMPARE(Find<QDoubleSpinBox>(explorer, "TubeVoltageBox")->value(), 109.0);
    // And nothing queued behind it.
    QTest::qWait(50);
    QCOMPARE(updated.count(), 1);
    // The figures are those of the last value.
    const BeamSnapshot last = SnapshotBeam(table_, Conditions({109, 12, 2.5, 0, 0, 1}));
    QCOMPARE(Shown(explorer, Figure::HVL1, 0), QString::number(last.Quality.HVL1, 'f', 3));
}

void ExplorerTest::pinsAndTheirDifferences() {
    BeamExplorer explorer(table_);
    QPushButton* pin = Find<QPushButton>(explorer, "PinButton");
    const Typed beams[] = {{60, 12, 2.5, 0, 0, 1}, {80, 12, 2.5, 1, 0, 2}, {100, 12, 2.5, 3, 0, 3}};
    for (const Typed& typed : beams) {
        QVERIFY(pin->isEnabled());
        explorer.SetConditions(Conditions(typed));
        pin->click();
    }
    QCOMPARE(explorer.PinCount(), 3);
    QVERIFY(!pin->isEnabled());  // three at most
    pin->click();
    QCOMPARE(explorer.PinCount(), 3);

    // Live, three pins, three differences; the pins are the beams as they were pinned. A new live
    // beam, set or dragged, leaves the pin button disabled.
    explorer.SetConditions(Conditions({120, 12, 2.5, 0, 0.1, 1}));
    QVERIFY(!pin->isEnabled());
    Find<QSlider>(explorer, "TubeVoltageSlider")->setValue(118);
    QTRY_COMPARE(explorer.Live().Computed.Conditions.TubeVoltage, 118.0);
    QVERIFY(!pin->isEnabled());
    Find<QSlider>(explorer, "TubeVoltageSlider")->setValue(120);
    QTRY_COMPARE(explorer.Live().Computed.Conditions.TubeVoltage, 120.0);
    QCOMPARE(Figures(explorer).columnCount(), 7);
    for (int p = 0; p < 3; ++p)
        QCOMPARE(explorer.Pinned(p).Computed.Conditions.TubeVoltage, beams[p].kv);
    QCOMPARE(Find<QListWidget>(explorer, "Pins")->count(), 3);
    QCOMPARE(Find<QListWidget>(explorer, "Pins")->item(1)->text(),
             "固定2: 80 kV 三相12 12° 2.5+1.0 mm Al 0 mm Cu");

    // Removing the middle pin through the list and the button.
    auto* list = Find<QListWidget>(explorer, "Pins");
    list->setCurrentRow(1);
    Find<QPushButton>(explorer, "UnpinButton")->click();
    QCOMPARE(explorer.PinCount(), 2);
    QVERIFY(pin->isEnabled());
    QCOMPARE(explorer.Pinned(1).Computed.Conditions.TubeVoltage, 100.0);
    QCOMPARE(Figures(explorer).columnCount(), 5);
    QCOMPARE(Figures(explorer).horizontalHeaderItem(4)->text(), "ライブ −\n固定2");

    // live − pin 2 (the 100 kV beam): the difference of the values shown.
    for (const auto& [figure, decimals] :
         {std::pair{Figure::MeanEnergy, 1}, std::pair{Figure::HVL1, 3}, std::pair{Figure::HVL2, 3},
          std::pair{Figure::Homogeneity, HomogeneityDecimals}}) {
        const double live = Shown(explorer, figure, 0).toDouble();
        const double pinned = Shown(explorer, figure, 2).toDouble();
        const QString difference = Shown(explorer, figure, 4);
        QVERIFY2(std::abs(difference.toDouble() - (live - pinned)) < 1e-9, qPrintable(difference));
        QCOMPARE(difference.startsWith('+'), live > pinned);
    }
    QCOMPARE(Shown(explorer, Figure::AirKerma, 4), kDash);

    // The first pin is the reference of the output: 1 for itself.
    QCOMPARE(Shown(explorer, Figure::RelativeOutput, 1), "1.000");
}

void ExplorerTest::differencesAreOfTheValuesShown_data() {
    QTest::addColumn<double>("live");
    QTest::addColumn<double>("pinned");
    QTest::addColumn<QString>("difference");
    // 45.3 − 45.1 as shown, though the values differ by 0.12.
    QTest::newRow("rounded apart") << 45.26 << 45.14 << "+0.2";
    QTest::newRow("rounded together") << 45.14 << 45.06 << "0.0";
    QTest::newRow("lower") << 40.0 << 45.0 << "-5.0";
    QTest::newRow("undefined") << 0.0 << 45.0 << kDash;
}

void ExplorerTest::differencesAreOfTheValuesShown() {
    QFETCH(double, live);
    QFETCH(double, pinned);
    QFETCH(QString, difference);
    BeamSnapshot a, b;
    a.Quality.MeanEnergy = live;
    b.Quality.MeanEnergy = pinned;
    QCOMPARE(DifferenceTexts(a, b, b)[int(Figure::MeanEnergy)], difference);
}

void ExplorerTest::relativeOutputIsTheCalculatorsRatio() {
    const Typed reference{80, 12, 2.5, 0, 0, 1};
    const Typed live{80, 12, 2.5, 0, 0, 3};  // single-phase: less output per mAs
    BeamExplorer explorer(table_);
    explorer.SetConditions(Conditions(reference));
    explorer.PinLive();
    Drag(explorer, live);
    const auto output = [](const CalculatorReport& report) {
        return report.json["output"].toObject()["AirKermaPerMas_uGy"].toDouble();
    };
    const CalculatorReport a = RunCalculator(live), b = RunCalculator(reference);
    QVERIFY(a.ran && b.ran);
    const double ratio = output(a) / output(b);
    QVERIFY(ratio > 0 && ratio < 1);
    QCOMPARE(Shown(explorer, Figure::RelativeOutput, 0), QString::number(ratio, 'f', 3));
    // The differences column, headed "live − pin 1": the difference of the ratios shown beside
    // it, not a ratio.
    QCOMPARE(Shown(explorer, Figure::RelativeOutput, 1), QStringLiteral("1.000"));
    const QString difference = Shown(explorer, Figure::RelativeOutput, 2);
    QVERIFY2(difference.startsWith('-'), qPrintable(difference));
    QVERIFY2(std::abs(difference.toDouble() -
                      (Shown(explorer, Figure::RelativeOutput, 0).toDouble() - 1.0)) < 1e-9,
             qPrintable(difference));
    QCOMPARE(RelativeOutput(explorer.Live(), explorer.Pinned(0)),
             explorer.Live().AirKermaPerMas / explorer.Pinned(0).AirKermaPerMas);
}

void ExplorerTest::typedOutOfRangeIsCorrectedInTheStatusLine_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("written");  // back into the box; NaN: left as typed
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("computed");
    using enum MessageCode;
    QTest::newRow("200 kV") << "TubeVoltageBox" << 200.0 << 150.0 << Ja({MaxVoltage}) << true;
    QTest::newRow("10 kV") << "TubeVoltageBox" << 10.0 << 30.0 << Ja({MinVoltage}) << true;
    QTest::newRow("0.5 mm inherent")
        << "InherentFiltrationBox" << 0.5 << 1.0 << Ja({MinInherent}) << true;
    QTest::newRow("0°") << "TargetAngleBox" << 0.0 << qQNaN() << Ja({TargetAngle}) << false;
    QTest::newRow("100°") << "TargetAngleBox" << 100.0 << qQNaN() << Ja({TargetAngle}) << false;
    QTest::newRow("-1 mm Al") << "AddedAluminiumBox" << -1.0 << qQNaN() << Ja({NegativeFilter})
                              << false;
}

void ExplorerTest::typedOutOfRangeIsCorrectedInTheStatusLine() {
    QFETCH(QString, box);
    QFETCH(double, typed);
    QFETCH(double, written);
    QFETCH(QString, warning);
    QFETCH(bool, computed);
    BeamExplorer explorer(table_);
    explorer.PinLive();
    auto* field = Find<QDoubleSpinBox>(explorer, box);
    // Typed and entered.
    field->selectAll();
    QTest::keyClicks(field, QString::number(typed));
    QTest::keyClick(field, Qt::Key_Return);
    QSignalSpy updated(&explorer, &BeamExplorer::Updated);
    QVERIFY(updated.wait(5000));
    QCOMPARE(Find<QLabel>(explorer, "Status")->text(), warning);
    QCOMPARE(field->value(), std::isnan(written) ? typed : written);
    QCOMPARE(!explorer.Live().Rejection, computed);
    QCOMPARE(Shown(explorer, Figure::MeanEnergy, 0) == kDash, !computed);
    QCOMPARE(Find<QPushButton>(explorer, "PinButton")->isEnabled(), computed);
    // A refused beam is not drawn; the pin still is.
    QCOMPARE(Find<QChartView>(explorer, "SpectrumChart")->chart()->series().size(),
             computed ? 2 : 1);

    // Back in range, the status line clears.
    explorer.SetConditions({});
    QCOMPARE(Find<QLabel>(explorer, "Status")->text(), QString());
}

void ExplorerTest::waveformMarksThePhasesOnTheRisingCurve_data() {
    QTest::addColumn<int>("waveform");
    QTest::newRow("constant potential") << 1;
    QTest::newRow("three-phase 12-pulse") << 2;
    QTest::newRow("single-phase full-wave") << 3;
}

void ExplorerTest::waveformMarksThePhasesOnTheRisingCurve() {
    QFETCH(int, waveform);
    BeamExplorer explorer(table_);
    Drag(explorer, {90, 12, 2.5, 0, 0, waveform});
    const QList<QAbstractSeries*> series =
        Find<QChartView>(explorer, "WaveformChart")->chart()->series();
    QCOMPARE(series.size(), 2);
    const QList<QPointF> curve = static_cast<QLineSeries*>(series[0])->points();
    const QList<QPointF> marks = static_cast<QScatterSeries*>(series[1])->points();
    const std::vector<WaveformPhase> phases = WaveformPhases(static_cast<Waveform>(waveform));
    QCOMPARE(marks.size(), qsizetype(phases.size()));
    const std::vector<double> samples =
        WaveformCurve(static_cast<Waveform>(waveform), WaveformView::kSamples);
    QCOMPARE(curve.size(), qsizetype(samples.size() + 1));
    for (qsizetype k = 0; k < qsizetype(samples.size()); ++k) QCOMPARE(curve[k].y(), samples[k]);
    for (qsizetype m = 0; m < marks.size(); ++m) {
        const double voltage = std::sin(phases[m].Angle * std::numbers::pi / 180);
        QCOMPARE(marks[m].y(), voltage);
        // On the curve, where it rises (or stays flat) into the mark.
        const auto k = qsizetype(std::ceil(marks[m].x()));
        QVERIFY(k < curve.size());
        const double t = k - marks[m].x();  // back towards the sample before
        const double before = k > 0 ? curve[k - 1].y() : curve[k].y();
        QVERIFY(curve[k].y() >= before);
        const double onCurve = curve[k].y() - t * (curve[k].y() - before);
        QVERIFY2(std::abs(onCurve - voltage) < 1e-9,
                 qPrintable(QString("phase %1 at %2°").arg(phases[m].Angle).arg(marks[m].x())));
        // The first rise: before the first peak.
        QVERIFY(marks[m].x() <= (waveform == 2 ? 15 : 90) + 1e-9);
    }
}

void ExplorerTest::roundScaleForTheLargestValue_data() {
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("step");
    // Data under 2e+08 once had an axis to 4e+08.
    QTest::newRow("1.9e8") << 1.9e8 << 2e8 << 5e7;
    QTest::newRow("just under a step, with room") << 1.0e8 << 1.5e8 << 5e7;
    QTest::newRow("4.7e6") << 4.7e6 << 5e6 << 1e6;
    QTest::newRow("small") << 3.1e-5 << 4e-5 << 1e-5;
    QTest::newRow("2 steps of 1") << 1.5 << 2.0 << 0.5;
    QTest::newRow("nothing above 0") << 0.0 << 1.0 << 0.2;
    QTest::newRow("not a number") << std::nan("") << 1.0 << 0.2;
}

void ExplorerTest::roundScaleForTheLargestValue() {
    QFETCH(double, largest);
    QFETCH(double, top);
    QFETCH(double, step);
    const RoundScale scale = RoundScaleFor(largest);
    QVERIFY2(std::abs(scale.top - top) <= 1e-9 * top && std::abs(scale.step - step) <= 1e-9 * step,
             qPrintable(QString("%1 in steps of %2").arg(scale.top).arg(scale.step)));
    // Held while the largest value stays between 40 % and all of the top; chosen again beyond.
    QCOMPARE(HeldRoundScale(0.5 * scale.top, scale), scale);
    QCOMPARE(HeldRoundScale(scale.top, scale), scale);
    QCOMPARE(HeldRoundScale(2 * scale.top, scale), RoundScaleFor(2 * scale.top));
    QCOMPARE(HeldRoundScale(0.1 * scale.top, scale), RoundScaleFor(0.1 * scale.top));
}

// The value axis of φ(E): from 0 to a round top in round steps, its ticks written as the program
// writes numbers ("5.0E+07", not "5e+07"), and still while a slider is dragged.
void ExplorerTest::valueAxisIsRoundAndHoldsWhileDragging() {
    BeamExplorer explorer(table_);
    QChart* chart = Find<QChartView>(explorer, "SpectrumChart")->chart();
    const auto axis = [chart] {
        return qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    };
    QVERIFY(axis());
    const QRegularExpression written(QStringLiteral("^[0-9]\\.[0-9]E[+-][0-9]{2}$"));
    QSlider* voltage = Find<QSlider>(explorer, "TubeVoltageSlider");
    QList<double> tops;
    for (int kv = 100; kv >= 80; --kv) {
        voltage->setValue(kv);
        QTRY_COMPARE(explorer.Live().Computed.Conditions.TubeVoltage, double(kv));
        const double step = axis()->tickInterval();
        const double mantissa = step / std::pow(10, std::floor(std::log10(step)));
        QVERIFY2(
            qFuzzyCompare(mantissa, 1) || qFuzzyCompare(mantissa, 2) || qFuzzyCompare(mantissa, 5),
            qPrintable(QString::number(step)));
        QCOMPARE(axis()->min(), 0.0);
        QVERIFY(std::abs(axis()->max() / step - std::round(axis()->max() / step)) < 1e-9);
        const Bins& fluence = explorer.Live().State.Fluence;
        QVERIFY(*std::max_element(fluence.begin(), fluence.end()) <= axis()->max());
        for (const double tick : {step, axis()->max()}) {
            const QString text = QString::asprintf(qPrintable(axis()->labelFormat()), tick);
            QVERIFY2(written.match(text).hasMatch(), qPrintable(text));
        }
        if (tops.isEmpty() || tops.back() != axis()->max()) tops << axis()->max();
    }
    // 21 beams, the largest bin different in each: the axis changed at most once.
    QVERIFY2(tops.size() <= 2, qPrintable(QString::number(tops.size())));
}

// Once 0.0 / 0.4 / 0.7 / 1.1: thirds of 0 to 1.05.
void ExplorerTest::waveformAxisTicksAtRoundSteps() {
    BeamExplorer explorer(table_);
    QChart* chart = Find<QChartView>(explorer, "WaveformChart")->chart();
    auto* voltage = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    QVERIFY(voltage);
    QCOMPARE(voltage->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(voltage->tickAnchor(), 0.0);
    QCOMPARE(voltage->tickInterval(), 0.5);
    QCOMPARE(QString::asprintf(qPrintable(voltage->labelFormat()), 0.5), "0.5");
}

// A number typed and not yet committed is committed when its box loses the focus, which happens
// as the window goes: that change must not reach the explorer, destroyed by then (the sanitized
// build reports a call into it).
void ExplorerTest::closingWhileANumberIsTypedReachesNoDestroyedExplorer() {
    for (const char* name : {"TubeVoltageBox", "DoseMas", "DoseFocusSkin", "DoseField"}) {
        auto* explorer = new BeamExplorer(table_);
        explorer->show();
        QApplication::setActiveWindow(explorer);
        QVERIFY(QTest::qWaitForWindowExposed(explorer));
        auto* box = Find<QDoubleSpinBox>(*explorer, name);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, "85");
        delete explorer;
    }
}

// A filter solved for a standard quality (0.438 mm, say) is shown to three places, so that
// editing another condition next computes with it, not with 0.44; the slider's own steps show
// two places again.
void ExplorerTest::solvedFilterKeepsItsThreeDecimals() {
    BeamExplorer explorer(table_);
    explorer.SetReferenceQualities(Qualities());
    explorer.SetConditions(Conditions({80, 12, 2.5, 0, 0, 1}));
    ChooseQuality(explorer, 5);
    const double solved = explorer.Live().Computed.Conditions.AddedAluminium;
    auto* box = Find<QDoubleSpinBox>(explorer, "AddedAluminiumBox");
    QCOMPARE(box->decimals(), 3);
    QCOMPARE(box->value(), std::round(solved * 1000) / 1000);
    Find<QSlider>(explorer, "TargetAngleSlider")->setValue(13);
    QTRY_COMPARE(explorer.Live().Computed.Conditions.TargetAngle, 13.0);
    QCOMPARE(explorer.Live().Computed.Conditions.AddedAluminium, box->value());
    QCOMPARE(box->decimals(), 3);
    Find<QSlider>(explorer, "AddedAluminiumSlider")->setValue(20);
    QTRY_COMPARE(explorer.Live().Computed.Conditions.AddedAluminium, 2.0);
    QCOMPARE(box->decimals(), 2);
}

void ExplorerTest::csvOfEverySpectrumShownReadsBack() {
    BeamExplorer explorer(table_);
    explorer.SetConditions(Conditions({60, 12, 2.5, 0, 0, 1}));
    explorer.PinLive();
    explorer.SetConditions(Conditions({90, 12, 2.5, 2, 0, 3}));
    explorer.PinLive();
    explorer.SetConditions(Conditions({120, 12, 2.5, 0, 0.1, 2}));
    Find<QComboBox>(explorer, "QuantityChoice")->setCurrentIndex(2);  // k(E)

    QTemporaryDir folder;
    const QString path = folder.filePath("air-kerma.csv");
    SaveRecorder recorder(path);
    auto* view = Find<SpectrumView>(explorer, "SpectrumChart");
    const std::unique_ptr<QMenu> menu(view->CreateContextMenu());
    QAction* save = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "データを CSV で保存…") save = action;
    QVERIFY(save && save->isEnabled());
    save->trigger();
    QVERIFY2(recorder.warnings.isEmpty(), qPrintable(recorder.warnings.join('\n')));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), BinCount + 1);
    const QStringList header = lines[0].split(',');
    QCOMPARE(header.size(), 4);
    QCOMPARE(header[0], "Energy_keV");
    QCOMPARE(header[1], "AirKerma_Gy ライブ: 120 kV 三相12 12° 2.5+0.0 mm Al 0.1 mm Cu");
    QCOMPARE(header[2], "AirKerma_Gy 固定1: 60 kV 定電圧 12° 2.5+0.0 mm Al 0 mm Cu");
    QCOMPARE(header[3], "AirKerma_Gy 固定2: 90 kV 単相全波 12° 2.5+2.0 mm Al 0 mm Cu");
    const Bins* columns[] = {&explorer.Live().State.AirKerma, &explorer.Pinned(0).State.AirKerma,
                             &explorer.Pinned(1).State.AirKerma};
    for (int i = 1; i <= BinCount; ++i) {
        const QStringList cells = lines[i].split(',');
        QCOMPARE(cells.size(), 4);
        QCOMPARE(Read(cells[0].toStdString()), BinEnergy(i));
        for (int c = 0; c < 3; ++c) QCOMPARE(Read(cells[c + 1].toStdString()), (*columns[c])[i]);
    }
}

void ExplorerTest::copiedFiguresAreTheTable() {
    BeamExplorer explorer(table_);
    explorer.SetConditions(Conditions({70, 12, 2.5, 0, 0, 1}));
    explorer.PinLive();
    explorer.SetConditions(Conditions({70, 12, 2.5, 0, 0, 3}));
    Find<QPushButton>(explorer, "CopyFiguresButton")->click();
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    const QTableWidget& table = Figures(explorer);
    QCOMPARE(lines.size(), FigureCount + 1);
    const QStringList titles = lines[0].split('\t');
    QCOMPARE(titles.size(), table.columnCount() + 1);
    QCOMPARE(titles[1], "ライブ: 70 kV 単相全波 12° 2.5+0.0 mm Al 0 mm Cu");
    QCOMPARE(titles[3], "ライブ − 固定1");
    for (int row = 0; row < FigureCount; ++row) {
        const QStringList cells = lines[row + 1].split('\t');
        QCOMPARE(cells.size(), table.columnCount() + 1);
        // The copy names each figure in full: what the table's header marks ※ and its note
        // says once.
        const QTableWidgetItem* header = table.verticalHeaderItem(row);
        QCOMPARE(cells[0], header->toolTip());
        QCOMPARE(header->text().endsWith(u" ※"), cells[0].endsWith(u"（10⁸ 光子/cm² あたり）"));
        for (int c = 0; c < table.columnCount(); ++c)
            QCOMPARE(cells[c + 1], table.item(row, c)->text());
    }
}

void ExplorerTest::qualityChosenIsTheCalculators_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<Typed>("tube");
    const Typed usual{};
    for (int n = FirstReferenceQuality; n <= LastReferenceQuality; ++n)
        QTest::addRow("RQR%d", n) << n << usual;
    // Another tube: its angle, inherent filtration and copper are kept.
    QTest::newRow("RQR5, 16°, 2 mm") << 5 << Typed{60, 16, 2, 4, 0, 3};
    QTest::newRow("RQR10, 16°, 1.5 mm, 0.02 mm Cu") << 10 << Typed{100, 16, 1.5, 0, 0.02, 2};
}

void ExplorerTest::qualityChosenIsTheCalculators() {
    QFETCH(int, number);
    QFETCH(Typed, tube);
    BeamExplorer explorer(table_);
    explorer.SetReferenceQualities(Qualities());
    explorer.SetConditions(Conditions(tube));
    ChooseQuality(explorer, number);
    const ReferenceQualitiesLoad qualities = Qualities();
    const ReferenceQuality& quality = *qualities.Find(number);

    // The quality's voltage at constant potential on the same tube.
    const SpectrumConditions& live = explorer.Live().Computed.Conditions;
    QCOMPARE(live.TubeVoltage, quality.TubeVoltage);
    QCOMPARE(explorer.Live().Computed.Rectification, Waveform::ConstantPotential);
    QCOMPARE(live.TargetAngle, tube.angle);
    QCOMPARE(live.InherentFiltration, tube.inherent);
    QCOMPARE(live.AddedCopper, tube.copper);
    QCOMPARE(Find<QComboBox>(explorer, "QualityChoice")->currentData().toInt(), number);

    // The model's HVL1 shown is the standard's.
    const QString standard = QString::number(quality.HVL1, 'f', 3);
    QCOMPARE(Compared(explorer, 0, 0), standard);
    QCOMPARE(Compared(explorer, 0, 1), standard);
    QCOMPARE(Compared(explorer, 0, 2), "0.000");
    QCOMPARE(Shown(explorer, Figure::HVL1, 0), standard);

    const CalculatorReport calc =
        RunCalculator(QStringList{"--rqr", QString::number(number)} + TubeOptions(tube));
    QVERIFY2(calc.ran, "the calculator ran");
    const QJsonObject beam = calc.json["beam"].toObject();
    QCOMPARE(live.AddedAluminium, beam["MatchedAluminium"].toDouble());
    QCOMPARE(calc.json["quality"].toObject()["Name"].toString(), "RQR" + QString::number(number));
    const QString hvl2 = QString::number(beam["HVL2"].toDouble(), 'f', 3);
    const QString homogeneity =
        QString::number(beam["HomogeneityCoefficient"].toDouble(), 'f', HomogeneityDecimals);
    QCOMPARE(Compared(explorer, 1, 1), hvl2);
    QCOMPARE(Shown(explorer, Figure::HVL2, 0), hvl2);
    QCOMPARE(Compared(explorer, 2, 0),
             QString::number(quality.Homogeneity, 'f', HomogeneityDecimals));
    QCOMPARE(Compared(explorer, 2, 1), homogeneity);
    QCOMPARE(Compared(explorer, 2, 2).toDouble(),
             homogeneity.toDouble() -
                 QString::number(quality.Homogeneity, 'f', HomogeneityDecimals).toDouble());
    QCOMPARE(Compared(explorer, 3, 1),
             QString::number(beam["MatchedAluminium"].toDouble(), 'f', 3));
    const QJsonObject formatted = calc.json["formatted"].toObject();
    QCOMPARE(Shown(explorer, Figure::AirKerma, 0), formatted["TotalAirKerma"].toString());
}

void ExplorerTest::qualityLastsUntilAConditionMoves() {
    BeamExplorer explorer(table_);
    explorer.SetReferenceQualities(Qualities());
    ChooseQuality(explorer, 5);
    const double matched = explorer.Live().Computed.Conditions.AddedAluminium;
    // The box shows the solved aluminium to three places; the beam keeps it exactly.
    QCOMPARE(Find<QDoubleSpinBox>(explorer, "AddedAluminiumBox")->value(),
             std::round(matched * 1000) / 1000);
    explorer.UpdateNow();
    QCOMPARE(explorer.Live().Computed.Conditions.AddedAluminium, matched);

    // A slider moved: the student's beam, from the values the controls show.
    QSignalSpy updated(&explorer, &BeamExplorer::Updated);
    Find<QSlider>(explorer, "TargetAngleSlider")->setValue(14);
    QVERIFY(updated.wait(5000));
    QCOMPARE(explorer.Live().Computed.Conditions.TargetAngle, 14.0);
    QCOMPARE(explorer.Live().Computed.Conditions.TubeVoltage, 70.0);
    QCOMPARE(explorer.Live().Computed.Conditions.AddedAluminium, std::round(matched * 1000) / 1000);
    QCOMPARE(Find<QComboBox>(explorer, "QualityChoice")->currentData().toInt(), 0);
    for (int row = 0; row < 4; ++row) QCOMPARE(Compared(explorer, row, 1), kDash);

    // The waveform too, and "none" chosen again keeps the beam as shown.
    ChooseQuality(explorer, 9);
    Find<QComboBox>(explorer, "WaveformChoice")->setCurrentIndex(2);
    QVERIFY(updated.wait(5000));
    QCOMPARE(explorer.Live().Computed.Rectification, Waveform::SinglePhaseFullWave);
    QCOMPARE(Find<QComboBox>(explorer, "QualityChoice")->currentData().toInt(), 0);
    ChooseQuality(explorer, 3);
    ChooseQuality(explorer, 0);
    QCOMPARE(explorer.Live().Computed.Conditions.TubeVoltage, 50.0);
    QCOMPARE(Find<QComboBox>(explorer, "QualityChoice")->currentData().toInt(), 0);
}

void ExplorerTest::pinnedQualitiesAreNamedByThem() {
    BeamExplorer explorer(table_);
    explorer.SetReferenceQualities(Qualities());
    for (const int number : {3, 5, 9}) {
        ChooseQuality(explorer, number);
        explorer.PinLive();
    }
    QCOMPARE(explorer.PinCount(), 3);
    auto* pins = Find<QListWidget>(explorer, "Pins");
    const char* names[] = {"固定1: RQR3 50 kV 定電圧 12° 2.5+", "固定2: RQR5 70 kV 定電圧 12° 2.5+",
                           "固定3: RQR9 120 kV 定電圧 12° 2.5+"};
    for (int p = 0; p < 3; ++p) {
        const QString name = pins->item(p)->text();
        QVERIFY2(name.startsWith(names[p]), qPrintable(name));
        // The aluminium to 0.001 mm, as the comparison shows it.
        const double aluminium = explorer.Pinned(p).Computed.Conditions.AddedAluminium;
        QVERIFY2(name.endsWith(QString::number(std::round(aluminium * 1000) / 1000, 'g', 10) +
                               " mm Al 0 mm Cu"),
                 qPrintable(name));
    }
    // The live beam, still RQR9, and pin 2 differ by what the qualities differ by.
    QCOMPARE(Shown(explorer, Figure::HVL1, 0), "5.000");
    QCOMPARE(Shown(explorer, Figure::HVL1, 2), "2.580");
    QCOMPARE(Shown(explorer, Figure::HVL1, 5), "+2.420");
}

void ExplorerTest::qualityTableRowsAreTheSingleChoices() {
    // Behind 3 mm of inherent filtration RQR2 to RQR5 are out of reach, the others reached.
    const Typed tube{90, 12, 3, 0, 0, 1};
    BeamExplorer explorer(table_);
    explorer.SetReferenceQualities(Qualities());
    explorer.SetConditions(Conditions(tube));
    explorer.ShowQualityTable();
    auto* table = Find<QTableWidget>(explorer, "QualityTable");
    QCOMPARE(table->rowCount(), LastReferenceQuality - FirstReferenceQuality + 1);
    QCOMPARE(table->columnCount(), QualityColumnCount);
    const struct {
        QualityColumn column;
        int row, compared;  // in the comparison beside the chart
    } same[] = {
        {QualityColumn::StandardHVL1, 0, 0},          {QualityColumn::ModelHVL1, 0, 1},
        {QualityColumn::HVL1Difference, 0, 2},        {QualityColumn::ModelHVL2, 1, 1},
        {QualityColumn::StandardHomogeneity, 2, 0},   {QualityColumn::ModelHomogeneity, 2, 1},
        {QualityColumn::HomogeneityDifference, 2, 2}, {QualityColumn::Aluminium, 3, 1},
    };
    for (int r = 0; r < table->rowCount(); ++r) {
        const int number = FirstReferenceQuality + r;
        QCOMPARE(table->item(r, int(QualityColumn::Name))->text(), "RQR" + QString::number(number));
        explorer.SetConditions(Conditions(tube));
        ChooseQuality(explorer, number);
        const int warning = int(QualityColumn::Aluminium);
        if (table->columnSpan(r, warning) > 1) {
            QVERIFY(number <= 5);
            QCOMPARE(Find<QLabel>(explorer, "Status")->text(),
                     table->item(r, 0)->text() + ": " + table->item(r, warning)->text());
            continue;
        }
        QVERIFY(number > 5);
        QCOMPARE(table->item(r, int(QualityColumn::TubeVoltage))->text(),
                 QString::number(explorer.Live().Computed.Conditions.TubeVoltage));
        for (const auto& cell : same)
            QCOMPARE(table->item(r, int(cell.column))->text(),
                     Compared(explorer, cell.row, cell.compared));
    }

    // Copied: the tube, the captions, then the rows as shown.
    Find<QPushButton>(explorer, "CopyQualityTableButton")->click();
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), table->rowCount() + 2);
    QVERIFY2(lines[0].contains("12°") && lines[0].contains("3 mm Al") && lines[0].contains("0 mm"),
             qPrintable(lines[0]));
    QCOMPARE(lines[1].split('\t')[int(QualityColumn::Aluminium)],
             QualityCaption(QualityColumn::Aluminium));
    for (int r = 0; r < table->rowCount(); ++r) {
        const QStringList cells = lines[r + 2].split('\t');
        const bool reached = table->columnSpan(r, int(QualityColumn::Aluminium)) == 1;
        QCOMPARE(cells.size(), reached ? QualityColumnCount : int(QualityColumn::Aluminium) + 1);
        for (int c = 0; c < cells.size(); ++c) QCOMPARE(cells[c], table->item(r, c)->text());
    }
}

void ExplorerTest::unreachableQualitySaysWhy() {
    // Behind 3.5 mm of inherent filtration a 40 kV beam is already harder than RQR2.
    const Typed tube{100, 12, 3.5, 1, 0, 1};
    BeamExplorer explorer(table_);
    explorer.SetReferenceQualities(Qualities());
    explorer.SetConditions(Conditions(tube));
    const ReferenceQualitiesLoad qualities = Qualities();
    const HvlMatch match =
        MatchReferenceQuality(table_, Conditions(tube).Conditions, *qualities.Find(2));
    QCOMPARE(match.Reach, HvlReach::TooSoft);
    const QString why = Ja(*MatchWarning(match));
    QVERIFY(why.startsWith("第1半価層が ") &&
            why.endsWith(" mm Al 未満です（付加フィルタなしの管球の値）"));

    explorer.ShowQualityTable();
    auto* table = Find<QTableWidget>(explorer, "QualityTable");
    const int warning = int(QualityColumn::Aluminium);
    QCOMPARE(table->item(0, int(QualityColumn::StandardHVL1))->text(), "1.420");
    QCOMPARE(table->item(0, warning)->text(), why);
    QCOMPARE(table->columnSpan(0, warning), QualityColumnCount - warning);
    QCOMPARE(table->item(0, int(QualityColumn::ModelHVL1))->text(), QString());
    // RQR10 is reached on the same tube.
    const int last = table->rowCount() - 1;
    QCOMPARE(table->columnSpan(last, warning), 1);
    QCOMPARE(table->item(last, int(QualityColumn::ModelHVL1))->text(), "6.570");

    // Chosen in the window: the beam stays, the status line says why.
    QSignalSpy updated(&explorer, &BeamExplorer::Updated);
    ChooseQuality(explorer, 2);
    QCOMPARE(updated.count(), 0);
    QCOMPARE(explorer.Live().Computed.Conditions.TubeVoltage, tube.kv);
    QCOMPARE(explorer.Live().Computed.Conditions.AddedAluminium, tube.aluminium);
    QCOMPARE(Find<QComboBox>(explorer, "QualityChoice")->currentData().toInt(), 0);
    QCOMPARE(Find<QLabel>(explorer, "Status")->text(), "RQR2: " + why);
}

void ExplorerTest::measurementFitIsTheCalculators_data() {
    QTest::addColumn<Typed>("tube");
    QTest::addColumn<Measured>("measured");
    QTest::addColumn<QString>("gray");  // the air kerma in Gy that the totals are scaled to
    QTest::newRow("80 kV single-phase, HVL2, Gy")
        << Typed{} << Measured{80, 3, "2.9", "4.1", "1.2e-3"} << "1.2e-3";
    QTest::newRow("100 kV three-phase, full-width digits")
        << Typed{60, 16, 2, 0, 0.1, 1} << Measured{100, 2, "５.２", "", "２E-4"} << "2E-4";
    // 30 µGy/mAs at 10 mAs: 3×10⁻⁴ Gy.
    QTest::newRow("70 kV, µGy/mAs")
        << Typed{} << Measured{70, 1, "2.6", "3.5", "30", true, "10", "100"} << "3e-4";
    QTest::newRow("120 kV, HVL1 alone") << Typed{} << Measured{120, 1, "5"} << QString();
}

void ExplorerTest::measurementFitIsTheCalculators() {
    QFETCH(Typed, tube);
    QFETCH(Measured, measured);
    QFETCH(QString, gray);
    BeamExplorer explorer(table_);
    explorer.SetConditions(Conditions(tube));
    Fit(explorer, measured);
    QCOMPARE(Find<QLabel>(explorer, "MeasurementMessage")->text(), QString());

    const BeamConditions& live = explorer.Live().Computed;
    QCOMPARE(live.Conditions.TubeVoltage, measured.kv);
    QCOMPARE(live.Rectification, static_cast<Waveform>(measured.waveform));
    QCOMPARE(live.Conditions.TargetAngle, tube.angle);
    QCOMPARE(live.Conditions.AddedCopper, tube.copper);

    QStringList options = TubeOptions(tube);
    options << "--kv" << Number(measured.kv) << "--waveform" << QString::number(measured.waveform)
            << "--match-hvl1" << measured.hvl1;
    if (!gray.isEmpty())
        options << "--scale"
                << "3" << gray;
    const CalculatorReport calc = RunCalculator(options);
    QVERIFY2(calc.ran, "the calculator ran");
    const QJsonObject beam = calc.json["beam"].toObject();
    QCOMPARE(live.Conditions.AddedAluminium, beam["MatchedAluminium"].toDouble());
    QCOMPARE(Fitted(explorer, FitRow::Aluminium, 1),
             QString::number(beam["MatchedAluminium"].toDouble(), 'f', 3));
    const QString hvl1 = QString::number(beam["HVL1"].toDouble(), 'f', 3);
    QCOMPARE(Fitted(explorer, FitRow::HVL1, 1), hvl1);
    QCOMPARE(Fitted(explorer, FitRow::HVL1, 0), hvl1);  // the match is to the 0.001 mm shown
    const QString hvl2 = QString::number(beam["HVL2"].toDouble(), 'f', 3);
    QCOMPARE(Fitted(explorer, FitRow::HVL2, 1), hvl2);
    QCOMPARE(Shown(explorer, Figure::HVL2, 0), hvl2);
    if (measured.hvl2.isEmpty()) {
        QCOMPARE(Fitted(explorer, FitRow::HVL2, 0), kDash);
        QCOMPARE(Fitted(explorer, FitRow::HVL2, 2), kDash);
    } else {
        const double difference = hvl2.toDouble() - measured.hvl2.toDouble();
        QVERIFY(std::abs(Fitted(explorer, FitRow::HVL2, 2).toDouble() - difference) < 1e-9);
        const double homogeneity = measured.hvl1.toDouble() / measured.hvl2.toDouble();
        QCOMPARE(Fitted(explorer, FitRow::Homogeneity, 0),
                 QString::number(homogeneity, 'f', HomogeneityDecimals));
    }

    // The five totals of the fitted beam at the measured air kerma, as the summary scales them.
    const FitRow totals[] = {FitRow::Fluence, FitRow::EnergyFluence, FitRow::AirKerma,
                             FitRow::Exposure, FitRow::WaterDose};
    const SummaryTexts scaled =
        gray.isEmpty() ? SummaryTexts{} : ScaleTotals(explorer.Live().State, 3, gray.toStdString());
    const QJsonArray calcScaled = calc.json["scaled"].toObject()["texts"].toArray();
    for (int k = 0; k < SummaryQuantityCount; ++k) {
        const QString shown = Fitted(explorer, totals[k], 1);
        if (gray.isEmpty()) {
            QCOMPARE(shown, kDash);
            continue;
        }
        QCOMPARE(shown, QString::fromStdString(scaled[k]));
        QCOMPARE(shown, calcScaled[k].toString());
    }
    if (!gray.isEmpty())
        QCOMPARE(Fitted(explorer, FitRow::AirKerma, 0), QString::fromStdString(scaled[2]));

    // Pinned, the fitted beam says where it came from.
    explorer.PinLive();
    QVERIFY(Find<QListWidget>(explorer, "Pins")->item(0)->text().startsWith("固定1: 実測 "));
    // A slider moved afterwards: the beam is the student's again.
    QSignalSpy updated(&explorer, &BeamExplorer::Updated);
    Find<QSlider>(explorer, "AddedCopperSlider")->setValue(20);
    QVERIFY(updated.wait(5000));
    QCOMPARE(explorer.Live().Computed.Conditions.AddedAluminium,
             std::round(beam["MatchedAluminium"].toDouble() * 1000) / 1000);
}

void ExplorerTest::badMeasurementChangesNothing_data() {
    QTest::addColumn<Measured>("measured");
    QTest::addColumn<QString>("message");
    QTest::newRow("no HVL1") << Measured{80, 1, ""} << "第1半価層を入力して下さい";
    QTest::newRow("HVL1 in letters") << Measured{80, 1, "abc"} << Ja({MessageCode::Hvl1NotNumber});
    QTest::newRow("HVL1 with a unit")
        << Measured{80, 1, "2.5mm"} << Ja({MessageCode::Hvl1NotNumber});
    QTest::newRow("HVL2 in letters")
        << Measured{80, 1, "2.9", "x"} << "第2半価層に数値を入力して下さい";
    QTest::newRow("HVL2 zero") << Measured{80, 1, "2.9", "0"}
                               << "第2半価層は 0 mm Al より大きくして下さい";
    QTest::newRow("negative air kerma")
        << Measured{80, 1, "2.9", "", "-1"} << "空気カーマは 0 より大きくして下さい";
    QTest::newRow("air kerma in letters")
        << Measured{80, 1, "2.9", "", "abc"} << "空気カーマに数値を入力して下さい";
    QTest::newRow("no mAs") << Measured{80, 1, "2.9", "", "30", true, "", "100"}
                            << "mAs を入力して下さい";
    QTest::newRow("mAs zero") << Measured{80, 1, "2.9", "", "30", true, "0", "100"}
                              << "mAs は 0 より大きくして下さい";
    QTest::newRow("no distance") << Measured{80, 1, "2.9", "", "30", true, "10", ""}
                                 << "測定距離を入力して下さい";
    QTest::newRow("distance zero") << Measured{80, 1, "2.9", "", "30", true, "10", "0"}
                                   << "測定距離は 0 cm より大きくして下さい";
    // Below the bare tube's HVL1, above the HVL1 behind 20 mm of aluminium.
    QTest::newRow("HVL1 too low") << Measured{80, 1, "0.5"} << "第1半価層が ";
    QTest::newRow("HVL1 too high") << Measured{50, 1, "9"} << "第1半価層が ";
}

void ExplorerTest::badMeasurementChangesNothing() {
    QFETCH(Measured, measured);
    QFETCH(QString, message);
    BeamExplorer explorer(table_);
    explorer.SetConditions(Conditions({90, 12, 2.5, 1.5, 0, 2}));
    // A good fit first, whose figures must stay.
    Fit(explorer, {90, 2, "3.5", "4.8"});
    const BeamConditions before = explorer.Live().Computed;
    QStringList figures;
    for (int row = 0; row < FitRowCount; ++row) figures << Fitted(explorer, FitRow(row), 1);

    QSignalSpy updated(&explorer, &BeamExplorer::Updated);
    Fit(explorer, measured);
    const QString shown = Find<QLabel>(explorer, "MeasurementMessage")->text();
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    BeamConditions tube = before;
    tube.Conditions.TubeVoltage = measured.kv;
    tube.Rectification = static_cast<Waveform>(measured.waveform);
    const MeasurementFit fit = FitMeasurement(
        table_, tube,
        {measured.hvl1.toStdString(), measured.hvl2.toStdString(), measured.kerma.toStdString(),
         measured.perMas ? KermaUnit::MicroGrayPerMas : KermaUnit::Gray, measured.mas.toStdString(),
         measured.distance.toStdString()});
    QVERIFY(fit.Rejection);
    QCOMPARE(shown, Ja(*fit.Rejection));

    QCOMPARE(updated.count(), 0);
    QCOMPARE(explorer.Live().Computed.Conditions.AddedAluminium, before.Conditions.AddedAluminium);
    QCOMPARE(explorer.Live().Computed.Conditions.TubeVoltage, before.Conditions.TubeVoltage);
    QCOMPARE(explorer.Live().Computed.Rectification, before.Rectification);
    for (int row = 0; row < FitRowCount; ++row)
        QCOMPARE(Fitted(explorer, FitRow(row), 1), figures[row]);

    // The same message in English.
    InstallExplorerTranslation(QLocale(QLocale::English));
    QVERIFY2(!HasJapanese(WarningText(*fit.Rejection)), MessageCodeName(fit.Rejection->Code));
}

void ExplorerTest::englishShowsNoJapanese() {
    InstallExplorerTranslation(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Every warning of the core has its English.
    for (int code = 0; code < MessageCodeCount; ++code) {
        const Message warning{static_cast<MessageCode>(code), {1, 2, 3, 4}, {"a", "b", "c"}};
        QVERIFY2(!HasJapanese(WarningText(warning)), MessageCodeName(warning.Code));
    }
    // And the first half-value layers out of reach, with the number the core writes.
    HvlMatch soft, hard;
    soft.Reach = HvlReach::TooSoft;
    soft.SoftestHVL1 = 2.3456;
    hard.Reach = HvlReach::TooHard;
    hard.HardestHVL1 = 12.5;
    QCOMPARE(WarningText(*MatchWarning(soft)),
             "The first half-value layer is below 2.346 mm Al (the tube with no added filter)");
    QCOMPARE(WarningText(*MatchWarning(hard)),
             "The first half-value layer is above 12.500 mm Al (behind 20 mm Al)");

    BeamExplorer explorer(table_);
    QCOMPARE(explorer.windowTitle(), "Beam explorer");
    explorer.SetReferenceQualities(Qualities());
    Find<QComboBox>(explorer, "ReferenceExam")->setCurrentIndex(1);  // the chest's level
    const QString reference = Find<QLabel>(explorer, "ReferenceLine")->text();
    explorer.SetConditions(Conditions({80, 12, 2.5, 1, 0, 3}));
    explorer.PinLive();
    ChooseQuality(explorer, 5);
    explorer.PinLive();
    QCOMPARE(Find<QTableWidget>(explorer, "QualityComparison")->horizontalHeaderItem(0)->text(),
             "RQR5 standard");
    explorer.ShowMeasurement();
    Fit(explorer, {80, 3, "2.9", "4.1", "30", true, "10", "100"});
    Fit(explorer, {80, 3, "2.9", "4.1", "30", true, "", "100"});  // the message in English
    explorer.SetConditions(Conditions({100, 12, 3.5, 0, 0, 1}));
    explorer.ShowQualityTable();  // RQR2 out of reach
    ChooseQuality(explorer, 2);   // said in the status line
    const QString unreachable = Find<QLabel>(explorer, "Status")->text();
    explorer.SetConditions(Conditions({200, 12, 0.5, 0, 0, 2}));  // two corrections
    QVERIFY(!Find<QLabel>(explorer, "Status")->text().isEmpty());
    Find<SpectrumView>(explorer, "SpectrumChart")->PointAt(50);

    QStringList texts{explorer.windowTitle(), unreachable, reference};
    for (const QWidget* widget : explorer.findChildren<QWidget*>()) {
        texts << widget->toolTip() << widget->whatsThis() << widget->accessibleName();
        if (auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
        if (auto* group = qobject_cast<const QGroupBox*>(widget)) texts << group->title();
        if (auto* box = qobject_cast<const QDoubleSpinBox*>(widget))
            texts << box->text() << box->suffix();
        if (auto* line = qobject_cast<const QLineEdit*>(widget))
            texts << line->text() << line->placeholderText();
        if (auto* tabs = qobject_cast<const QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        if (auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        if (auto* list = qobject_cast<const QListWidget*>(widget))
            for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        if (auto* table = qobject_cast<const QTableWidget*>(widget)) {
            for (int c = 0; c < table->columnCount(); ++c)
                texts << table->horizontalHeaderItem(c)->text()
                      << table->horizontalHeaderItem(c)->toolTip();
            for (int r = 0; r < table->rowCount(); ++r) {
                if (!table->verticalHeader()->isHidden())
                    texts << table->verticalHeaderItem(r)->text();
                for (int c = 0; c < table->columnCount(); ++c)
                    texts << table->item(r, c)->text() << table->item(r, c)->toolTip();
            }
        }
        if (auto* view = qobject_cast<const QChartView*>(widget)) {
            texts << view->chart()->title();
            for (const QAbstractAxis* axis : view->chart()->axes()) texts << axis->titleText();
            for (const QAbstractSeries* series : view->chart()->series()) texts << series->name();
        }
    }
    auto* view = Find<SpectrumView>(explorer, "SpectrumChart");
    const std::unique_ptr<QMenu> menu(view->CreateContextMenu());
    for (const QAction* action : menu->actions()) texts << action->text() << action->toolTip();
    texts << Find<QualityTableDialog>(explorer, "QualityTableDialog")->Tsv();
    for (const QString& text : texts) QVERIFY2(!HasJapanese(text), qPrintable(text));
    // The walk reached the controls, the table, the charts, the list and the menu.
    for (const char* english :
         {"Single-phase full-wave", "Pin this beam", "Relative output per mAs (pin 1 = 1)",
          "Live −\npin 1", "Energy [keV]", "Mains phase [degrees]",
          "Pin 1: 80 kV Single-phase full-wave 12° 2.5+1.0 mm Al 0 mm Cu", "Copy image",
          "The highest tube voltage is 150 kV / The least inherent filtration is 1.0 mm Al",
          "RQR table…", "Fit a measurement…", "None", "Standard", "Measured", "Enter the mAs",
          "Model − measured", "vs. standard quality"})
        QVERIFY2(texts.contains(english), english);
    QVERIFY(texts.indexOf(QRegularExpression("^Pin 2: RQR5 70 kV Constant potential .*")) >= 0);
    QVERIFY(texts.indexOf(QRegularExpression("^RQR2: The first half-value layer is below .*")) >=
            0);
    QVERIFY(texts.indexOf(QRegularExpression("^Reference level \\(Japan 2020\\), Chest PA .*")) >=
            0);

    // Back in Japanese, a new explorer speaks it again.
    InstallExplorerTranslation(QLocale(QLocale::Japanese));
    QCOMPARE(BeamExplorer(table_).windowTitle(), "ビームエクスプローラ");
}

QTEST_MAIN(ExplorerTest)
// Until a reading calibrates it, the tube is the typical one: every beam's output at 1 m and what
// it gives at the mAs and distance set, as the core computes them.
void ExplorerTest::absoluteFiguresAreTheTubesAtTheExposureSet() {
    BeamExplorer explorer(table_);
    const auto typical = TypicalTube(table_);
    QVERIFY(typical);
    QCOMPARE(explorer.Tube().Constant, typical->Constant);
    QVERIFY(!Find<QPushButton>(explorer, "ResetTubeButton")->isEnabled());
    explorer.SetConditions(TypicalTubeBeam());
    QCOMPARE(Shown(explorer, Figure::OutputPerMas, 0),
             QString::number(SurveyOutput(TypicalTubeVoltage), 'f', 1));

    explorer.SetConditions(Conditions({110, 12, 2.5, 1, 0.1, 3}));
    explorer.PinLive();
    explorer.SetConditions(Conditions({60, 12, 2.5, 0, 0, 1}));
    explorer.SetExposure(25, 180);
    const BeamSnapshot* beams[] = {&explorer.Live(), &explorer.Pinned(0)};
    for (int column = 0; column < 2; ++column)
        QCOMPARE(Shown(explorer, Figure::OutputPerMas, column),
                 QString::number(OutputAtOneMetre(*typical, *beams[column]), 'f', 1));
    // Absolute figures are compared through the output's ratio, not as differences.
    QCOMPARE(Shown(explorer, Figure::OutputPerMas, 2), kDash);

    // The live beam's air kerma, exposure and dose to water at 25 mAs and 180 cm.
    const double kerma =
        OutputAtOneMetre(*typical, explorer.Live()) * 25 * 1e-6 * (100.0 / 180) * (100.0 / 180);
    const auto dose = DoseAt(*typical, explorer.Live(), 25, 180);
    QVERIFY(dose);
    QCOMPARE(dose->AirKerma, kerma);
    const auto shows = [&](double value, const char* unit) {
        const QString line = Find<QLabel>(explorer, "DoseLine")->text();
        return line.contains(QString::fromStdString(FormatScientific(value)) + unit);
    };
    QVERIFY(shows(kerma, " Gy") && shows(dose->Exposure, " C/kg") && shows(dose->WaterDose, " Gy"));

    // The calculator gives the same for the same tube and exposure.
    const CalculatorReport calc =
        RunCalculator(QStringList{"--kv", "110", "--al", "1", "--cu", "0.1", "--waveform", "3",
                                  "--mas", "25", "--distance", "180"});
    QVERIFY2(calc.ran, "the calculator ran");
    const QJsonObject output = calc.json["output"].toObject();
    QCOMPARE(output["TubeSource"].toString(), "typical");
    QCOMPARE(Shown(explorer, Figure::OutputPerMas, 1),
             QString::number(output["AirKermaPerMas_uGy"].toDouble(), 'f', 1));
    explorer.SetConditions(explorer.Pinned(0).Computed);
    for (const char* field : {"AirKerma_Gy", "Exposure_C_per_kg", "WaterDose_Gy"})
        QVERIFY2(shows(output[field].toDouble(), ""), field);
}

// A measurement in µGy/mAs ties the model to the student's tube: the fitted beam then shows the
// reading moved to 1 m, and the calibration lasts into the next run until it is reset.
void ExplorerTest::aReadingPerMasCalibratesTheTubeAcrossRuns() {
    {
        BeamExplorer explorer(table_);
        Fit(explorer, {90, 3, "3.4", "", "36", true, "10", "150"});
        QVERIFY(explorer.Tube().Reading);
        QCOMPARE(explorer.Tube().Reading->Output, 36.0);
        QCOMPARE(explorer.Tube().Reading->Distance, 150.0);
        QCOMPARE(Shown(explorer, Figure::OutputPerMas, 0), QString::number(36 * 1.5 * 1.5, 'f', 1));
        QCOMPARE(Fitted(explorer, FitRow::OutputPerMas, 0), QString::number(81.0, 'f', 1));
        QVERIFY(Find<QPushButton>(explorer, "ResetTubeButton")->isEnabled());
        QVERIFY(Find<QLabel>(explorer, "TubeCalibration")->text().contains("36 µGy/mAs"));
        // The calculator calibrated from the same reading moved to 1 m gives the same.
        const BeamConditions fitted = explorer.Live().Computed;
        const CalculatorReport calc =
            RunCalculator({"--kv", "70", "--angle", Number(fitted.Conditions.TargetAngle),
                           "--inherent", Number(fitted.Conditions.InherentFiltration), "--al",
                           Number(fitted.Conditions.AddedAluminium), "--waveform", "3",
                           "--tube-output", "81", "--tube-output-kv", "90"});
        QVERIFY2(calc.ran, "the calculator ran");
        // Other voltages and waveforms of the same tube in proportion to the model's output.
        const BeamSnapshot measured = explorer.Live();
        explorer.SetConditions(Conditions({70, 12, 2.5, 0, 0, 1}));
        QCOMPARE(Shown(explorer, Figure::OutputPerMas, 0),
                 QString::number(81 * RelativeOutput(explorer.Live(), measured), 'f', 1));
        BeamConditions sameFilters = fitted;
        sameFilters.Conditions.TubeVoltage = 70;
        explorer.SetConditions(sameFilters);
        QCOMPARE(Shown(explorer, Figure::OutputPerMas, 0),
                 QString::number(calc.json["output"].toObject()["AirKermaPerMas_uGy"].toDouble(),
                                 'f', 1));
    }
    {
        BeamExplorer next(table_);
        QVERIFY2(next.Tube().Reading, "the calibration is kept between runs");
        QCOMPARE(next.Tube().Reading->Output, 36.0);
        Find<QPushButton>(next, "ResetTubeButton")->click();
        QVERIFY(!next.Tube().Reading);
        QCOMPARE(next.Tube().Constant, TypicalTube(table_)->Constant);
    }
    BeamExplorer reset(table_);
    QVERIFY2(!reset.Tube().Reading, "a reset is kept too");
    // HVL1 alone leaves the tube as it is.
    Fit(reset, {90, 3, "3.4", "", "", true, "", ""});
    QCOMPARE(Fitted(reset, FitRow::OutputPerMas, 0), kDash);
    QVERIFY(!reset.Tube().Reading);
}

// With one pin and the live beam refused, the output ratios of the live beam are undefined: a
// dash on the screen and in the copy, never 0.000.
void ExplorerTest::ratiosOfABeamNotComputedAreDashes() {
    BeamExplorer explorer(table_);
    explorer.SetConditions(Conditions({80, 12, 2.5, 0, 0, 1}));
    explorer.PinLive();
    explorer.SetConditions(Conditions({80, 0, 2.5, 0, 0, 1}));
    QVERIFY(explorer.Live().Rejection);
    for (const Figure figure : {Figure::RelativeOutput, Figure::OutputPerMas})
        for (const int column : {0, 2}) QCOMPARE(Shown(explorer, figure, column), kDash);
    QVERIFY(!Find<QLabel>(explorer, "DoseLine")->text().contains(QRegularExpression("[0-9]E")));
    QCOMPARE(Shown(explorer, Figure::RelativeOutput, 1), "1.000");
    explorer.CopyFigures();
    QVERIFY(!QApplication::clipboard()->text().contains("0.000\t"));
}

// The ESAK line of a beam the backscatter table reaches: ESAK and the incident air kerma in mGy,
// the backscatter factor to 0.001, as EntranceAt gives them for the setting's tube, mAs,
// focus–skin distance and field (never its distance, which is the dose line's); the same numbers
// in English.
void ExplorerTest::entranceTextIsTheCores_data() {
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<DoseSetting>("setting");
    const TubeCalibration typical = *TypicalTube(table_);
    const TubeCalibration calibrated =
        *CalibrateTube(table_, {Conditions({90, 12, 2.5, 3, 0, 1}), 60, OneMetre});
    QTest::newRow("80 kV, 1 mm Al, 10 mAs at 100 cm, 25 cm")
        << Typed{80, 12, 2.5, 1, 0, 1} << DoseSetting{typical, 10, 50, 100, 25};
    QTest::newRow("120 kV three-phase, 0.1 mm Cu, 4 mAs at 150 cm, 10 cm")
        << Typed{120, 12, 2.5, 1, 0.1, 2} << DoseSetting{typical, 4, 50, 150, 10};
    QTest::newRow("55 kV single-phase between the table's voltages, the smallest field")
        << Typed{55, 12, 2.5, 2, 0, 3} << DoseSetting{typical, 40, 50, 60, 5};
    QTest::newRow("thousandths of a µGy: 0.1 mAs at 1000 cm")
        << Typed{70, 12, 2.5, 2, 0, 1} << DoseSetting{typical, 0.1, 50, 1000, 35};
    QTest::newRow("hundreds of mGy: 1000 mAs at 10 cm")
        << Typed{150, 12, 2.5, 3, 0, 1} << DoseSetting{typical, 1000, 50, 10, 20};
    QTest::newRow("a calibrated tube")
        << Typed{90, 12, 2.5, 3, 0, 1} << DoseSetting{calibrated, 10, 50, 100, 25};
}

void ExplorerTest::entranceTextIsTheCores() {
    QFETCH(Typed, typed);
    QFETCH(DoseSetting, setting);
    const BeamSnapshot beam = SnapshotBeam(table_, Conditions(typed));
    const EntranceDose core =
        EntranceAt(setting.Tube, beam, setting.Mas, setting.FocusSkinDistance, setting.Field);
    QVERIFY2(!core.Refusal, core.Refusal ? qPrintable(Ja(*core.Refusal)) : "");
    const QString japanese = EntranceText(beam, setting);
    const QStringList numbers = NumbersIn(japanese);
    QCOMPARE(numbers.size(), 3);
    QVERIFY2(ToFigures(numbers[0], core.EntranceSurfaceAirKerma * 1000), qPrintable(japanese));
    QVERIFY2(ToFigures(numbers[1], core.IncidentAirKerma * 1000), qPrintable(japanese));
    QCOMPARE(numbers[2], QString::number(core.Backscatter, 'f', 3));
    for (const QString& kerma : {numbers[0], numbers[1]})
        QVERIFY2(japanese.contains(kerma + " mGy"), qPrintable(japanese));

    InstallExplorerTranslation(QLocale(QLocale::English));
    const QString english = EntranceText(beam, setting);
    QVERIFY2(!HasJapanese(english), qPrintable(english));
    QCOMPARE(NumbersIn(english), numbers);
}

// A beam refused, one the table does not reach, or a setting the core refuses: the line says why
// in the explorer's language, and gives no number of its own.
void ExplorerTest::refusedEntranceSaysWhy_data() {
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<DoseSetting>("setting");
    QTest::addColumn<MessageCode>("code");
    const DoseSetting usual{*TypicalTube(table_)};
    DoseSetting wide = usual;
    wide.Field = 40;
    DoseSetting touching = usual;
    touching.FocusSkinDistance = 0;
    QTest::newRow("40 kV, below the table")
        << Typed{40, 12, 2.5, 1, 0, 1} << usual << MessageCode::BackscatterVoltageOutside;
    // A tube of 1 mm Al is far softer than the table's softest beam (2.5 mm Al) at its voltage.
    QTest::newRow("100 kV behind 1 mm Al in all, softer than the table")
        << Typed{100, 12, 1, 0, 0, 1} << usual << MessageCode::BackscatterHvlOutside;
    QTest::newRow("a beam refused")
        << Typed{80, 0, 2.5, 1, 0, 1} << usual << MessageCode::TargetAngle;
    QTest::newRow("a 40 cm field")
        << Typed{80, 12, 2.5, 1, 0, 1} << wide << MessageCode::BackscatterFieldOutside;
    QTest::newRow("no focus–skin distance")
        << Typed{80, 12, 2.5, 1, 0, 1} << touching << MessageCode::FocusSkinDistanceNotPositive;
}

void ExplorerTest::refusedEntranceSaysWhy() {
    QFETCH(Typed, typed);
    QFETCH(DoseSetting, setting);
    QFETCH(MessageCode, code);
    const BeamSnapshot beam = SnapshotBeam(table_, Conditions(typed));
    const EntranceDose core =
        EntranceAt(setting.Tube, beam, setting.Mas, setting.FocusSkinDistance, setting.Field);
    QVERIFY(core.Refusal);
    QCOMPARE(MessageCodeName(core.Refusal->Code), MessageCodeName(code));
    const QString japanese = EntranceText(beam, setting);
    QVERIFY2(japanese.endsWith(Ja(*core.Refusal)), qPrintable(japanese));
    QVERIFY2(!japanese.contains("mGy"), qPrintable(japanese));

    InstallExplorerTranslation(QLocale(QLocale::English));
    const QString english = EntranceText(beam, setting);
    QVERIFY2(
        english.endsWith(QString::fromStdString(WordMessage(*core.Refusal, Language::English))),
        qPrintable(english));
    QVERIFY2(!HasJapanese(english) && !english.contains("mGy"), qPrintable(english));
}

// The boxes of the output tab: the focus–skin distance and the field within the table's sides,
// each change shown at once in the ESAK line for the live beam; the dose line's distance is not
// the skin's.
void ExplorerTest::entranceBoxesChangeTheLine() {
    BeamExplorer explorer(table_);
    explorer.SetConditions(Conditions({80, 12, 2.5, 1, 0, 1}));
    auto* mas = Find<QDoubleSpinBox>(explorer, "DoseMas");
    auto* distance = Find<QDoubleSpinBox>(explorer, "DoseDistance");
    auto* skin = Find<QDoubleSpinBox>(explorer, "DoseFocusSkin");
    auto* field = Find<QDoubleSpinBox>(explorer, "DoseField");
    QCOMPARE(skin->value(), 100.0);
    QCOMPARE(field->value(), 25.0);
    QCOMPARE(field->minimum(), BackscatterSmallestField);
    QCOMPARE(field->maximum(), BackscatterLargestField);
    const auto line = [&explorer] { return Find<QLabel>(explorer, "EntranceLine")->text(); };
    const auto at = [&explorer](double mAs, double focusSkin, double side) {
        return EntranceText(explorer.Live(), {explorer.Tube(), mAs, 1, focusSkin, side});
    };
    QCOMPARE(line(), at(10, 100, 25));

    const QString before = line();
    mas->setValue(20);
    QCOMPARE(line(), at(20, 100, 25));
    skin->setValue(70);
    QCOMPARE(line(), at(20, 70, 25));
    field->setValue(10);
    QCOMPARE(line(), at(20, 70, 10));
    QVERIFY(line() != before);
    distance->setValue(180);
    QCOMPARE(line(), at(20, 70, 10));
    field->setValue(50);
    QCOMPARE(field->value(), BackscatterLargestField);
    QCOMPARE(line(), at(20, 70, BackscatterLargestField));

    explorer.SetConditions(Conditions({40, 12, 2.5, 1, 0, 1}));
    const EntranceDose refused = EntranceAt(explorer.Tube(), explorer.Live(), 20, 70, 35);
    QVERIFY(refused.Refusal);
    QVERIFY2(line().endsWith(Ja(*refused.Refusal)), qPrintable(line()));
}

// The reference level's line for an ESAK the core computes: the level as the source writes it,
// with the voltages it is set for when the examination's level depends on them, the ESAK over it
// to two significant figures as the core judges it, above or below; the same in English. The
// chest's level is chosen by the beam's voltage on either side of 100 kV.
void ExplorerTest::referenceTextIsTheCores_data() {
    QTest::addColumn<QString>("exam");
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<double>("mas");
    QTest::addColumn<QString>("level");  // mGy
    QTest::addColumn<QString>("japanese");
    QTest::addColumn<QString>("english");
    QTest::addColumn<bool>("above");
    const Typed chest90{90, 12, 2.5, 1, 0, 1};
    const Typed chest120{120, 12, 2.5, 1, 0.1, 1};
    const Typed lumbar{80, 12, 2.5, 1, 0, 3};
    QTest::newRow("chest PA at 90 kV, 1 mAs: below 0.4 mGy")
        << "chest-pa" << chest90 << 1.0 << "0.4"
        << "胸部正面（100 kV 未満）"
        << "Chest PA (below 100 kV)" << false;
    QTest::newRow("chest PA at 90 kV, 10 mAs: above 0.4 mGy")
        << "chest-pa" << chest90 << 10.0 << "0.4"
        << "胸部正面（100 kV 未満）"
        << "Chest PA (below 100 kV)" << true;
    QTest::newRow("chest PA at 120 kV, 1 mAs: below 0.3 mGy")
        << "chest-pa" << chest120 << 1.0 << "0.3"
        << "胸部正面（100 kV 以上）"
        << "Chest PA (100 kV and above)" << false;
    QTest::newRow("chest PA at 120 kV, 10 mAs: above 0.3 mGy")
        << "chest-pa" << chest120 << 10.0 << "0.3"
        << "胸部正面（100 kV 以上）"
        << "Chest PA (100 kV and above)" << true;
    QTest::newRow("screening chest at 120 kV, its only level")
        << "chest-screening" << chest120 << 5.0 << "0.2"
        << "検診胸部正面（100 kV 以上）"
        << "Chest PA, screening (100 kV and above)" << true;
    QTest::newRow("lumbar spine lateral, single-phase, 40 mAs: below 9 mGy")
        << "lumbar-lat" << lumbar << 40.0 << "9"
        << "腰椎側面"
        << "Lumbar spine lateral" << false;
    QTest::newRow("lumbar spine lateral, single-phase, 400 mAs: above 9 mGy")
        << "lumbar-lat" << lumbar << 400.0 << "9"
        << "腰椎側面"
        << "Lumbar spine lateral" << true;
    QTest::newRow("lumbar spine AP, a level with a decimal")
        << "lumbar-ap" << lumbar << 20.0 << "3.5"
        << "腰椎正面"
        << "Lumbar spine AP" << false;
    QTest::newRow("a child's chest, a tenth of the ESAK of a small one")
        << "child-chest" << Typed{70, 12, 2.5, 1, 0, 1} << 0.1 << "0.2"
        << "小児胸部（5 歳）"
        << "Child chest (5 years)" << false;
}

void ExplorerTest::referenceTextIsTheCores() {
    QFETCH(QString, exam);
    QFETCH(Typed, typed);
    QFETCH(double, mas);
    QFETCH(QString, level);
    QFETCH(QString, japanese);
    QFETCH(QString, english);
    QFETCH(bool, above);
    const BeamSnapshot beam = SnapshotBeam(table_, Conditions(typed));
    const DoseSetting setting{*TypicalTube(table_), mas, OneMetre, OneMetre, 25};
    const EntranceDose entrance =
        EntranceAt(setting.Tube, beam, mas, setting.FocusSkinDistance, setting.Field);
    QVERIFY(!entrance.Refusal);
    const ReferenceJudgement core =
        JudgeAgainstReferenceLevel(exam.toStdString(), typed.kv, entrance.EntranceSurfaceAirKerma);
    QVERIFY(!core.Refusal);
    QCOMPARE(core.Above, above);  // the row is the case it is named for

    const QString text = ReferenceText(beam, setting, Exam(exam));
    const QString ratio = NumbersIn(text).value(NumbersIn(text).size() - 1);
    QVERIFY2(ToFigures(ratio, core.Ratio, 2), qPrintable(text));
    QCOMPARE(text, QStringLiteral("診断参考レベル（2020）%1 %2 mGy：ESAK はその %3 倍（%4）")
                       .arg(japanese, level, ratio, above ? "上回る" : "下回る"));

    InstallExplorerTranslation(QLocale(QLocale::English));
    QCOMPARE(ReferenceText(beam, setting, Exam(exam)),
             QStringLiteral("Reference level (Japan 2020), %1: %2 mGy — the ESAK is %3 × it (%4)")
                 .arg(english, level, ratio, above ? "above" : "below"));
}

// No examination, or an ESAK refused (its own line says why): no line. An examination with no
// level at the beam's voltage: the core's message, in the explorer's language.
void ExplorerTest::referenceTextSaysWhyOrNothing() {
    const DoseSetting setting{*TypicalTube(table_)};
    const BeamSnapshot soft = SnapshotBeam(table_, Conditions({80, 12, 2.5, 1, 0, 1}));
    QCOMPARE(ReferenceText(soft, setting, nullptr), QString());
    const BeamSnapshot unreached = SnapshotBeam(table_, Conditions({40, 12, 2.5, 1, 0, 1}));
    QVERIFY(EntranceAt(setting.Tube, unreached, setting.Mas, OneMetre, 25).Refusal);
    QCOMPARE(ReferenceText(unreached, setting, Exam("lumbar-ap")), QString());

    const ReferenceJudgement core = JudgeAgainstReferenceLevel("chest-screening", 80, 1e-4);
    QVERIFY(core.Refusal);
    QCOMPARE(MessageCodeName(core.Refusal->Code), "ReferenceLevelVoltageOutside");
    const QString japanese = ReferenceText(soft, setting, Exam("chest-screening"));
    QCOMPARE(japanese, "診断参考レベル（2020）検診胸部正面：" + Ja(*core.Refusal));
    QVERIFY2(japanese.contains("80.0 kV") && !japanese.contains("mGy"), qPrintable(japanese));

    InstallExplorerTranslation(QLocale(QLocale::English));
    QCOMPARE(ReferenceText(soft, setting, Exam("chest-screening")),
             "Reference level (Japan 2020), Chest PA, screening: " +
                 QString::fromStdString(WordMessage(*core.Refusal, Language::English)));
    QCOMPARE(ReferenceText(soft, setting, nullptr), QString());
}

// The examination's box on the output tab: none at first, so the tab is as it was; then every
// examination by its name in the explorer's language, the line under the ESAK following the
// choice, the boxes and the beam's voltage, and gone when the ESAK is refused or none is chosen.
void ExplorerTest::examinationChoiceChangesTheLine() {
    BeamExplorer explorer(table_);
    explorer.SetConditions(Conditions({90, 12, 2.5, 1, 0, 1}));
    auto* exams = Find<QComboBox>(explorer, "ReferenceExam");
    auto* line = Find<QLabel>(explorer, "ReferenceLine");
    const auto expected = [&explorer](const char* exam, double mAs) {
        return ReferenceText(explorer.Live(), {explorer.Tube(), mAs, OneMetre, OneMetre, 25},
                             Exam(exam));
    };
    QCOMPARE(exams->currentIndex(), 0);
    QCOMPARE(exams->currentText(), "なし");
    QCOMPARE(exams->count(), int(ReferenceExams().size()) + 1);
    QCOMPARE(exams->itemText(1), "胸部正面");
    QCOMPARE(exams->itemText(exams->count() - 1), "小児胸部（5 歳）");
    QVERIFY(line->text().isEmpty() && line->isHidden());

    exams->setCurrentIndex(exams->findText("腰椎正面"));
    QVERIFY(!line->isHidden());
    QCOMPARE(line->text(), expected("lumbar-ap", 10));
    Find<QDoubleSpinBox>(explorer, "DoseMas")->setValue(40);
    QCOMPARE(line->text(), expected("lumbar-ap", 40));
    QVERIFY(line->text().contains("3.5 mGy"));

    // The chest's level follows the tube voltage across 100 kV.
    exams->setCurrentIndex(1);
    QVERIFY2(line->text().contains("0.4 mGy"), qPrintable(line->text()));
    explorer.SetConditions(Conditions({110, 12, 2.5, 1, 0, 1}));
    QVERIFY2(line->text().contains("0.3 mGy"), qPrintable(line->text()));
    QCOMPARE(line->text(), expected("chest-pa", 40));

    explorer.SetConditions(Conditions({40, 12, 2.5, 1, 0, 1}));  // no ESAK
    QVERIFY(line->text().isEmpty() && line->isHidden());
    explorer.SetConditions(Conditions({80, 12, 2.5, 1, 0, 1}));
    exams->setCurrentIndex(exams->findText("検診胸部正面"));
    QVERIFY2(line->text().endsWith(Ja({MessageCode::ReferenceLevelVoltageOutside, {80}})),
             qPrintable(line->text()));
    exams->setCurrentIndex(0);
    QVERIFY(line->text().isEmpty() && line->isHidden());

    InstallExplorerTranslation(QLocale(QLocale::English));
    BeamExplorer english(table_);
    auto* englishExams = Find<QComboBox>(english, "ReferenceExam");
    QCOMPARE(englishExams->itemText(0), "None");
    QCOMPARE(englishExams->itemText(1), "Chest PA");
    englishExams->setCurrentIndex(englishExams->findText("Lumbar spine lateral"));
    QVERIFY2(Find<QLabel>(english, "ReferenceLine")
                 ->text()
                 .startsWith("Reference level (Japan 2020), Lumbar spine lateral: 9 mGy"),
             qPrintable(Find<QLabel>(english, "ReferenceLine")->text()));
}

// At the explorer's own size the output tab shows every line whole in both languages, with a
// beam's numbers or a refusal, and each examination's line: the tab has no scroll bar, and a line
// squeezed is a line cut.
void ExplorerTest::dosePanelShowsEveryLineWhole() {
    for (const QLocale& locale : {QLocale(QLocale::Japanese), QLocale(QLocale::English)}) {
        InstallExplorerTranslation(locale);
        BeamExplorer explorer(table_);
        explorer.resize(explorer.sizeHint());
        explorer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&explorer));
        QCOMPARE(explorer.size(), explorer.sizeHint());
        auto* panel = Find<QWidget>(explorer, "DosePanel");
        Find<QTabWidget>(explorer, "LowerLeftTabs")->setCurrentWidget(panel);
        auto* exams = Find<QComboBox>(explorer, "ReferenceExam");
        // The typical tube, then one calibrated by a reading, whose line is the longer.
        for (const bool calibrated : {false, true}) {
            if (calibrated) {
                Fit(explorer, {80, 3, "2.9", "4.1", "35", true, "10", "100"});
                Find<QDialog>(explorer, "MeasurementDialog")->hide();
                QVERIFY(explorer.Tube().Reading);
            }
            // 80 kV, where the screening chest has no level; 120 kV, where the chest's other
            // level holds; and a beam the backscatter table does not reach.
            for (const Typed& typed : {Typed{80, 12, 2.5, 1, 0, 1}, Typed{120, 12, 2.5, 1, 0, 1},
                                       Typed{100, 12, 1, 0, 0, 1}}) {
                explorer.SetConditions(Conditions(typed));
                for (int exam = 0; exam < exams->count(); ++exam) {
                    exams->setCurrentIndex(exam);
                    QCoreApplication::processEvents();
                    const QString where =
                        locale.name() + QStringLiteral(" %1 kV %2%3: ")
                                            .arg(typed.kv)
                                            .arg(exams->currentText(),
                                                 calibrated ? QStringLiteral(", calibrated") : "");
                    for (QWidget* child :
                         panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                        if (child->isHidden()) continue;
                        const QString what =
                            where + child->objectName() + ' ' + child->metaObject()->className();
                        QVERIFY2(panel->rect().contains(child->geometry()), qPrintable(what));
                        const auto* label = qobject_cast<QLabel*>(child);
                        const int needed = label && label->wordWrap()
                                               ? label->heightForWidth(label->width())
                                               : child->minimumSizeHint().height();
                        QVERIFY2(child->height() >= needed, qPrintable(what));
                    }
                    QCOMPARE(explorer.size(), explorer.sizeHint());
                }
            }
        }
    }
}

#include "ExplorerTest.moc"
