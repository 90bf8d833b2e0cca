#include "core/BeamSnapshot.h"

#include <algorithm>
#include <cmath>

#include "core/WholeChain.h"

namespace kivora {
namespace {

constexpr double Pi = 3.14159265358979323846;

}  // namespace

BeamSnapshot SnapshotBeam(std::shared_ptr<const CoefficientTable> table,
                          const BeamConditions& conditions) {
    BeamSnapshot beam;
    beam.State.Coefficients = std::move(table);
    beam.State.Rectification = conditions.Rectification;
    const ValidatedConditions validated = ValidateConditions(conditions.Conditions);
    for (const ConditionCorrection& correction : validated.Corrections)
        if (ChangesValue(correction, conditions.Conditions, validated.Conditions))
            beam.Corrections.push_back(correction.Warning);
    beam.Computed = {validated.Conditions, conditions.Rectification};
    if (validated.Rejection) {
        beam.Rejection = validated.Rejection;
        return beam;
    }
    const ChainOutcome outcome = RunChain(beam.State, validated.Conditions);
    if (outcome.Rejection) {
        beam.Rejection = outcome.Rejection;
        return beam;
    }
    beam.Quality = MeasureBeamQuality(beam.State);
    beam.Totals = StoredTotals(beam.State);
    if (beam.State.NormFactor > 0)
        beam.AirKermaPerMas = beam.State.TotalAirKerma / beam.State.NormFactor /
                              MeanTubeCurrent(conditions.Rectification);
    return beam;
}

double MeanTubeCurrent(Waveform waveform) {
    const std::vector<WaveformPhase> phases = WaveformPhases(waveform);
    double sum = 0;
    for (const WaveformPhase& phase : phases) sum += phase.Weight;
    return sum / static_cast<double>(phases.size());
}

double RelativeOutput(const BeamSnapshot& beam, const BeamSnapshot& reference) {
    const double ratio = beam.AirKermaPerMas / reference.AirKermaPerMas;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 0;
}

std::vector<double> WaveformCurve(Waveform waveform, int samples) {
    std::vector<double> curve;
    for (int k = 0; k < samples; ++k) {
        const double phase = 2 * Pi * k / samples;  // of the mains period
        switch (waveform) {
            case Waveform::ConstantPotential:
                curve.push_back(1);
                break;
            case Waveform::ThreePhase12Pulse: {
                // The peak of the nearest of twelve pulses, 30° apart.
                const double pulse = Pi / 6;
                const double fromPeak = std::fmod(phase, pulse) - pulse / 2;
                curve.push_back(std::cos(fromPeak));
                break;
            }
            case Waveform::SinglePhaseFullWave:
                curve.push_back(std::abs(std::sin(phase)));
                break;
        }
    }
    return curve;
}

}  // namespace kivora
