#pragma once
// One beam computed whole from its conditions, with the figures that describe it: what the beam
// explorer shows for the live beam and for each pinned one. It computes on a state of its own
// and shares only the coefficient table, which cannot change.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BeamQuality.h"
#include "core/Message.h"
#include "core/QuantityState.h"
#include "core/Spectrum.h"
#include "core/SummaryConversion.h"

namespace kivora {

struct BeamConditions {
    SpectrumConditions Conditions;
    Waveform Rectification = Waveform::ConstantPotential;
};

struct BeamSnapshot {
    BeamConditions Computed;  // the conditions as computed, after the corrections
    // The warnings of the corrections made (the spectrum window's), in order.
    std::vector<Message> Corrections;
    // Why nothing was computed (the spectrum window's warning); then everything below is empty.
    std::optional<Message> Rejection;
    // The whole chain's arrays and totals, the coefficient table shared.
    QuantityState State;
    BeamQuality Quality;
    std::array<double, SummaryQuantityCount> Totals{};  // Φ, Ψ, Ka, X, D_water
    // The air kerma of the beam before its normalisation to 1×10⁸ photons/cm², in the model's
    // own units: Ka / NormFactor. Only its ratio between two beams means anything: the ratio of
    // their air kerma per mAs.
    double UnnormalisedAirKerma = 0;
};

// Validates the conditions as the spectrum window does (ValidateConditions), then runs the whole
// chain (RunChain) and measures the beam (MeasureBeamQuality) on a state of its own.
BeamSnapshot SnapshotBeam(std::shared_ptr<const CoefficientTable> table,
                          const BeamConditions& conditions);

// This beam's air kerma per mAs over the other's; 0 when either is not computed or is 0.
double RelativeOutput(const BeamSnapshot& beam, const BeamSnapshot& reference);

// The tube voltage over one mains period, as a fraction of the peak, for the chart of the
// waveform: `samples` points evenly over the period (the first at its start). Constant potential
// is flat at 1; three-phase 12-pulse ripples between sin 75° and 1, twelve times a period;
// single-phase full-wave is |sin| of the mains phase, twice a period.
std::vector<double> WaveformCurve(Waveform waveform, int samples);

}  // namespace kivora
