#pragma once
// Fitting the windows to a screen too small for them: the whole program is drawn smaller, fonts,
// pictures, charts and positions alike, by Qt's own scaling (QT_SCALE_FACTOR). Qt reads the
// factor only when the application object is created, so it is decided before that, by a
// short-lived application that measures the screen and the windows.
//
// Qt 6.4 does not draw at fewer than one device pixel per logical pixel: QPainter scales by the
// device pixel ratio only above 1, so below it the windows would shrink but not what they show.
// The windows can therefore be drawn smaller only on a screen that has more than one device
// pixel per logical pixel (a high-density screen with the desktop scaled up), and at most down
// to one; on a screen of ratio 1 they stay as they are.

#include <QSize>
#include <optional>

namespace kivora {

// Below this the text is no longer comfortably readable; a window that needs more stays larger
// than the screen.
inline constexpr double kLeastScale = 0.8;

// Room left for the window manager's frame, which is drawn unscaled: more than the standard
// frame the layouts count (6 × 30 pixels), for title bars up to about 36 pixels tall.
inline constexpr QSize kFrameRoom(10, 40);

// The least factor the windows may be drawn at on a screen of that device pixel ratio: kLeastScale,
// or what keeps one device pixel per logical pixel if that is more; at least 1 when the ratio is
// 1 or less, where nothing can be drawn smaller.
double LeastFactor(double devicePixelRatio);

// The factor by which the windows are drawn so that the largest fits on a screen whose available
// area (panels left out) is `available` logical pixels: 1 when it fits as it is, else the
// largest factor at which its client area with kFrameRoom around it fits, in thousandths
// rounded down, but never below LeastFactor(devicePixelRatio) nor above 1. 1 as well when
// `available` is empty: no screen. `largestOuter` is the windows' largest outer size as
// FormBase::OuterSize counts it, width and height each the largest of any window.
double ScreenFitFactor(QSize available, double devicePixelRatio, QSize largestOuter);

// The largest outer size of the fourteen windows (FormBase::OuterSize), width and height each
// the largest of any, measured by creating each window. Needs a QApplication.
QSize LargestWindowOuterSize();

// Whether the user set a scale through one of Qt's scaling variables, which the program then
// leaves as it is.
bool UserSetsScaling();

struct ScreenFit {
    QSize available;              // the primary screen's available area, logical pixels
    double devicePixelRatio = 1;  // the primary screen's, before scaling
    QSize largestOuter;           // empty when the windows could not be drawn smaller anyway
    double factor = 1;
};

// To be called before the program's QApplication is created, with main's arguments. Unless the
// user set a scale (UserSetsScaling), creates a QApplication of its own to measure the screen
// and, where they could be drawn smaller, the windows; destroys it again; and when the windows
// are to be drawn smaller sets QT_SCALE_FACTOR for the application that follows. Returns what it
// decided; nothing when it left the scale to the user's setting.
std::optional<ScreenFit> FitWindowsToScreen(int argc, char* argv[]);

}  // namespace kivora
