#pragma once
// The names of the columns of the binned quantities in CSV, each with its unit, in words that
// spreadsheets and data-frame libraries take as they are: the program's chart export and
// kivora-calc name their columns alike. Each value is the amount in its 0.5 keV bin.

namespace kivora {

inline constexpr const char* EnergyColumn = "Energy_keV";
inline constexpr const char* FluenceColumn = "Fluence_photons_per_cm2";
inline constexpr const char* EnergyFluenceColumn = "EnergyFluence_keV_per_cm2";
inline constexpr const char* AirKermaColumn = "AirKerma_Gy";
inline constexpr const char* WaterDoseColumn = "WaterDose_Gy";

}  // namespace kivora
