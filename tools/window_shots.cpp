// Saves a picture of windows as OUTDIR/<window's role>.png (SpectrumStep.png). Run it under a
// real X server (Xvfb) for the pictures in docs/:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/tools/window_shots --walk docs/screenshots
//   xvfb-run -a ... build/tools/window_shots OUTDIR BasicDataNote KermaUnitsNote
//   xvfb-run -a ... build/tools/window_shots --explorer OUTDIR
// The explorer's pictures are BeamExplorer.png and BeamExplorer-RQR, -RQR-table, -measurement
// and -en.png; those with a dialog open are taken from the screen, so they need a real X server.
// Windows are named by role or by their object names (Form3).
// With window names, each is shown fresh, as its first showing leaves it (every window when none
// is named). With --walk, the program is walked from the title window to the summary with the
// default conditions, pressing each window's buttons in order, and each window is taken once its
// step's work is done. Run from the build directory, where Mus2018.dat is.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "charts/BarFill.h"
#include "charts/ChartSeams.h"
#include "core/MeasuredBeam.h"
#include "screens/explorer/BeamExplorer.h"
#include "screens/explorer/ExplorerTranslation.h"
#include "screens/explorer/QualityTableDialog.h"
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

kivora::BeamConditions Beam(double kv, double aluminium, double copper,
                            kivora::Waveform waveform = kivora::Waveform::ConstantPotential) {
    kivora::BeamConditions beam;
    beam.Conditions.TubeVoltage = kv;
    beam.Conditions.TargetAngle = 12;
    beam.Conditions.InherentFiltration = 2.5;
    beam.Conditions.AddedAluminium = aluminium;
    beam.Conditions.AddedCopper = copper;
    beam.Rectification = waveform;
    return beam;
}

void UnpinAll(kivora::BeamExplorer& explorer) {
    while (explorer.PinCount() > 0) explorer.Unpin(0);
}

// 70 kV and 120 kV behind 3 mm Al pinned, 90 kV behind 1.5 mm Al and 0.1 mm Cu live.
void ShowPinnedBeams(kivora::BeamExplorer& explorer) {
    UnpinAll(explorer);
    explorer.SetConditions(Beam(70, 0, 0));
    explorer.PinLive();
    explorer.SetConditions(Beam(120, 3, 0));
    explorer.PinLive();
    explorer.SetConditions(Beam(90, 1.5, 0.1));
}

// The standard quality RQR7 live beside RQR3, RQR5 and RQR9 pinned.
void ShowStandardQualities(kivora::BeamExplorer& explorer) {
    UnpinAll(explorer);
    explorer.SetConditions(Beam(90, 0, 0));
    for (const int number : {3, 5, 9}) {
        explorer.ChooseQuality(number);
        explorer.PinLive();
    }
    explorer.ChooseQuality(7);
}

// A measurement typed into its form and fitted, as a student does: 80 kV single-phase full-wave,
// HVL1 2.9 and HVL2 4.1 mm Al, 35 µGy/mAs at 10 mAs and 100 cm.
QDialog& FitAMeasurement(kivora::BeamExplorer& explorer) {
    UnpinAll(explorer);
    explorer.SetConditions(Beam(80, 0, 0, kivora::Waveform::SinglePhaseFullWave));
    explorer.ShowMeasurement();
    auto& form = *explorer.findChild<QDialog*>(QStringLiteral("MeasurementDialog"));
    const auto type = [&form](const char* entry, const char* text) {
        form.findChild<QLineEdit*>(QString::fromLatin1(entry))->setText(QString::fromUtf8(text));
    };
    type("MeasuredHVL1", "2.9");
    type("MeasuredHVL2", "4.1");
    type("MeasuredAirKerma", "35");
    auto* unit = form.findChild<QComboBox*>(QStringLiteral("KermaUnit"));
    unit->setCurrentIndex(unit->findData(int(kivora::KermaUnit::MicroGrayPerMas)));
    type("MeasuredMas", "10");
    type("MeasuredDistance", "100");
    form.findChild<QAbstractButton*>(QStringLiteral("FitButton"))->click();
    return form;
}

bool SaveExplorer(kivora::BeamExplorer& explorer, const QDir& out, const QString& name) {
    if (!QTest::qWaitForWindowExposed(&explorer)) return false;
    QTest::qWait(200);
    return explorer.grab().save(out.filePath(name));
}

// A dialog open over the explorer, as the screen shows the two.
bool SaveWithDialog(kivora::BeamExplorer& explorer, QDialog& dialog, const QDir& out,
                    const QString& name) {
    if (!QTest::qWaitForWindowExposed(&explorer) || !QTest::qWaitForWindowExposed(&dialog))
        return false;
    QTest::qWait(200);
    const QRect area = explorer.frameGeometry().united(dialog.frameGeometry());
    const bool saved = explorer.screen()
                           ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                           .save(out.filePath(name));
    dialog.hide();
    return saved;
}

// The beam explorer's pictures in README.md: its beams pinned, a standard quality chosen and
// the table of them all, a measurement fitted, and the pinned beams again in English.
bool ShootExplorer(kivora::ScreenFlow& flow, const QDir& out) {
    kivora::InstallExplorerTranslation(QLocale(QLocale::Japanese, QLocale::Japan));
    if (!flow.LoadCoefficients(kivora::ExplorerLanguage())) return false;
    QPointer<kivora::BeamExplorer> explorer = &flow.ShowExplorer();
    ShowPinnedBeams(*explorer);
    if (!SaveExplorer(*explorer, out, QStringLiteral("BeamExplorer.png"))) return false;
    if (!SaveWithDialog(*explorer, FitAMeasurement(*explorer), out,
                        QStringLiteral("BeamExplorer-measurement.png")))
        return false;
    explorer->ResetTube();  // the standard qualities' output is the typical tube's
    ShowStandardQualities(*explorer);
    if (!SaveExplorer(*explorer, out, QStringLiteral("BeamExplorer-RQR.png"))) return false;
    explorer->ShowQualityTable();
    if (!SaveWithDialog(*explorer, *explorer->findChild<kivora::QualityTableDialog*>(), out,
                        QStringLiteral("BeamExplorer-RQR-table.png")))
        return false;

    // The translation is taken up by explorers made after it.
    explorer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (explorer) return false;
    kivora::InstallExplorerTranslation(QLocale(QLocale::English, QLocale::UnitedKingdom));
    kivora::BeamExplorer& english = flow.ShowExplorer();
    ShowPinnedBeams(english);
    // The output tab, whose lines are the longest in English: its ESAK for the live beam, set
    // against the chest's reference level, which at 90 kV is the one below 100 kV.
    english.findChild<QTabWidget*>(QStringLiteral("LowerLeftTabs"))
        ->setCurrentWidget(english.findChild<QWidget*>(QStringLiteral("DosePanel")));
    auto* exams = english.findChild<QComboBox*>(QStringLiteral("ReferenceExam"));
    exams->setCurrentIndex(exams->findText(QStringLiteral("Chest PA")));
    return SaveExplorer(english, out, QStringLiteral("BeamExplorer-en.png"));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivora-3"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The explorer keeps a tube fitted to a measurement in the settings: the pictures neither
    // read the user's nor leave one behind.
    const QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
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
