// The explorer's attenuation curve: the curves drawn are the core's for the live beam and the
// pins, computed once the tab is shown; readings typed in its table give the HVL1 and the added
// aluminium the calculator gives for that HVL1; readings that give none say why; and the panel
// speaks English without a Japanese letter.

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QProcess>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "charts/PaletteColour.h"
#include "core/Coefficients.h"
#include "core/MessageCatalogue.h"
#include "screens/explorer/AttenuationPanel.h"
#include "screens/explorer/BeamExplorer.h"
#include "screens/explorer/ExplorerTranslation.h"

using namespace kivora;

namespace {

BeamConditions Beam(double kV, double aluminium, Waveform waveform) {
    BeamConditions beam;
    beam.Conditions.TubeVoltage = kV;
    beam.Conditions.AddedAluminium = aluminium;
    beam.Rectification = waveform;
    return beam;
}

QString Exact(double value) { return QString::number(value, 'g', 17); }

AttenuationPanel& Panel(const BeamExplorer& explorer) {
    auto* panel = explorer.findChild<AttenuationPanel*>("AttenuationPanel");
    if (!panel) qFatal("no attenuation panel");
    return *panel;
}

// Shows the explorer with the attenuation tab chosen, as a student opens it.
void OpenTab(BeamExplorer& explorer) {
    explorer.show();
    explorer.findChild<QTabWidget*>("LowerLeftTabs")->setCurrentWidget(&Panel(explorer));
}

QLabel& Result(const BeamExplorer& explorer) {
    return *explorer.findChild<QLabel*>("TransmissionResult");
}

// Types the rows into the readings table, as the student does, after clearing it.
void Type(BeamExplorer& explorer, const std::vector<std::pair<QString, QString>>& rows) {
    AttenuationPanel& panel = Panel(explorer);
    for (int row = 0; row < AttenuationPanel::kReadingRows; ++row) panel.SetReading(row, {}, {});
    for (int row = 0; row < int(rows.size()); ++row)
        panel.SetReading(row, rows[row].first, rows[row].second);
}

template <typename Series>
Series* SeriesNamed(const BeamExplorer& explorer, const QString& name) {
    const QChart* chart = explorer.findChild<QChartView*>("AttenuationChart")->chart();
    for (QAbstractSeries* series : chart->series())
        if (auto* found = qobject_cast<Series*>(series); found && found->name() == name)
            return found;
    return nullptr;
}

bool HasJapanese(const QString& text) {
    return text.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{9FFF}]")));
}

}  // namespace

class AttenuationTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();
    void curvesAreTheCoresOnceTheTabIsShown();
    void readingsGiveTheCalculatorsMatch();
    void readingsThatGiveNoHvl1SayWhy_data();
    void readingsThatGiveNoHvl1SayWhy();
    void theMatchFollowsTheLiveTube();
    void englishHasNoJapanese();
    void closingWhileAReadingIsTypedReachesNoDestroyedPanel();

  private:
    std::shared_ptr<const CoefficientTable> table_;
    QTemporaryDir settings_;
};

void AttenuationTest::initTestCase() {
    const CoefficientLoad load = LoadCoefficients();
    QVERIFY(load.Table);
    table_ = load.Table;
    // The explorer keeps a tube's calibration in the settings: the tests' own, never the user's.
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    QSettings().clear();
}

void AttenuationTest::cleanup() { InstallExplorerTranslation(QLocale(QLocale::Japanese)); }

