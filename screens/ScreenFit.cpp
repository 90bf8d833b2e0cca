#include "screens/ScreenFit.h"

#include <QApplication>
#include <QByteArray>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "screens/FontStandIns.h"
#include "screens/FormBase.h"
#include "screens/ScreenFlow.h"
#include "screens/WindowsByName.h"

namespace kivora {
namespace {

// Every variable through which Qt 6.4 takes a scale or the dpi it derives one from, and the
// Qt 5 switch that users may still set.
constexpr const char* kScalingVariables[] = {"QT_SCALE_FACTOR",
                                             "QT_SCREEN_SCALE_FACTORS",
                                             "QT_ENABLE_HIGHDPI_SCALING",
                                             "QT_AUTO_SCREEN_SCALE_FACTOR",
                                             "QT_SCALE_FACTOR_ROUNDING_POLICY",
                                             "QT_USE_PHYSICAL_DPI",
                                             "QT_FONT_DPI"};

}  // namespace

double LeastFactor(double devicePixelRatio) {
    // One device pixel per logical pixel, in thousandths rounded up.
    const double keepingDevicePixels = std::ceil(1000 / devicePixelRatio) / 1000;
    return std::max(kLeastScale, keepingDevicePixels);
}

double ScreenFitFactor(QSize available, double devicePixelRatio, QSize largestOuter) {
    if (available.isEmpty()) return 1;  // no screen to fit
    // The windows' client areas are scaled; the window manager's frame around them is not.
    const QSize client = largestOuter - Pixels(kStandardFrame);
    const QSize room = available - kFrameRoom;
    const double fit =
        std::min(double(room.width()) / client.width(), double(room.height()) / client.height());
    // Rounded down, so that the factor as written for Qt still fits.
    const double factor = std::max(LeastFactor(devicePixelRatio), std::floor(fit * 1000) / 1000);
    return std::min(factor, 1.0);
}

QSize LargestWindowOuterSize() {
    // A window's size is fixed when it is created; its Load handler, which reads the coefficient
    // table and draws, is not needed to measure it.
    ScreenFlow flow;
    QSize largest;
    for (const QString& name : AllWindowNames())
        largest = largest.expandedTo(CreateWindowNamed(flow, name)->OuterSize());
    return largest;
}

bool UserSetsScaling() {
    return std::any_of(std::begin(kScalingVariables), std::end(kScalingVariables),
                       [](const char* name) { return !qEnvironmentVariableIsEmpty(name); });
}

std::optional<ScreenFit> FitWindowsToScreen(int argc, char* argv[]) {
    if (UserSetsScaling()) return std::nullopt;
    ScreenFit fit;
    {
        // The probe takes out the arguments Qt reads (-display, -platform, ...) from its own
        // copy of them: the program's application must see them too.
        std::vector<char*> arguments(argv, argv + argc);
        arguments.push_back(nullptr);
        int count = argc;
        const QApplication probe(count, arguments.data());
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return fit;
        fit.available = screen->availableGeometry().size();
        fit.devicePixelRatio = screen->devicePixelRatio();
        // Creating the windows takes a while; it is done only where they could be drawn smaller.
        if (LeastFactor(fit.devicePixelRatio) < 1) {
            InstallFontStandIns();
            fit.largestOuter = LargestWindowOuterSize();
        }
    }
    if (fit.largestOuter.isEmpty()) return fit;
    fit.factor = ScreenFitFactor(fit.available, fit.devicePixelRatio, fit.largestOuter);
    if (fit.factor < 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(fit.factor));
    return fit;
}

}  // namespace kivora
