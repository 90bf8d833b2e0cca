#include <QApplication>

#include "screens/FontStandIns.h"
#include "screens/QtTranslations.h"
#include "screens/ScreenFit.h"
#include "screens/ScreenFlow.h"

int main(int argc, char* argv[]) {
    // Decided before the application exists: Qt reads the scale only when it is created.
    kivora::FitWindowsToScreen(argc, argv);
    QApplication app(argc, argv);
    // Captions the warning boxes.
    QApplication::setApplicationName(QStringLiteral("Kivora-3"));
    // The screens decide when the program ends; a window hidden or closed on the way must not.
    QApplication::setQuitOnLastWindowClosed(false);
    kivora::InstallFontStandIns();
    kivora::InstallQtTranslations();

    kivora::ScreenFlow flow;
    flow.Start();
    return QApplication::exec();
}
