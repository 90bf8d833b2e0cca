// The beam explorer beside the teaching windows: where it opens from and with which beam, that it
// leaves their state alone, and how it ends.

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include "charts/ChartSurface.h"
#include "screens/explorer/BeamExplorer.h"
#include "screens/windows/BeamQualityWindow.h"
#include "screens/windows/SpectrumStep.h"
#include "tests/screens/ScreenTestBase.h"
#include "tests/screens/WindowControls.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

const QString kOpenExplorer = QStringLiteral("エクスプローラで開く…");

QAction* ExplorerItem(ChartSurface& chart) {
    for (QAction* action : chart.actions())
        if (action->text() == kOpenExplorer) return action;
    return nullptr;
}

BeamExplorer* OpenExplorer() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* explorer = qobject_cast<BeamExplorer*>(widget); explorer && explorer->isVisible())
            return explorer;
    return nullptr;
}

}  // namespace

class ExplorerFlowTest : public ScreenTestBase {
    Q_OBJECT

  private slots:
    void init();
    void everySpectrumChartOffersIt();
    void opensWithTheBeamComputedLast_data();
    void opensWithTheBeamComputedLast();
    void leavesTheTeachingStateAsItWas();
    void outlivesTheTeachingWindowsAndGoesWithTheProgram();
    void aloneItEndsTheProgramWhenClosed();

  private:
    // The spectrum computed at 80 kV, single-phase, 1.5 mm Al on the spectrum window.
    SpectrumStep& ComputeSpectrum();
};

void ExplorerFlowTest::init() {
    ScreenTestBase::init();
    QVERIFY(flow_->LoadCoefficients(Language::Japanese));  // as the flow's start reads it
}

SpectrumStep& ExplorerFlowTest::ComputeSpectrum() {
    SpectrumStep& window = flow_->Show<SpectrumStep>();
    TypeInto(Box(&window, "Text1"), "80");
    TypeInto(Box(&window, "Text3"), "1.5");
    Choose(&window, "Option9");
    Press(&window, "Command1");
    return window;
}

void ExplorerFlowTest::everySpectrumChartOffersIt() {
    for (const QString& name : AllWindowNames()) {
        const TableWindow& window = LoadByName(*flow_, name);
        for (ChartSurface* chart : window.findChildren<ChartSurface*>())
            QVERIFY2(ExplorerItem(*chart), qPrintable(name + " " + chart->objectName()));
    }
}

void ExplorerFlowTest::opensWithTheBeamComputedLast_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("the spectrum chart") << "chart";
    QTest::newRow("the beam quality window") << "beam quality";
}

void ExplorerFlowTest::opensWithTheBeamComputedLast() {
    QFETCH(QString, from);
    SpectrumStep& window = ComputeSpectrum();
    if (from == "chart") {
        ExplorerItem(Chart(&window, "Picture3"))->trigger();
    } else {
        BeamQualityWindow& quality = flow_->ShowBeamQuality();
        Press(&quality, "OpenExplorer");
    }
    BeamExplorer* explorer = OpenExplorer();
    QVERIFY(explorer);
    const BeamConditions& live = explorer->Live().Computed;
    QCOMPARE(live.Conditions.TubeVoltage, 80.0);
    QCOMPARE(live.Conditions.AddedAluminium, 1.5);
    QCOMPARE(live.Rectification, Waveform::SinglePhaseFullWave);
    QVERIFY2(explorer->Live().State.Fluence == flow_->State().Fluence, "the same spectrum");
}

// Whatever the student does in the explorer, the teaching windows' quantities stay bit for bit.
void ExplorerFlowTest::leavesTheTeachingStateAsItWas() {
    SpectrumStep& window = ComputeSpectrum();
    Press(&window, "Command5");
    const QuantityState before = flow_->State();
    BeamExplorer& explorer = flow_->ShowExplorer();
    explorer.SetConditions({.Conditions = {.TubeVoltage = 120, .AddedCopper = 0.2},
                            .Rectification = Waveform::ConstantPotential});
    explorer.PinLive();
    explorer.SetConditions({.Conditions = {.TubeVoltage = 45}});
    explorer.UpdateNow();
    QVERIFY(flow_->State() == before);
    QCOMPARE(flow_->State().Coefficients, explorer.Live().State.Coefficients);
}

// It stays while windows of the steps are closed, and goes, without ending anything, with the
// program.
void ExplorerFlowTest::outlivesTheTeachingWindowsAndGoesWithTheProgram() {
    SpectrumStep& window = ComputeSpectrum();
    const QPointer<BeamExplorer> explorer = &flow_->ShowExplorer();
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!flow_->Window("Form2"));
    QVERIFY(explorer && explorer->isVisible());
    explorer->SetConditions({.Conditions = {.TubeVoltage = 60}});
    QCOMPARE(explorer->Live().Computed.Conditions.TubeVoltage, 60.0);
    flow_.reset();
    QVERIFY(!explorer);
    QCOMPARE(end_.count, 0);
}

void ExplorerFlowTest::aloneItEndsTheProgramWhenClosed() {
    flow_->StartExplorer();
    BeamExplorer* explorer = OpenExplorer();
    QVERIFY(explorer);
    QVERIFY(!flow_->Window("Form14"));
    QCOMPARE(explorer->Live().Computed.Conditions.TubeVoltage, 100.0);
    QCOMPARE(end_.count, 0);
    explorer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(end_.count, 1);
    QCOMPARE(end_.status, 0);
}

QTEST_MAIN(ExplorerFlowTest)
#include "ExplorerFlowTest.moc"
