#include "core/SpectrumQuantity.h"

namespace kivora {

const Bins& BinsOf(const QuantityState& state, SpectrumQuantity quantity) {
    switch (quantity) {
        case SpectrumQuantity::EnergyFluence:
            return state.EnergyFluence;
        case SpectrumQuantity::AirKerma:
            return state.AirKerma;
        case SpectrumQuantity::WaterDose:
            return state.WaterDose;
        case SpectrumQuantity::PhotonFluence:
            break;
    }
    return state.Fluence;
}

}  // namespace kivora

namespace kivora {

double LargestBin(const Bins& values) {
    double largest = 0;
    for (int i = 1; i <= BinCount; ++i)
        if (values[i] > largest) largest = values[i];
    return largest;
}

}  // namespace kivora