// Hidden, the panel computes nothing; shown, it draws the core's curve of every beam on a
// logarithmic axis, each marked at the half and the quarter, and follows the live beam.
void AttenuationTest::curvesAreTheCoresOnceTheTabIsShown() {
    BeamExplorer explorer(table_);
    explorer.SetConditions(Beam(60, 0, Waveform::SinglePhaseFullWave));
    explorer.PinLive();
    explorer.SetConditions(Beam(120, 2, Waveform::ConstantPotential));
    QVERIFY(Panel(explorer).Curves().empty());
    OpenTab(explorer);
    QCOMPARE(int(Panel(explorer).Curves().size()), 2);

    const QChart* chart = explorer.findChild<QChartView*>("AttenuationChart")->chart();
    QCOMPARE(chart->axes(Qt::Vertical).size(), 1);
    QCOMPARE(chart->axes(Qt::Vertical).front()->type(), QAbstractAxis::AxisTypeLogValue);
    const auto* axis = static_cast<QLogValueAxis*>(chart->axes(Qt::Vertical).front());
    QCOMPARE(axis->max(), 1.0);

    const std::pair<QString, const BeamSnapshot*> beams[] = {{"ライブ", &explorer.Live()},
                                                             {"固定1", &explorer.Pinned(0)}};
    for (const auto& [name, beam] : beams) {
        const AttenuationCurve curve = AttenuationOf(*beam);
        const QLineSeries* line = SeriesNamed<QLineSeries>(explorer, name);
        QVERIFY2(line, qPrintable(name));
        QCOMPARE(line->count(), int(curve.Points.size()));
        for (int k = 0; k < line->count(); k += 25) {
            QCOMPARE(line->at(k).x(), curve.Points[k].Aluminium);
            QCOMPARE(line->at(k).y(), curve.Points[k].Transmission);
        }
        // The lowest point of the curve lies on the axis or is cut off only below 1e-5.
        QVERIFY(axis->min() <= std::max(curve.Points.back().Transmission, 1e-5));
    }
    // Each beam's half and quarter, on its curve, in its colour.
    int marked = 0;
    for (QAbstractSeries* series : chart->series()) {
        auto* markers = qobject_cast<QScatterSeries*>(series);
        if (!markers || markers->count() != 2) continue;
        for (const auto& [name, beam] : beams) {
            if (markers->at(0).x() != beam->Quality.HVL1) continue;
            ++marked;
            QVERIFY(std::abs(markers->at(0).y() - 0.5) < 1e-3);
            QCOMPARE(markers->at(1).x(), beam->Quality.HVL1 + beam->Quality.HVL2);
            QVERIFY(std::abs(markers->at(1).y() - 0.25) < 1e-3);
        }
    }
    QCOMPARE(marked, 2);

    // A new live beam is drawn at once while the tab is shown.
    explorer.SetConditions(Beam(50, 0, Waveform::ConstantPotential));
    QCOMPARE(Panel(explorer).Curves().front().HVL1, explorer.Live().Quality.HVL1);
    const AttenuationCurve live = AttenuationOf(explorer.Live());
    QCOMPARE(SeriesNamed<QLineSeries>(explorer, "ライブ")->at(10).y(),
             live.Points[10].Transmission);
}

// Readings typed off the model's curve of a filtered beam, in a dosimeter's unit: drawn as
// points, their HVL1 and the added aluminium shown as the calculator's --match-hvl1 finds it.
void AttenuationTest::readingsGiveTheCalculatorsMatch() {
    BeamExplorer explorer(table_);
    explorer.SetConditions(Beam(70, 0, Waveform::SinglePhaseFullWave));
    OpenTab(explorer);
    const BeamSnapshot measured = SnapshotBeam(table_, Beam(70, 3, Waveform::SinglePhaseFullWave));
    std::vector<std::pair<QString, QString>> rows;
    for (const double t : {0.0, 1.0, 2.0, 3.0, 4.0, 6.0})
        rows.push_back({QString::number(t), Exact(12.5 * Transmission(measured, t))});
    rows.insert(rows.begin() + 3, {QStringLiteral(" "), QString()});  // a row left blank
    Type(explorer, rows);

    const ReadingsEvaluation& evaluation = Panel(explorer).Evaluation();
    QVERIFY(!evaluation.Rejection);
    QCOMPARE(evaluation.Match.Reach, HvlReach::Matched);
    QVERIFY(std::abs(evaluation.HVL1 - measured.Quality.HVL1) < 0.02);
    QVERIFY(std::abs(evaluation.Match.Aluminium - 3) < 0.2);

    const QScatterSeries* points = SeriesNamed<QScatterSeries>(explorer, "測定値");
    QVERIFY(points);
    QCOMPARE(points->count(), 6);
    QCOMPARE(points->at(0), QPointF(0, 1));
    QCOMPARE(points->at(5).x(), 6.0);
    QVERIFY(std::abs(points->at(5).y() - Transmission(measured, 6)) < 1e-12);
    const QScatterSeries* half = SeriesNamed<QScatterSeries>(explorer, "測定値の第1半価層");
    QVERIFY(half);
    QCOMPARE(half->count(), 1);
    QCOMPARE(half->at(0), QPointF(evaluation.HVL1, 0.5));

    QProcess calc;
    calc.start(KIVORA_CALC,
               {"--kv", "70", "--waveform", "3", "--angle", "12", "--inherent", "2.5",
                "--match-hvl1", Exact(evaluation.HVL1), "--coefficients", "Mus2018.dat"});
    QVERIFY(calc.waitForFinished(60000));
    QCOMPARE(calc.exitCode(), 0);
    const QJsonObject beam =
        QJsonDocument::fromJson(calc.readAllStandardOutput()).object()["beam"].toObject();
    const double aluminium = beam["MatchedAluminium"].toDouble();
    QCOMPARE(evaluation.Match.Aluminium, aluminium);
    const QString shown = Result(explorer).text();
    QVERIFY2(shown.contains(QString::number(evaluation.HVL1, 'f', 3) + " mm Al"),
             qPrintable(shown));
    QVERIFY2(shown.contains(QString::number(aluminium, 'f', 3) + " mm"), qPrintable(shown));
    QVERIFY(Result(explorer).palette().color(QPalette::WindowText) !=
            PaletteRgb(PaletteColour::Red));
}

