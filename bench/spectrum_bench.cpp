// Speed of the spectrum model at the highest tube voltage, beside the model transcribed step by
// step (the tests' reference), and of the whole chain.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "core/Coefficients.h"
#include "core/MessageCatalogue.h"
#include "core/Spectrum.h"
#include "core/WholeChain.h"
#include "tests/core/ReferenceSpectrum.h"

namespace {

using namespace kivora;

// The coefficient table from the working directory (the build directory holds a copy).
const QuantityState& LoadedState() {
    static const QuantityState state = [] {
        CoefficientLoad load = LoadCoefficients();
        if (load.Error) {
            std::fprintf(stderr, "%s\n", WordMessage(*load.Error, Language::English).c_str());
            std::exit(2);
        }
        QuantityState s;
        s.Coefficients = std::move(load.Table);
        return s;
    }();
    return state;
}

const SpectrumConditions Conditions150{150, 12, 2.5, 0, 0};

// Argument: the value of the Waveform.
void BM_ComputeSpectrum(benchmark::State& bench) {
    QuantityState state = LoadedState();
    state.Rectification = static_cast<Waveform>(bench.range(0));
    for (auto _ : bench) {
        ComputeSpectrum(state, Conditions150);
        benchmark::DoNotOptimize(state.Fluence.data());
    }
}
BENCHMARK(BM_ComputeSpectrum)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_TranscribedSpectrum(benchmark::State& bench) {
    QuantityState state = LoadedState();
    state.Rectification = static_cast<Waveform>(bench.range(0));
    for (auto _ : bench) {
        reference::ComputeSpectrum(state, Conditions150);
        benchmark::DoNotOptimize(state.Fluence.data());
    }
}
BENCHMARK(BM_TranscribedSpectrum)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_WholeChain(benchmark::State& bench) {
    QuantityState state = LoadedState();
    state.Rectification = Waveform::SinglePhaseFullWave;
    const ConditionTexts typed{"150", "12", "2.5", "0", "0"};
    for (auto _ : bench) {
        RunWholeChain(state, typed);
        benchmark::DoNotOptimize(state.TotalWaterDose);
    }
}
BENCHMARK(BM_WholeChain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
