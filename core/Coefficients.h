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
#include <memory>
#include <optional>
#include <string>

#include "core/Message.h"
#include "core/QuantityState.h"

namespace kivora {

inline constexpr const char* CoefficientFileName = "Mus2018.dat";

// What reading the table gave: exactly one of the two is set.
struct CoefficientLoad {
    std::shared_ptr<const CoefficientTable> Table;  // bins 1..300, MuEnRatio = MuEnWater / MuEnAir
    // Why the file could not be read whole: the fault, with the file, the path tried and, for an
    // item, its record and line.
    std::optional<Message> Error;
};

// Reads the whole table; nothing of a table read in part is kept.
CoefficientLoad LoadCoefficients(const std::filesystem::path& file = CoefficientFileName);

}  // namespace kivora
