#include "core/SummaryConversion.h"

#include "core/NumberText.h"

namespace kivora {

std::array<double, SummaryQuantityCount> StoredTotals(const QuantityState& state) {
    return {state.TotalFluence, state.TotalEnergyFluence, state.TotalAirKerma, state.Exposure,
            state.TotalWaterDose};
}

SummaryTexts ScaleTotals(const QuantityState& state, int k, std::string_view typed) {
    SummaryTexts texts;
    if (k < 1 || k > SummaryQuantityCount) return texts;
    const auto totals = StoredTotals(state);
    const double value = ParseNumber(typed);
    // With a stored total of 0 the ratio is infinite or undefined; FormatScientific leaves
    // every such result empty rather than showing a number.
    const double ratio = value / totals[k - 1];
    for (int j = 1; j <= SummaryQuantityCount; ++j)
        texts[j - 1] = FormatScientific(j == k ? value : ratio * totals[j - 1]);
    return texts;
}

}  // namespace kivora
