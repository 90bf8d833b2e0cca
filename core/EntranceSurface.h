#pragma once
// The entrance surface air kerma of a radiograph: the incident air kerma, free in air at the
// skin for the mAs (the tube's output moved by the inverse square to the focus–skin distance),
// times the backscatter factor of a water phantom for the beam and the field, interpolated in a
// published Monte Carlo table (data/backscatter-water.tsv names it).

#include <optional>

#include "core/BeamSnapshot.h"
#include "core/Message.h"
#include "core/TubeOutput.h"

namespace kivora {

// The table's reach: tube voltages, and sides of the square field at the skin.
inline constexpr double BackscatterLowestVoltage = 50;    // kV
inline constexpr double BackscatterHighestVoltage = 150;  // kV
inline constexpr double BackscatterSmallestField = 5;     // cm
inline constexpr double BackscatterLargestField = 35;     // cm

struct Backscatter {
    // Why the table gives no factor (BackscatterVoltageOutside, BackscatterHvlOutside,
    // BackscatterFieldOutside); then Factor is 0.
    std::optional<Message> Refusal;
    double Factor = 0;
};

// The factor for a beam of `kV` whose first half-value layer is `hvl1` mm Al, for a square field
// of side `field` cm at the skin. The table gives each voltage (every 10 kV) a factor by HVL1
// (linear between its beams) and each field side by side (linear between 5, 10, 20, 25 and 35 cm);
// between two voltages the factor is the linear mean of theirs at the same HVL1. An HVL1 softer
// than the table's softest beam at a voltage takes that beam's factor, down to 80 % of its HVL1;
// softer still, or harder than the hardest, the beam is refused (the bounds interpolated between
// the two voltages).
Backscatter BackscatterFactor(double kV, double hvl1, double field);

struct EntranceDose {
    // Why there is none: the beam's rejection, MasNotPositive, FocusSkinDistanceNotPositive, or
    // the table's refusal. Then everything below is 0.
    std::optional<Message> Refusal;
    double IncidentAirKerma = 0;  // Gy, free in air at the skin
    double Backscatter = 0;
    double EntranceSurfaceAirKerma = 0;  // Gy
};

EntranceDose EntranceAt(const TubeCalibration& tube, const BeamSnapshot& beam, double mas,
                        double focusSkinDistance, double field);

}  // namespace kivora
