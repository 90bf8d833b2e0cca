#pragma once
// The attenuation curve of a beam: the air kerma transmitted behind extra aluminium, relative to
// that with none, the half-value layers read off the same computation as the beam's figures; and
// a student's own transmission readings set against it: normalised to the reading with no
// aluminium, their first half-value layer read off the log curve, and the added aluminium that
// brings the model's HVL1 to it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BeamSnapshot.h"
#include "core/HvlMatch.h"
#include "core/Message.h"

namespace kivora {

// The curve spans 0–20 mm Al in steps of 0.1 mm: on a logarithmic axis a beam's curve bends
// gently, and 201 points draw it smoothly at any size a window gives it.
inline constexpr double AttenuationThickest = 20;  // mm Al
inline constexpr double AttenuationStep = 0.1;     // mm Al

struct TransmissionPoint {
    double Aluminium = 0;     // mm Al
    double Transmission = 0;  // the air kerma behind it over that with none

    bool operator==(const TransmissionPoint&) const = default;
};

struct AttenuationCurve {
    // In order of thickness: the even steps, with HVL1 and HVL1 + HVL2 among them so that the
    // curve passes through the half and the quarter exactly where the figures place them.
    // Empty for a beam not computed.
    std::vector<TransmissionPoint> Points;
    double HVL1 = 0;  // mm Al, the beam's figure (BeamQuality)
    double HVL2 = 0;  // mm Al
};

// The air kerma behind `aluminiumMm` of extra aluminium over that with none (narrow beam, as the
// half-value layers are measured); 0 for a beam not computed.
double Transmission(const BeamSnapshot& beam, double aluminiumMm);

AttenuationCurve AttenuationOf(const BeamSnapshot& beam);

// One row of readings as typed: the aluminium (mm) and the reading behind it, in any unit the
// dosimeter gives. Each text is read with ReadWholeNumber; the faces pass them trimmed of spaces,
// and a row with both texts empty is not a reading.
struct TransmissionTexts {
    std::string Aluminium;
    std::string Reading;
};

struct ReadingsEvaluation {
    // Why the readings give no half-value layer; then nothing below is set. Rows are numbered
    // from 1 in the order given, blank ones counted, as the student sees them.
    std::optional<Message> Rejection;
    // The readings over the one with no aluminium, in order of thickness.
    std::vector<TransmissionPoint> Points;
    // mm Al where the readings fall to half: ln(reading) interpolated linearly in the thickness
    // between the two readings that bracket it.
    double HVL1 = 0;
    // The added aluminium that gives the model's beam that HVL1 (MatchHvl1 on the tube); a
    // reading's HVL1 out of the model's reach is told by MatchWarning of it.
    HvlMatch Match;
};

// The tube's conditions are those of MatchHvl1 (its AddedAluminium unused).
ReadingsEvaluation EvaluateReadings(std::shared_ptr<const CoefficientTable> table,
                                    const BeamConditions& tube,
                                    const std::vector<TransmissionTexts>& rows);

}  // namespace kivora
