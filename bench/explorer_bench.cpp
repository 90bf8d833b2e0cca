// Speed of one update of the beam explorer: the whole chain of a beam, its figures, and its
// spectrum chart drawn again offscreen at 1×, for the single-phase waveform (the most phases),
// alone and with three pinned beams beside it. A drag stays live at 120 updates a second
// or more, 8 ms an update.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/Coefficients.h"
#include "core/MessageCatalogue.h"
#include "screens/explorer/BeamExplorer.h"
#include "screens/explorer/SpectrumView.h"

namespace {

using namespace kivora;

std::shared_ptr<const CoefficientTable> Table() {
    static const std::shared_ptr<const CoefficientTable> table = [] {
        CoefficientLoad load = LoadCoefficients();
        if (load.Error) {
            std::fprintf(stderr, "%s\n", WordMessage(*load.Error, Language::English).c_str());
            std::exit(2);
        }
        return load.Table;
    }();
    return table;
}

BeamConditions SinglePhase(double kV) {
    return {.Conditions = {.TubeVoltage = kV}, .Rectification = Waveform::SinglePhaseFullWave};
}

void ExplorerUpdate(benchmark::State& bench) {
    BeamExplorer explorer(Table());
    explorer.resize(1280, 720);
    explorer.show();
    const int pins = static_cast<int>(bench.range(0));
    for (int pin = 0; pin < pins; ++pin) {
        explorer.SetConditions(SinglePhase(60 + 20 * pin));
        explorer.PinLive();
    }
    QWidget* chart = explorer.findChild<SpectrumView*>();
    double kV = 80;
    for (auto _ : bench) {
        // A slider moved by one step, then the chart drawn as the screen would show it.
        kV = kV < 149 ? kV + 1 : 80;
        explorer.SetConditions(SinglePhase(kV));
        chart->grab();
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(ExplorerUpdate)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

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
