#pragma once
// The base of the screen tests: each test function gets a fresh flow whose end, warnings and
// errors are recorded instead of shown, and the bars that the charts fill are recorded instead of
// paused after; the flow and everything it made are destroyed after each test function, which
// fails if a window is left over.

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "screens/flow/ScreenFlow.h"
#include "tests/charts/ChartTestSupport.h"
#include "tests/screens/ScreenTesting.h"

namespace kivora::testing {

// The spectrum window's warnings, worded as the window has always shown them.
inline constexpr const char* MaxVoltageWarning = "最大管電圧は 150 kV です";
inline constexpr const char* MinVoltageWarning = "最小管電圧は 30 kV です";
inline constexpr const char* MinInherentWarning = "最小固有濾過は Al 1.0 mm です";
inline constexpr const char* TargetAngleWarning =
    "ターゲット角度は 0 度より大きく 90 度以下にして下さい";
inline constexpr const char* NegativeFilterWarning = "付加フィルタの厚さは 0 mm 以上にして下さい";
inline constexpr const char* OpaqueFilterWarning = "フィルタが厚すぎて X 線が透過しません";
inline constexpr const char* SelfAbsorbedWarning =
    "ターゲット角度が小さすぎて X 線がターゲットの外に出ません";

// What the flow may do in the tests of a class; anything else fails the test where it happens.
struct FlowAllowed {
    bool end = true;
    bool warning = true;
    bool error = true;
};

class ScreenTestBase : public QObject {
    Q_OBJECT

  public:
    explicit ScreenTestBase(FlowAllowed allowed = {}) : allowed_(allowed) {}

    // QtTest runs these by name; a test class that needs more declares its own, calling these.
  protected slots:
    void initTestCase();
    void init();
    void cleanup();

  protected:
    // Runs `action` once, in the pause after the bar of that bin.
    void OnceAfterBar(int bin, std::function<void()> action);

    RecordedEnd end_;
    QStringList warnings_;
    QStringList errors_;
    // Run while a warning or an error box would be up.
    std::function<void()> duringWarning_;
    std::function<void()> duringError_;
    std::unique_ptr<ScreenFlow> flow_;
    // Bars drawn since init(); a test may set it back to 0 to count one fill.
    int bars_ = 0;
    // Run in the pause after each bar, with its bin.
    std::function<void(int bin)> duringBar_;

  private:
    FlowAllowed allowed_;
    std::optional<BarRecorder> barRecorder_;
};

}  // namespace kivora::testing
