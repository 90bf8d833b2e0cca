#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <cstdio>
#include <cstring>

#include "screens/explorer/ExplorerTranslation.h"
#include "screens/flow/InstalledData.h"
#include "screens/flow/QtTranslations.h"
#include "screens/flow/ScreenFlow.h"
#include "screens/kit/FontStandIns.h"
#include "screens/kit/ScreenFit.h"

namespace {

// What --help says besides the options: where the coefficient table is looked for. Needs a
// QCoreApplication, which tells the installed data folder.
QString Description() {
    const QString installed = QDir::toNativeSeparators(
        QString::fromStdString((kivora::InstalledDataFolder() / "Mus2018.dat").string()));
    return QStringLiteral(
               "Kivora-3, a teaching program on the dosimetry of diagnostic X-rays.\n"
               "\n"
               "Where it looks for the coefficient table Mus2018.dat, in this order:\n"
               "  1. The working directory: the folder it was started from in a terminal; from\n"
               "     the desktop menu, usually the user's home folder. A Mus2018.dat there is\n"
               "     used even when another is installed.\n"
               "  2. The installed data folder, found from the program's own folder:\n"
               "     share/kivora/ beside the bin/ that holds kivora; for this one:\n"
               "     %1")
        .arg(installed);
}

// Whether Qt has somewhere to open windows: a platform chosen on the command line or through
// QT_QPA_PLATFORM (offscreen, vnc, …), a Wayland display or an X display.
bool HasDisplay(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
    // Named in --version and on the captions of the warning boxes.
    QCoreApplication::setApplicationName(QStringLiteral("Kivora-3"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KIVORA_VERSION));
    QCommandLineParser options;
    const QCommandLineOption help = options.addHelpOption();
    const QCommandLineOption version = options.addVersionOption();
    const QCommandLineOption explorer(
        QStringLiteral("explorer"),
        QStringLiteral("Open the beam explorer alone: drag the tube voltage or a filter and watch "
                       "the spectrum, the half-value layers and the output change; closing it "
                       "ends the program."));
    options.addOption(explorer);
    {
        // A QApplication cannot start without a display: --help and --version, which only
        // print, are answered before it, also on a machine without one.
        const QCoreApplication beforeDisplay(argc, argv);
        options.setApplicationDescription(Description());
        options.parse(QCoreApplication::arguments());
        if (options.isSet(help) || options.isSet(version)) options.process(beforeDisplay);
    }

    // Without a display a QApplication aborts. Qt must still read its own options (-platform,
    // -style, …) to tell an unknown one, and lists them in --help-all: it does so on the offscreen
    // platform then, and the program says why it opens no window.
    const bool display = HasDisplay(argc, argv);
    if (!display) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Once Qt has taken its own options, anything left unknown is refused.
    options.process(app);
    if (!display) {
        std::fputs(
            "kivora: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set)\n",
            stderr);
        return 1;
    }
    // The screens decide when the program ends; a window hidden or closed on the way must not.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before any font or window is made at the layout's scale.
    kivora::FitWindowsToScreen();
    kivora::InstallFontStandIns();
    kivora::InstallQtTranslations();
    kivora::InstallExplorerTranslation(QLocale::system());

    kivora::ScreenFlow flow;
    if (options.isSet(explorer))
        flow.StartExplorer();
    else
        flow.Start();
    return QApplication::exec();
}