void AttenuationTest::readingsThatGiveNoHvl1SayWhy_data() {
    QTest::addColumn<QStringList>("typed");  // aluminium, reading, aluminium, reading …
    QTest::addColumn<QString>("message");
    QTest::newRow("no open reading") << QStringList{"1", "5", "2", "3"}
                                     << "Al 0 mm の測定値を入力して下さい（透過率の基準です）";
    QTest::newRow("not a number") << QStringList{"0", "5", "1", "abc"}
                                  << "2 行目の Al 厚さと測定値に数値を入力して下さい";
    QTest::newRow("rising") << QStringList{"0", "5", "2", "3", "1", "2"}
                            << "2 行目の測定値が、Al の薄い 3 行目より大きくなっています";
    QTest::newRow("never half")
        << QStringList{"0", "5", "1", "4"}
        << "測定値が Al 0 mm の半分まで下がっていないため、第1半価層を求められません（最小の透過率 "
           "0.800）";
    // An HVL1 the readings give, but no added aluminium reaches: shown with why.
    QTest::newRow("beyond 20 mm")
        << QStringList{"0", "2", "30", "1"}
        << "測定値の第1半価層: 30.000 mm Al\n第1半価層が %1 mm Al を超えています（Al 20 mm の値）";
}

void AttenuationTest::readingsThatGiveNoHvl1SayWhy() {
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    BeamExplorer explorer(table_);
    OpenTab(explorer);
    std::vector<std::pair<QString, QString>> rows;
    for (int k = 0; k + 1 < typed.size(); k += 2) rows.push_back({typed[k], typed[k + 1]});
    Type(explorer, rows);
    const HvlMatch& match = Panel(explorer).Evaluation().Match;
    if (message.contains("%1")) message = message.arg(match.HardestHVL1, 0, 'f', 3);
    QCOMPARE(Result(explorer).text(), message);
    QCOMPARE(Result(explorer).palette().color(QPalette::WindowText),
             PaletteRgb(PaletteColour::Red));
    // The live beam stays as it was.
    QCOMPARE(explorer.Live().Computed.Conditions.AddedAluminium, 0.0);
}

