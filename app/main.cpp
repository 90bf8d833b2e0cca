#include <QApplication>

#include "screens/FontStandIns.h"
#include "screens/QtTranslations.h"
#include "screens/ScreenFit.h"
#include "screens/ScreenFlow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Captions the warning boxes.
    QApplication::setApplicationName(QStringLiteral("Kivora-3"));
    // The screens decide when the program ends; a window hidden or closed on the way must not.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before any font or window is made at the layout's scale.
    kivora::FitWindowsToScreen();
    kivora::InstallFontStandIns();
    kivora::InstallQtTranslations();

    kivora::ScreenFlow flow;
    flow.Start();
    return QApplication::exec();
}
