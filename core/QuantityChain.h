#pragma once
// The chain of quantities derived from the photon fluence spectrum. Each operation recomputes
// its bins 1..300 and total from scratch and records its largest bin in PlotMax (strictly
// greater wins, so PlotMax stays 0 for an all-zero array).

#include "core/QuantityState.h"

namespace kivora {

// 1 keV/g = 1.602×10⁻¹⁶ J / 10⁻³ kg = 1.602×10⁻¹³ Gy.
inline constexpr double KevPerGramToGray = 1.602e-13;
// W/e of dry air, J/C: X [C/kg] = Ka [Gy] / 33.97.
inline constexpr double AirWOverE = 33.97;

// ψ(E) = φ(E)·E [keV/cm²]; Ψ = Σ ψ.
void ComputeEnergyFluence(QuantityState& state);
// k(E) = (ψ(E)·(μtr/ρ)air(E))·1.602×10⁻¹³ [Gy]; Ka = Σ k.
void ComputeAirKerma(QuantityState& state);
// X = Ka / 33.97 [C/kg].
void ComputeExposure(QuantityState& state);
// d_water(E) = k(E)·(μen/ρ)water/(μen/ρ)air [Gy]; D_water = Σ d_water.
void ComputeWaterDose(QuantityState& state);

}  // namespace kivora