// The aluminium the readings need is that on the live beam's tube: another tube voltage, another
// aluminium, as soon as the beam changes.
void AttenuationTest::theMatchFollowsTheLiveTube() {
    BeamExplorer explorer(table_);
    explorer.SetConditions(Beam(70, 0, Waveform::ConstantPotential));
    OpenTab(explorer);
    Type(explorer, {{"0", "10"}, {"2", "7"}, {"4", "5.1"}, {"6", "3.8"}});
    QCOMPARE(Panel(explorer).Evaluation().Match.Reach, HvlReach::Matched);
    const double at70 = Panel(explorer).Evaluation().Match.Aluminium;
    explorer.SetConditions(Beam(100, 1, Waveform::ConstantPotential));
    const ReadingsEvaluation& evaluation = Panel(explorer).Evaluation();
    QCOMPARE(evaluation.Match.Reach, HvlReach::Matched);
    QCOMPARE(evaluation.Match.Beam.Computed.Conditions.TubeVoltage, 100.0);
    QCOMPARE(evaluation.Match.Aluminium,
             MatchHvl1(table_, explorer.Live().Computed, evaluation.HVL1).Aluminium);
    QVERIFY(evaluation.Match.Aluminium < at70);
    // A live beam refused leaves no tube to match on: the readings' HVL1 with the refusal.
    BeamConditions refused = Beam(100, 1, Waveform::ConstantPotential);
    refused.Conditions.TargetAngle = 0;
    explorer.SetConditions(refused);
    QVERIFY(explorer.Live().Rejection);
    QVERIFY(Panel(explorer).Curves().front().Points.empty());
    QCOMPARE(
        Result(explorer).text(),
        QString("測定値の第1半価層: %1 mm Al\n").arg(evaluation.HVL1, 0, 'f', 3) +
            QString::fromStdString(WordMessage(*explorer.Live().Rejection, Language::Japanese)));
    explorer.SetConditions(Beam(100, 1, Waveform::ConstantPotential));
    QVERIFY2(Result(explorer).text().contains(QString::number(evaluation.Match.Aluminium, 'f', 3)),
             qPrintable(Result(explorer).text()));
}

void AttenuationTest::englishHasNoJapanese() {
    InstallExplorerTranslation(QLocale(QLocale::English));
    BeamExplorer explorer(table_);
    OpenTab(explorer);
    auto* tabs = explorer.findChild<QTabWidget*>("LowerLeftTabs");
    QCOMPARE(tabs->tabText(tabs->indexOf(&Panel(explorer))), "Attenuation");
    QVERIFY2(!HasJapanese(Result(explorer).text()), qPrintable(Result(explorer).text()));
    const QChart* chart = explorer.findChild<QChartView*>("AttenuationChart")->chart();
    for (const QAbstractAxis* axis : chart->axes())
        QVERIFY2(!HasJapanese(axis->titleText()), qPrintable(axis->titleText()));
    for (const QAbstractSeries* series : chart->series())
        QVERIFY2(!HasJapanese(series->name()), qPrintable(series->name()));
    const auto* readings = explorer.findChild<QTableWidget*>("TransmissionReadings");
    for (int column = 0; column < 2; ++column)
        QVERIFY(!HasJapanese(readings->horizontalHeaderItem(column)->text()));
    QVERIFY(!HasJapanese(readings->toolTip()));
    Type(explorer, {{"0", "10"}, {"3", "4"}});
    QVERIFY2(Result(explorer).text().startsWith("HVL1 of the readings: "),
             qPrintable(Result(explorer).text()));
    QVERIFY(!HasJapanese(Result(explorer).text()));
    Type(explorer, {{"1", "10"}});
    QCOMPARE(Result(explorer).text(),
             "Enter the reading with 0 mm Al: the others are taken relative to it");
}

// A reading typed and not yet committed is committed as its editor goes with the window: that
// change must not reach the panel, destroyed by then (the sanitized build reports a call into it).
void AttenuationTest::closingWhileAReadingIsTypedReachesNoDestroyedPanel() {
    auto* explorer = new BeamExplorer(table_);
    OpenTab(*explorer);
    QApplication::setActiveWindow(explorer);
    QVERIFY(QTest::qWaitForWindowExposed(explorer));
    Type(*explorer, {{"0", "10"}});
    auto* readings = explorer->findChild<QTableWidget*>("TransmissionReadings");
    readings->setCurrentCell(1, 0);
    readings->editItem(readings->item(1, 0));
    QTRY_VERIFY(readings->focusWidget() && readings->focusWidget() != readings);
    QTest::keyClicks(readings->focusWidget(), "2");
    delete explorer;
}

QTEST_MAIN(AttenuationTest)
#include "AttenuationTest.moc"
