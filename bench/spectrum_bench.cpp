// Speed of the spectrum model and of the whole chain at the highest tube voltage.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "Coefficients.h"
#include "QuantityChain.h"
#include "Spectrum.h"

namespace {

using namespace kivora;

// The coefficient table from the working directory (the build directory holds a copy).
const QuantityState& LoadedState() {
    static const QuantityState state = [] {
        QuantityState s;
        if (const auto error = LoadCoefficients(s)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            std::exit(2);
        }
        return s;
    }();
    return state;
}

const SpectrumConditions Conditions150{150, 12, 2.5, 0, 0};

void BM_ComputeSpectrum(benchmark::State& bench) {
    QuantityState state = LoadedState();
    state.Rectification = static_cast<double>(bench.range(0));
    for (auto _ : bench) {
        ComputeSpectrum(state, Conditions150);
        benchmark::DoNotOptimize(state.Fluence.data());
    }
}
BENCHMARK(BM_ComputeSpectrum)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_WholeChain(benchmark::State& bench) {
    QuantityState state = LoadedState();
    state.Rectification = 3;
    for (auto _ : bench) {
        ComputeSpectrum(state, Conditions150);
        ComputeEnergyFluence(state);
        ComputeAirKerma(state);
        ComputeExposure(state);
        ComputeWaterDose(state);
        benchmark::DoNotOptimize(state.TotalWaterDose);
    }
}
BENCHMARK(BM_WholeChain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
