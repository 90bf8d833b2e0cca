#pragma once
// The whole chain of quantities in one call, from the condition texts as typed to the totals.
// The windows run the same steps one by one, each on its own button.

#include <optional>
#include <string>
#include <vector>

#include "core/QuantityState.h"
#include "core/Spectrum.h"

namespace kivora {

// The five exposure conditions as typed into the spectrum window; the defaults are the window's.
struct ConditionTexts {
    std::string TubeVoltage = "100";
    std::string TargetAngle = "12";
    std::string InherentFiltration = "2.5";
    std::string AddedAluminium = "0";
    std::string AddedCopper = "0";
};

struct ChainOutcome {
    SpectrumConditions Conditions;                 // computed with, after the corrections
    std::vector<ConditionCorrection> Corrections;  // in the order the spectrum window shows them
    std::optional<Message> Rejection;              // why nothing was computed
    double SpectrumPlotMax = 0;                    // the largest φ(E) bin
};

// Reads the texts with ParseNumber and validates them; conditions that validation rejects leave
// state as it was, the others, corrected, go through RunChain.
ChainOutcome RunWholeChain(QuantityState& state, const ConditionTexts& typed);

// Computes the spectrum of conditions that ValidateConditions has passed, then the energy
// fluence, the air kerma, the exposure and the water dose, into state, which must hold the
// coefficient table and Rectification. The totals are those the steps leave in state; PlotMax
// ends as the largest d_water(E) bin. A spectrum that ComputeSpectrum refuses leaves state as
// it was, its warning the outcome's Rejection.
ChainOutcome RunChain(QuantityState& state, const SpectrumConditions& conditions);

}  // namespace kivora
