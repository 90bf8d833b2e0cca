// Saves a picture of windows as OUTDIR/<window's role>.png (SpectrumStep.png). Run it under a
// real X server (Xvfb) for the pictures in docs/:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/tools/window_shots --walk docs/screenshots
//   xvfb-run -a ... build/tools/window_shots OUTDIR BasicDataNote KermaUnitsNote
//   xvfb-run -a ... build/tools/window_shots --explorer OUTDIR
// Windows are named by role or by their object names (Form3).
// With window names, each is shown fresh, as its first showing leaves it (every window when none
// is named). With --walk, the program is walked from the title window to the summary with the
// default conditions, pressing each window's buttons in order, and each window is taken once its
// step's work is done. Run from the build directory, where Mus2018.dat is.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

#include "charts/BarFill.h"
#include "charts/ChartSeams.h"
#include "screens/explorer/BeamExplorer.h"
#include "screens/flow/ScreenFlow.h"
#include "screens/flow/WindowCatalogue.h"
#include "screens/kit/FontStandIns.h"
#include "screens/kit/ScreenFit.h"
#include "screens/kit/TableWindow.h"

namespace {

// The pictures show the bar fills complete.
void FinishFills() {
    while (kivora::FillsRunning() > 0) QCoreApplication::processEvents();
}

bool Save(kivora::TableWindow& window, const QDir& out) {
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    QTest::qWait(200);
    return window.grab().save(out.filePath(kivora::WindowRole(window.objectName()) + ".png"));
}

struct WalkStep {
    const char* window;
    std::initializer_list<const char*> work;  // buttons pressed before the picture
    const char* leave;                        // the button that moves on
};

const WalkStep kWalk[] = {
    {"Form14", {}, "Command1"},
    {"Form1", {}, "Command1"},
    {"Form9", {}, "Command1"},
    {"Form2", {"Command1", "Command5"}, "Command4"},
    {"Form12", {"Command2", "Command6"}, "Command4"},
    {"Form10", {}, "Command1"},
    {"Form5", {"Command1", "Command3"}, "Command4"},
    {"Form4", {"Command5", "Command2"}, "Command1"},
    {"Form11", {}, "Command1"},
    {"Form7", {"Command1", "Command3"}, "Command4"},
    {"Form8", {}, nullptr},
};

bool Walk(kivora::ScreenFlow& flow, const QDir& out) {
    flow.Start();
    for (const WalkStep& step : kWalk) {
        const QPointer<kivora::TableWindow> window = flow.Window(QString::fromUtf8(step.window));
        if (!window || !window->isVisible()) {
            std::fprintf(stderr, "%s is not on the screen\n", step.window);
            return false;
        }
        for (const char* button : step.work) {
            window->Find<QAbstractButton>(button)->click();
            FinishFills();
        }
        if (!Save(*window, out)) return false;
        if (step.leave) window->Find<QAbstractButton>(step.leave)->click();
    }
    return true;
}

// The beam explorer as README.md shows it: 70 kV and 120 kV behind 3 mm Al pinned, 90 kV behind
// 1.5 mm Al and 0.1 mm Cu live.
bool ShootExplorer(kivora::ScreenFlow& flow, const QDir& out) {
    flow.StartExplorer();
    kivora::BeamExplorer& explorer = flow.ShowExplorer();
    const auto beam = [](double kv, double aluminium, double copper) {
        kivora::BeamConditions conditions;
        conditions.Conditions.TubeVoltage = kv;
        conditions.Conditions.TargetAngle = 12;
        conditions.Conditions.InherentFiltration = 2.5;
        conditions.Conditions.AddedAluminium = aluminium;
        conditions.Conditions.AddedCopper = copper;
        conditions.Rectification = kivora::Waveform::ConstantPotential;
        return conditions;
    };
    explorer.SetConditions(beam(70, 0, 0));
    explorer.PinLive();
    explorer.SetConditions(beam(120, 3, 0));
    explorer.PinLive();
    explorer.SetConditions(beam(90, 1.5, 0.1));
    if (!QTest::qWaitForWindowExposed(&explorer)) return false;
    QTest::qWait(200);
    return explorer.grab().save(out.filePath(QStringLiteral("BeamExplorer.png")));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivora-3"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Laid out for the screen as the program lays itself out: at scale 1 on a large one.
    kivora::FitWindowsToScreen();
    kivora::InstallFontStandIns();
    QStringList args = QApplication::arguments().mid(1);
    const bool walk = !args.isEmpty() && args.first() == QStringLiteral("--walk");
    if (walk) args.removeFirst();
    const bool explorer = !args.isEmpty() && args.first() == QStringLiteral("--explorer");
    if (explorer) args.removeFirst();
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: window_shots [--walk | --explorer] OUTDIR [WINDOW ...]\n");
        return 2;
    }
    const QDir out(args.takeFirst());
    if (!QDir().mkpath(out.path())) return 1;

    // Nothing here may stop the walk: the bars fill at pace 0, and a warning is only printed.
    kivora::SetBarPace({std::chrono::milliseconds(0), {}});
    kivora::ScreenFlow flow([](int) { std::_Exit(1); },
                            [](QWidget*, const QString& text) {
                                std::fprintf(stderr, "warning: %s\n", qPrintable(text));
                            });
    if (walk) return Walk(flow, out) ? 0 : 1;
    if (explorer) return ShootExplorer(flow, out) ? 0 : 1;

    if (args.isEmpty()) args = kivora::AllWindowNames();
    for (const QString& asked : args) {
        const std::optional<QString> name = kivora::WindowNamed(asked);
        if (!name) {
            std::fprintf(stderr, "no window %s\n", qPrintable(asked));
            return 2;
        }
        kivora::TableWindow& window = kivora::LoadWindowNamed(flow, *name);
        window.show();
        if (!Save(window, out)) return 1;
        window.hide();
    }
    return 0;
}
