#pragma once
// The student's own measurement of a tube: the model fitted to its first half-value layer, the
// other figures of the fitted beam beside the measured ones, and, given the air kerma measured,
// the five totals of the fitted beam at that air kerma.
//
// The air kerma is that at the point of measurement: typed in Gy, or in µGy/mAs together with
// the mAs and the distance of the measurement, when it is K = (µGy/mAs)·mAs·1×10⁻⁶ Gy. The five
// totals are those of the beam at that same point; the distance is kept with them to say where
// that is, and no inverse-square law is applied.

#include <memory>
#include <optional>
#include <string>

#include "core/BeamSnapshot.h"
#include "core/HvlMatch.h"
#include "core/SummaryConversion.h"

namespace kivora {

enum class KermaUnit { Gray, MicroGrayPerMas };

// The measurement as typed; each text is read with ReadWholeNumber (full-width digits too).
struct MeasurementTexts {
    std::string HVL1{};      // mm Al
    std::string HVL2{};      // mm Al; empty: not measured
    std::string AirKerma{};  // empty: not measured
    KermaUnit Unit = KermaUnit::Gray;
    std::string Mas{};       // with µGy/mAs
    std::string Distance{};  // cm, with µGy/mAs
};

struct MeasurementFit {
    // Why nothing was fitted: the first entry that cannot be used, or an HVL1 that no added
    // aluminium reaches (MatchWarning). Then nothing below is set.
    std::optional<Message> Rejection;
    HvlMatch Match;  // the added aluminium found and the beam computed with it
    double MeasuredHVL1 = 0;
    std::optional<double> MeasuredHVL2;
    std::optional<double> MeasuredHomogeneity;    // measured HVL1 / measured HVL2
    std::optional<double> HVL2Difference;         // model − measured, mm Al
    std::optional<double> HomogeneityDifference;  // model − measured
    std::optional<double> AirKerma;               // Gy at the point of measurement
    std::optional<double> Distance;               // cm, with µGy/mAs
    // The five totals of the fitted beam at that air kerma: ScaleTotals with quantity 3 (Ka)
    // typed as the air kerma text in Gy (the one typed, or K written out in full precision).
    std::optional<SummaryTexts> Totals;
};

// The tube's conditions are those of MatchHvl1 (its AddedAluminium unused).
MeasurementFit FitMeasurement(std::shared_ptr<const CoefficientTable> table,
                              const BeamConditions& tube, const MeasurementTexts& measured);

}  // namespace kivora
