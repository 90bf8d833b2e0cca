#pragma once
// The linear value axis of the explorer's spectrum chart: from 0 to a round top in round steps,
// which holds while a slider is dragged, so that a curve is seen to grow and shrink against a
// still axis instead of the axis jumping under it at every step.

#include <optional>

namespace kivora {

struct RoundScale {
    double top;
    double step;  // 1, 2 or 5 × 10ⁿ; top is a whole number of steps
    bool operator==(const RoundScale&) const = default;
};

// The scale for values up to `largest` (> 0): the coarsest round step that leaves at most five
// steps, its top the first step at or above `largest` with 2 % room. Nothing above 0 gives 0 to
// 1 in steps of 0.2.
RoundScale RoundScaleFor(double largest);

// `current` while `largest` still fits under its top and reaches at least 40 % of it; otherwise
// the scale for `largest`. A fresh scale puts `largest` above 60 % of its top, so a small change
// never brings it back at once.
RoundScale HeldRoundScale(double largest, const std::optional<RoundScale>& current);

}  // namespace kivora
