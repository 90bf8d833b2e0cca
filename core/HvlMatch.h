#pragma once
// The added aluminium that gives the model's beam a wanted first half-value layer: a measured
// one, or that of a standard radiation quality.

#include <memory>
#include <optional>
#include <string>

#include "core/BeamSnapshot.h"
#include "core/Message.h"
#include "core/ReferenceQualities.h"

namespace kivora {

inline constexpr double MaxMatchedAluminium = 20;  // mm; the added aluminium is looked for in 0–20
// The model's HVL1 comes in steps of 0.001 mm; a match lies within half of one of the target,
// so that the beam's HVL1 is the target rounded to 0.001 mm.
inline constexpr double HvlMatchTolerance = 0.0005;

enum class HvlReach {
    Matched,
    TooSoft,   // the target is below the HVL1 of the tube with no added aluminium
    TooHard,   // the target is above the HVL1 behind 20 mm of added aluminium
    NoTarget,  // the target is not a number
    Rejected,  // the conditions cannot be computed (Beam.Rejection says why)
};

struct HvlMatch {
    HvlReach Reach = HvlReach::NoTarget;
    double Aluminium = 0;  // mm; the one found when Matched
    // At Aluminium when Matched; else the end of the range nearest the target (no added
    // aluminium when too soft, 20 mm when too hard), or the beam refused.
    BeamSnapshot Beam;
    // The model's HVL1 with no added aluminium and behind 20 mm, when both were computed.
    double SoftestHVL1 = 0;
    double HardestHVL1 = 0;
};

// Solves for the added aluminium (0–20 mm) that brings the model's HVL1 (MeasureBeamQuality of
// SnapshotBeam) to within HvlMatchTolerance of targetHvl1. The conditions' AddedAluminium is
// not used; the rest, added copper included, are kept. HVL1 rises with the added aluminium, so
// the target, bracketed by the two ends, is closed in on by false position (the Illinois
// variant) with a bounded number of beams computed.
HvlMatch MatchHvl1(std::shared_ptr<const CoefficientTable> table, const BeamConditions& conditions,
                   double targetHvl1);

// A standard quality on this tube: constant potential at the quality's tube voltage, the target
// angle, inherent filtration and added copper of `tube` kept, matched to the quality's HVL1.
HvlMatch MatchReferenceQuality(std::shared_ptr<const CoefficientTable> table,
                               const SpectrumConditions& tube, const ReferenceQuality& quality);

// Why a match has no aluminium: the HVL1 out of reach with the end's HVL1 (Hvl1BelowReach,
// Hvl1AboveReach), no target (Hvl1NotNumber) or the beam's rejection; nothing for a match that
// was found.
std::optional<Message> MatchWarning(const HvlMatch& match);

}  // namespace kivora
