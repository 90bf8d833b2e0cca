#include "core/BeamQuality.h"

#include <cmath>

namespace kivora {
namespace {

constexpr double StepsPerMm = 1000;  // the thicknesses are found to 0.001 mm

double Rounded(double mm) { return std::round(mm * StepsPerMm) / StepsPerMm; }

constexpr double ThickestSearched = 1000;  // mm Al; no diagnostic beam needs more

// The aluminium thickness (mm) that brings the air kerma down to `fraction` of its open value,
// to a sixteenth of the resolution; 0 when the beam carries no kerma or is not reduced that far.
double ThicknessFor(const QuantityState& state, double fraction) {
    const double open = AirKermaBehindAluminium(state, 0);
    if (!(open > 0) || !std::isfinite(open)) return 0;
    const double target = fraction * open;
    double low = 0;
    double high = 1;
    while (AirKermaBehindAluminium(state, high) > target) {
        low = high;
        high *= 2;
        if (high > ThickestSearched) return 0;
    }
    while (high - low > 1 / (16 * StepsPerMm)) {
        const double middle = 0.5 * (low + high);
        (AirKermaBehindAluminium(state, middle) > target ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

}  // namespace

double AirKermaBehindAluminium(const QuantityState& state, double aluminiumMm) {
    double kerma = 0;
    for (int i = 1; i <= BinCount; ++i)
        kerma += state.AirKerma[i] * std::exp(-state.MuAl[i] * aluminiumMm * 0.1);
    return kerma;
}

BeamQuality MeasureBeamQuality(const QuantityState& state) {
    BeamQuality quality;
    if (state.TotalFluence > 0) quality.MeanEnergy = state.TotalEnergyFluence / state.TotalFluence;
    const double half = ThicknessFor(state, 0.5);
    const double quarter = ThicknessFor(state, 0.25);
    quality.HVL1 = Rounded(half);
    if (half > 0 && quarter > half) {
        quality.HVL2 = Rounded(quarter - half);
        quality.Homogeneity = quality.HVL1 / quality.HVL2;
    }
    return quality;
}

}  // namespace kivora
