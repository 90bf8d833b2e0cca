#include "charts/ChartSeams.h"

#include <cmath>

namespace kivora {
namespace {
BarPause& CurrentPause() {
    static BarPause pause;
    return pause;
}
bool& Halted() {
    static bool halted = false;
    return halted;
}
}  // namespace

void RunComputedPause() {
    // volatile keeps the optimiser from dropping the loop whose only purpose is to take time.
    volatile double first = 1.0;
    volatile double second = 1.0;
    for (int j = 1; j <= 10000; ++j) {
        first = first + std::exp(j / 100.0);
        second = second + std::exp(j / 100.0);
    }
}

void SetBarPause(BarPause pause) { CurrentPause() = std::move(pause); }

void RunBarPause() {
    if (CurrentPause())
        CurrentPause()();
    else
        RunComputedPause();
}

void HaltDrawing() { Halted() = true; }
bool DrawingHalted() { return Halted(); }
void ResumeDrawing() { Halted() = false; }

}  // namespace kivora
