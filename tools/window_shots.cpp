// Shows each window named on the command line, as the program would show it, and saves a picture
// of it as OUTDIR/FormN.png. Run it under a real X server (Xvfb) for the pictures in docs/:
//   xvfb-run -a -s "-screen 0 1400x1000x24" build/tools/window_shots docs/screenshots Form14 Form1
// With no window names, every window is taken.

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

#include "FontStandIns.h"
#include "FormBase.h"
#include "ScreenFlow.h"
#include "WindowsByName.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivora-3"));
    QApplication::setQuitOnLastWindowClosed(false);
    kivora::InstallFontStandIns();
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: window_shots OUTDIR [FormN ...]\n");
        return 2;
    }
    const QDir out(args.takeFirst());
    if (!QDir().mkpath(out.path())) return 1;
    if (args.isEmpty()) args = kivora::AllWindowNames();

    kivora::ScreenFlow flow([] {});
    for (const QString& name : args) {
        if (!kivora::AllWindowNames().contains(name)) {
            std::fprintf(stderr, "no window %s\n", qPrintable(name));
            return 2;
        }
        kivora::FormBase& window = kivora::LoadWindowNamed(flow, name);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return 1;
        QTest::qWait(200);
        if (!window.grab().save(out.filePath(name + ".png"))) return 1;
        window.hide();
    }
    return 0;
}
