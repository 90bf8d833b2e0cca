#include "screens/explorer/RoundScale.h"

#include <cmath>

namespace kivora {
namespace {

constexpr double kRoom = 1.02;
constexpr int kMostSteps = 5;
constexpr double kLeastFill = 0.4;

}  // namespace

RoundScale RoundScaleFor(double largest) {
    if (!(largest > 0) || !std::isfinite(largest)) return {1, 0.2};
    const double reach = largest * kRoom;
    const double decade = std::pow(10, std::floor(std::log10(reach / kMostSteps)));
    double step = 10 * decade;
    for (const double mantissa : {1.0, 2.0, 5.0})
        if (reach / (mantissa * decade) <= kMostSteps) {
            step = mantissa * decade;
            break;
        }
    return {std::ceil(reach / step) * step, step};
}

RoundScale HeldRoundScale(double largest, const std::optional<RoundScale>& current) {
    if (current && largest <= current->top && largest >= kLeastFill * current->top) return *current;
    return RoundScaleFor(largest);
}

}  // namespace kivora
