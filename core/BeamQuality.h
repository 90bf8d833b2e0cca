#pragma once
// Figures that describe the quality of a computed beam.

#include "core/QuantityState.h"

namespace kivora {

struct BeamQuality {
    double MeanEnergy = 0;   // Ψ/Φ, keV
    double HVL1 = 0;         // mm Al that halves the air kerma
    double HVL2 = 0;         // further mm Al that halves it again
    double Homogeneity = 0;  // HVL1 / HVL2
};

// Air kerma behind t mm of extra aluminium (narrow beam):
//   Ka(t) = Σ_i AirKerma[i]·exp(−MuAl[i]·t/10).
double AirKermaBehindAluminium(const QuantityState& state, double aluminiumMm);

// From Fluence, EnergyFluence, AirKerma and MuAl of the state; the half-value layers are found
// by bisection to 0.001 mm. Zero where the quantity is undefined (an all-zero spectrum).
BeamQuality MeasureBeamQuality(const QuantityState& state);

}  // namespace kivora
