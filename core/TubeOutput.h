#pragma once
// The tube's output in absolute terms: the air kerma per mAs at 1 m from the focus (µGy/mAs) is
// the model's output per mAs (BeamSnapshot::AirKermaPerMas, in its own units) times one tube
// constant. The constant is that of a typical tube, fitted to a published survey of measured
// outputs, or one calibrated from a single reading on the student's own tube; either holds for
// every beam of that tube, at other voltages, filters and waveforms.

#include <memory>
#include <optional>

#include "core/BeamSnapshot.h"

namespace kivora {

inline constexpr double OneMetre = 100;  // cm

// Inverse square: a kerma at 1 m moved to `distance` cm from the focus, and back.
double FromOneMetre(double atOneMetre, double distance);
double ToOneMetre(double atDistance, double distance);

// The survey's mean output at `kV`, moved from the survey's distance to 1 m: µGy/mAs.
double SurveyOutput(double kV);

// The typical tube is fitted at one beam: the program's default tube (SpectrumConditions) at
// 80 kV, constant potential, with no added filter.
inline constexpr double TypicalTubeVoltage = 80;
BeamConditions TypicalTubeBeam();

// One reading of the tube's output, of the beam measured.
struct TubeReading {
    BeamConditions Beam;
    double Output = 0;           // µGy/mAs at Distance
    double Distance = OneMetre;  // cm from the focus
};

struct TubeCalibration {
    double Constant = 0;                 // µGy/mAs at 1 m per unit of AirKermaPerMas
    std::optional<TubeReading> Reading;  // the reading it was set from; none: the typical tube
};

// The typical tube: its output at TypicalTubeBeam is the survey's at 80 kV. Nothing when that
// beam cannot be computed (no coefficient table).
std::optional<TubeCalibration> TypicalTube(std::shared_ptr<const CoefficientTable> table);

// The tube whose output at the reading's beam is the reading, moved to 1 m. Nothing when the
// beam is not computed, or the output or the distance is not a finite number above 0.
std::optional<TubeCalibration> CalibrateTube(std::shared_ptr<const CoefficientTable> table,
                                             const TubeReading& reading);

// The beam's air kerma per mAs at 1 m, µGy/mAs; 0 for a beam not computed.
double OutputAtOneMetre(const TubeCalibration& tube, const BeamSnapshot& beam);

// What a beam gives at a distance for an mAs: the air kerma free in air, and beside it the
// exposure and the dose to water in the proportions of the beam's own totals.
struct BeamDose {
    double AirKerma = 0;   // Gy
    double Exposure = 0;   // C/kg
    double WaterDose = 0;  // Gy
};

// Nothing for a beam not computed, or an mAs or distance that is not a finite number above 0.
std::optional<BeamDose> DoseAt(const TubeCalibration& tube, const BeamSnapshot& beam, double mas,
                               double distance);

}  // namespace kivora
