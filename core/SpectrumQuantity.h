#pragma once
// The four binned quantities that spectrum charts show.

#include "core/QuantityState.h"

namespace kivora {

enum class SpectrumQuantity { PhotonFluence, EnergyFluence, AirKerma, WaterDose };

// The state's array of that quantity.
const Bins& BinsOf(const QuantityState& state, SpectrumQuantity quantity);

// The largest of bins 1 to 300, as the summary's chart scales to it: only a strictly greater bin
// replaces the maximum, which starts at 0 (so 0 when none is positive, and a NaN bin never wins).
double LargestBin(const Bins& values);

// A spectrum as a chart drew it: which quantity, and the array at that moment.
struct ShownSpectrum {
    SpectrumQuantity quantity;
    Bins values;
};

}  // namespace kivora
