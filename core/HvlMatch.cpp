#include "core/HvlMatch.h"

#include <cmath>

namespace kivora {
namespace {

// False position halves its interval at least every other step when the Illinois rule applies;
// 60 steps are far beyond what the 0.001 mm steps of HVL1 need over 20 mm.
constexpr int MaxSteps = 60;
// HVL1 and the target are decimals such as 1.42 held as doubles: equal to half a step may
// differ from it by a rounding error.
constexpr double Tolerance = HvlMatchTolerance + 1e-9;

}  // namespace

HvlMatch MatchHvl1(std::shared_ptr<const CoefficientTable> table, const BeamConditions& conditions,
                   double targetHvl1) {
    HvlMatch match;
    const auto beamAt = [&](double aluminium) {
        BeamConditions filtered = conditions;
        filtered.Conditions.AddedAluminium = aluminium;
        return SnapshotBeam(table, filtered);
    };
    match.Beam = beamAt(0);
    if (match.Beam.Rejection) {
        match.Reach = HvlReach::Rejected;
        return match;
    }
    if (std::isnan(targetHvl1)) return match;

    BeamSnapshot hardest = beamAt(MaxMatchedAluminium);
    match.SoftestHVL1 = match.Beam.Quality.HVL1;
    match.HardestHVL1 = hardest.Quality.HVL1;
    // f(t) = HVL1(t) − target, negative at `low` and positive at `high` once bracketed.
    double low = 0, high = MaxMatchedAluminium;
    double fLow = match.SoftestHVL1 - targetHvl1, fHigh = match.HardestHVL1 - targetHvl1;
    if (std::abs(fLow) <= Tolerance) {
        match.Reach = HvlReach::Matched;
        return match;
    }
    if (fLow > 0) {
        match.Reach = HvlReach::TooSoft;
        return match;
    }
    if (fHigh < -Tolerance) {
        match.Reach = HvlReach::TooHard;
        match.Beam = std::move(hardest);
        return match;
    }
    if (fHigh <= Tolerance) {
        match.Reach = HvlReach::Matched;
        match.Aluminium = MaxMatchedAluminium;
        match.Beam = std::move(hardest);
        return match;
    }
    // Illinois: an end kept twice in a row has its value halved, so that the other end moves
    // too. A step that leaves more than 3/4 of the interval is followed by a bisection, so the
    // interval at least halves every two steps whatever the shape of HVL1.
    int kept = 0;  // +1: the last step moved `low`; −1: it moved `high`
    bool bisect = false;
    for (int step = 0; step < MaxSteps; ++step) {
        const double width = high - low;
        double t = bisect ? low + width / 2 : low - fLow * width / (fHigh - fLow);
        if (!(t > low && t < high)) t = low + width / 2;
        BeamSnapshot beam = beamAt(t);
        const double f = beam.Quality.HVL1 - targetHvl1;
        if (std::abs(f) <= Tolerance) {
            match.Reach = HvlReach::Matched;
            match.Aluminium = t;
            match.Beam = std::move(beam);
            return match;
        }
        if (f < 0) {
            low = t;
            fLow = f;
            if (kept == 1) fHigh /= 2;
            kept = 1;
        } else {
            high = t;
            fHigh = f;
            if (kept == -1) fLow /= 2;
            kept = -1;
        }
        bisect = high - low > 0.75 * width;
    }
    // The interval is by now far narrower than any change of 0.001 mm in HVL1 needs: its nearer
    // end is the match.
    match.Reach = HvlReach::Matched;
    match.Aluminium = -fLow < fHigh ? low : high;
    match.Beam = beamAt(match.Aluminium);
    return match;
}

HvlMatch MatchReferenceQuality(std::shared_ptr<const CoefficientTable> table,
                               const SpectrumConditions& tube, const ReferenceQuality& quality) {
    BeamConditions conditions{tube, Waveform::ConstantPotential};
    conditions.Conditions.TubeVoltage = quality.TubeVoltage;
    return MatchHvl1(std::move(table), conditions, quality.HVL1);
}

std::optional<Message> MatchWarning(const HvlMatch& match) {
    switch (match.Reach) {
        case HvlReach::Matched:
            return std::nullopt;
        case HvlReach::TooSoft:
            return Message{MessageCode::Hvl1BelowReach, {match.SoftestHVL1}};
        case HvlReach::TooHard:
            return Message{MessageCode::Hvl1AboveReach, {match.HardestHVL1}};
        case HvlReach::NoTarget:
            return Message{MessageCode::Hvl1NotNumber};
        case HvlReach::Rejected:
            return match.Beam.Rejection;
    }
    return std::nullopt;
}

}  // namespace kivora
