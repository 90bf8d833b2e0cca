#include "core/TubeOutput.h"

#include <cmath>

#include "core/TypicalTubeSurvey.h"

namespace kivora {
namespace {

constexpr double MicroGray = 1e-6;  // Gy

bool Positive(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

double FromOneMetre(double atOneMetre, double distance) {
    const double ratio = OneMetre / distance;
    return atOneMetre * (ratio * ratio);
}

double ToOneMetre(double atDistance, double distance) {
    const double ratio = distance / OneMetre;
    return atDistance * (ratio * ratio);
}

double SurveyOutput(double kV) {
    return ToOneMetre(survey::Coefficient * std::pow(kV, survey::Exponent), survey::Distance);
}

BeamConditions TypicalTubeBeam() {
    BeamConditions beam;
    beam.Conditions.TubeVoltage = TypicalTubeVoltage;
    return beam;
}

std::optional<TubeCalibration> TypicalTube(std::shared_ptr<const CoefficientTable> table) {
    auto tube = CalibrateTube(std::move(table),
                              {TypicalTubeBeam(), SurveyOutput(TypicalTubeVoltage), OneMetre});
    if (tube) tube->Reading.reset();
    return tube;
}

std::optional<TubeCalibration> CalibrateTube(std::shared_ptr<const CoefficientTable> table,
                                             const TubeReading& reading) {
    if (!Positive(reading.Output) || !Positive(reading.Distance)) return std::nullopt;
    const BeamSnapshot beam = SnapshotBeam(std::move(table), reading.Beam);
    const double constant = ToOneMetre(reading.Output, reading.Distance) / beam.AirKermaPerMas;
    if (beam.Rejection || !Positive(constant)) return std::nullopt;
    return TubeCalibration{constant, reading};
}

double OutputAtOneMetre(const TubeCalibration& tube, const BeamSnapshot& beam) {
    return beam.Rejection ? 0 : tube.Constant * beam.AirKermaPerMas;
}

std::optional<BeamDose> DoseAt(const TubeCalibration& tube, const BeamSnapshot& beam, double mas,
                               double distance) {
    const double perMas = OutputAtOneMetre(tube, beam);
    if (!Positive(perMas) || !Positive(mas) || !Positive(distance)) return std::nullopt;
    const double airKerma = FromOneMetre(perMas * mas, distance) * MicroGray;
    // Totals: Φ, Ψ, Ka, X, D_water of the beam normalised to 1×10⁸ photons/cm².
    const double scale = airKerma / beam.Totals[2];
    return BeamDose{airKerma, scale * beam.Totals[3], scale * beam.Totals[4]};
}

}  // namespace kivora
