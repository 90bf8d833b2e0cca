#include "BeamQuality.h"

#include <cmath>

namespace kivora {
namespace {

constexpr double Resolution = 0.001;  // mm
constexpr double ThickestSearched = 1000;  // mm Al; no diagnostic beam needs more

// The aluminium thickness (mm) that brings the air kerma down to `fraction` of its open value,
// rounded to the resolution; 0 when the beam carries no kerma or is not reduced that far.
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
    while (high - low > Resolution / 16) {
        const double middle = 0.5 * (low + high);
        (AirKermaBehindAluminium(state, middle) > target ? low : high) = middle;
    }
    return std::round(0.5 * (low + high) / Resolution) * Resolution;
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
    quality.HVL1 = ThicknessFor(state, 0.5);
    const double quarter = ThicknessFor(state, 0.25);
    if (quality.HVL1 > 0 && quarter > quality.HVL1) {
        quality.HVL2 = std::round((quarter - quality.HVL1) / Resolution) * Resolution;
        quality.Homogeneity = quality.HVL1 / quality.HVL2;
    }
    return quality;
}

}  // namespace kivora
