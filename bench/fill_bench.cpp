// The bar fill at the program's own pace, on a chart on the screen, in the program's own event
// loop: the wall time of one fill beside its nominal 299 × kBarInterval, and the processor time
// it takes (the program idles between bars: a fifth of the wall time or less). A loaded machine
// stretches the wall time; it is measured here, where nothing can fail by it, while the tests
// check the pace where it is decided (the fill's timer).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QWidget>
#include <chrono>
#include <ctime>

#include "charts/BarFill.h"
#include "charts/ChartSurface.h"
#include "charts/SpectrumChart.h"

namespace {

using namespace kivora;

void BarFillAtThePace(benchmark::State& bench) {
    // A chart placed as the spectrum step places its own.
    QWidget window;
    window.resize(989, 691);
    auto* surface = new ChartSurface(&window);
    surface->setGeometry(24, 16, 609, 441);
    window.show();
    QuantityState state;
    for (int i = 2; i <= BinCount; ++i) state.Fluence[i] = 0.5;
    state.PlotMax = 1;
    DrawFluenceAxes(*surface);

    double wall = 0, processor = 0;
    for (auto _ : bench) {
        QEventLoop loop;
        const auto wallAtStart = std::chrono::steady_clock::now();
        const std::clock_t processorAtStart = std::clock();
        StartBarFill(*surface, SpectrumQuantity::PhotonFluence, state, [&loop] { loop.quit(); });
        loop.exec();
        processor += double(std::clock() - processorAtStart) / CLOCKS_PER_SEC;
        wall +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallAtStart).count();
        // The finished fill goes once control is back in an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double nominal = 299 * std::chrono::duration<double>(kBarInterval).count();
    const auto fills = static_cast<double>(bench.iterations());
    bench.counters["nominal_s"] = nominal;
    bench.counters["wall_per_nominal"] = wall / fills / nominal;
    bench.counters["processor_per_wall"] = processor / wall;
}
BENCHMARK(BarFillAtThePace)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is chosen: the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
