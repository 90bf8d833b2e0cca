#pragma once
// The four binned quantities that spectrum charts show.

#include "core/QuantityState.h"

namespace kivora {

enum class SpectrumQuantity { PhotonFluence, EnergyFluence, AirKerma, WaterDose };

// The state's array of that quantity.
const Bins& BinsOf(const QuantityState& state, SpectrumQuantity quantity);

// A spectrum as a chart drew it: which quantity, and the array at that moment.
struct ShownSpectrum {
    SpectrumQuantity quantity;
    Bins values;
};

}  // namespace kivora
