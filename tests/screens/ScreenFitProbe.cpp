// Starts as the program starts: the scaling decision (FitWindowsToScreen), then the
// application. Prints, one "key value" a line, what came of it for screens_screen_fit_test:
//   decided      yes, or no when the user's own scale stood
//   factor       the factor decided
//   measured     the windows' largest outer size as the decision measured it, or "none"
//   scale        QT_SCALE_FACTOR as the application found it, or "unset"
//   ratio        the primary screen's device pixel ratio in the application
//   available    the primary screen's available size in the application, logical pixels
//   built        the windows' largest outer size as the application builds them

#include <QApplication>
#include <QScreen>
#include <cstdio>

#include "screens/FontStandIns.h"
#include "screens/ScreenFit.h"

namespace {

QByteArray Text(QSize size) {
    if (size.isEmpty()) return "none";
    return QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
}

void Print(const char* key, const QByteArray& value) {
    std::printf("%s %s\n", key, value.constData());
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::optional<kivora::ScreenFit> fit = kivora::FitWindowsToScreen(argc, argv);
    QApplication app(argc, argv);
    kivora::InstallFontStandIns();
    Print("decided", fit ? "yes" : "no");
    if (fit) {
        Print("factor", QByteArray::number(fit->factor));
        Print("measured", Text(fit->largestOuter));
    }
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    Print("scale", scale.isEmpty() ? "unset" : scale);
    const QScreen& screen = *QGuiApplication::primaryScreen();
    Print("ratio", QByteArray::number(screen.devicePixelRatio()));
    Print("available", Text(screen.availableGeometry().size()));
    Print("built", Text(kivora::LargestWindowOuterSize()));
    return 0;
}
