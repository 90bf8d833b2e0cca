#pragma once
// Reading the coefficient table Mus2018.dat.
//
// The file is a sequence of 2100 numeric items: 300 records (bin 1..300), each of 7 items:
//   E [keV], μ_W, μ_Al, μ_Cu [cm⁻¹], (μtr/ρ)air, (μen/ρ)air, (μen/ρ)water [cm²/g].
// Items are separated by commas or line breaks; spaces around an item are ignored; the line
// structure does not matter; items after the 2100th are never read; a UTF-8 byte order mark
// at the start is skipped. E of record n must be 0.5·n keV to the rounding of its written
// digits (so records out of order or a column too many are refused) and every coefficient must
// be a positive, finite, normal number.

#include <filesystem>
#include <optional>
#include <string>

#include "core/QuantityState.h"

namespace kivora {

inline constexpr const char* CoefficientFileName = "Mus2018.dat";

// Reads the table into a fresh copy and replaces the state's seven columns (bins 1..300) only
// when the whole read succeeded; then MuEnRatio[i] = MuEnWater[i] / MuEnAir[i] and
// TotalFluence = 1×10⁸. On failure nothing in the state changes and the result is a message
// that names the file, the path tried, the record and line where the fault is, and the cause.
std::optional<std::string> LoadCoefficients(
    QuantityState& state, const std::filesystem::path& file = CoefficientFileName);

}  // namespace kivora
