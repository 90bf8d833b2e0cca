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
    // The beam's air kerma per mAs in the model's own units: Ka / NormFactor (the air kerma
    // before the normalisation to 1×10⁸ photons/cm²) over MeanTubeCurrent. Only its ratio
    // between two beams means anything, or its product with a tube constant.
    double AirKermaPerMas = 0;
};

// Validates the conditions as the spectrum window does (ValidateConditions), then runs the whole
// chain (RunChain) and measures the beam (MeasureBeamQuality) on a state of its own.
BeamSnapshot SnapshotBeam(std::shared_ptr<const CoefficientTable> table,
                          const BeamConditions& conditions);

// The mean tube current over the waveform, as a fraction of the peak current: Σw / n over the
// phases of WaveformPhases, whose weights stand for the current in each phase.
//
// The spectrum is the mean over the n phases, equally spaced in time, of each phase's spectrum
// per unit current times the current in it, w_a at a peak current of 1: it is the output per
// unit time at a peak current of 1. A tube's mAs is its mean current times the time, and the
// mean current is Σw / n of the peak; so the output per mAs is the spectrum divided by Σw / n,
// which is Σ w_a·φ_a / Σ w_a. That is 1 for constant potential and three-phase 12-pulse, and
// about 0.71 for single-phase full-wave, whose current fades as the voltage falls.
double MeanTubeCurrent(Waveform waveform);

// This beam's air kerma per mAs over the other's; 0 when either is not computed or is 0.
double RelativeOutput(const BeamSnapshot& beam, const BeamSnapshot& reference);

// The tube voltage over one mains period, as a fraction of the peak, for the chart of the
// waveform: `samples` points evenly over the period (the first at its start). Constant potential
// is flat at 1; three-phase 12-pulse ripples between sin 75° and 1, twelve times a period;
// single-phase full-wave is |sin| of the mains phase, twice a period.
std::vector<double> WaveformCurve(Waveform waveform, int samples);

}  // namespace kivora
