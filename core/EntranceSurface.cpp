#include "core/EntranceSurface.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <vector>

#include "core/BackscatterTable.h"

namespace kivora {
namespace {

using backscatter::Beam;

constexpr double MicroGray = 1e-6;  // Gy

// The table's softest beam at each voltage is its tube with 2.5 mm Al, the program's own default
// tube; the model gives that tube an HVL1 up to 12 % below the table's (at 150 kV), so that a
// table taken strictly would refuse every beam of the default tube. Down to 80 % of the softest
// beam's HVL1 a beam takes that beam's factor: by the authors' fit of the factors that is at most
// about 2.5 % too high there.
constexpr double SoftestReach = 0.8;

bool Positive(double value) { return std::isfinite(value) && value > 0; }

double Between(double low, double high, double fraction) { return low + (high - low) * fraction; }

// The linear interpolation of `values` (one per `at`, ascending) at `x`, held at the ends.
template <typename Value>
double Interpolate(std::span<const double> at, double x, Value value) {
    if (x <= at.front()) return value(0);
    if (x >= at.back()) return value(at.size() - 1);
    const std::size_t upper = std::upper_bound(at.begin(), at.end(), x) - at.begin();
    return Between(value(upper - 1), value(upper),
                   (x - at[upper - 1]) / (at[upper] - at[upper - 1]));
}

// The beams of the table at one voltage, in order of HVL1.
std::span<const Beam> AtVoltage(double kV) {
    const auto first = std::find_if(std::begin(backscatter::Beams), std::end(backscatter::Beams),
                                    [kV](const Beam& beam) { return beam.Voltage == kV; });
    const auto last = std::find_if(first, std::end(backscatter::Beams),
                                   [kV](const Beam& beam) { return beam.Voltage != kV; });
    return {first, last};
}

// The factor of the table's beams at one voltage, for an HVL1 and a field side.
double AtVoltage(std::span<const Beam> beams, double hvl1, double field) {
    std::vector<double> hvls;
    for (const Beam& beam : beams) hvls.push_back(beam.HVL1);
    return Interpolate(hvls, hvl1, [&](std::size_t index) {
        return Interpolate(backscatter::FieldSides, field,
                           [&](std::size_t side) { return beams[index].Factors[side]; });
    });
}

}  // namespace

Backscatter BackscatterFactor(double kV, double hvl1, double field) {
    if (!(kV >= BackscatterLowestVoltage && kV <= BackscatterHighestVoltage))
        return {Message{MessageCode::BackscatterVoltageOutside, {kV}}};
    if (!(field >= BackscatterSmallestField && field <= BackscatterLargestField))
        return {Message{MessageCode::BackscatterFieldOutside, {field}}};
    // The table's voltages are every 10 kV.
    const double lowerVoltage = std::min(std::floor(kV / 10) * 10, BackscatterHighestVoltage - 10);
    const double fraction = (kV - lowerVoltage) / 10;
    const std::span<const Beam> lower = AtVoltage(lowerVoltage);
    const std::span<const Beam> upper = AtVoltage(lowerVoltage + 10);
    const double least = SoftestReach * Between(lower.front().HVL1, upper.front().HVL1, fraction);
    const double most = Between(lower.back().HVL1, upper.back().HVL1, fraction);
    if (!(hvl1 >= least && hvl1 <= most))
        return {Message{MessageCode::BackscatterHvlOutside, {hvl1, least, most, kV}}};
    return {std::nullopt,
            Between(AtVoltage(lower, hvl1, field), AtVoltage(upper, hvl1, field), fraction)};
}

EntranceDose EntranceAt(const TubeCalibration& tube, const BeamSnapshot& beam, double mas,
                        double focusSkinDistance, double field) {
    if (beam.Rejection) return {beam.Rejection};
    if (!Positive(mas)) return {Message{MessageCode::MasNotPositive}};
    if (!Positive(focusSkinDistance)) return {Message{MessageCode::FocusSkinDistanceNotPositive}};
    const Backscatter backscatter =
        BackscatterFactor(beam.Computed.Conditions.TubeVoltage, beam.Quality.HVL1, field);
    if (backscatter.Refusal) return {backscatter.Refusal};
    const double incident =
        FromOneMetre(OutputAtOneMetre(tube, beam) * mas, focusSkinDistance) * MicroGray;
    return {std::nullopt, incident, backscatter.Factor, incident * backscatter.Factor};
}

}  // namespace kivora
