#pragma once
// Proportional conversion of the five totals of one beam.

#include <array>
#include <string>
#include <string_view>

#include "core/QuantityState.h"

namespace kivora {

// Quantity indices 1..5: Φ, Ψ, Ka, X, D_water.
inline constexpr int SummaryQuantityCount = 5;
using SummaryTexts = std::array<std::string, SummaryQuantityCount>;

// The five totals (index k−1 for quantity k) as the state stores them.
std::array<double, SummaryQuantityCount> StoredTotals(const QuantityState& state);

// Five texts for quantity k (1..5) typed as `typed`: the typed value itself for k, and
// (typed / T[k])·T[j] for the others, all through FormatScientific. A stored total of 0 for k,
// or any non-finite result, gives an empty text. Reads the state and changes nothing.
SummaryTexts ScaleTotals(const QuantityState& state, int k, std::string_view typed);

}  // namespace kivora
