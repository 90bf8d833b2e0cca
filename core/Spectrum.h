#pragma once
// Tungsten-target spectrum model (Tucker-type) and the checks on its exposure conditions.

#include <optional>
#include <string>
#include <vector>

#include "core/Message.h"
#include "core/QuantityState.h"

namespace kivora {

struct SpectrumConditions {
    double TubeVoltage = 100;         // kV (peak)
    double TargetAngle = 12;          // degrees
    double InherentFiltration = 2.5;  // mm Al equivalent
    double AddedAluminium = 0;        // mm
    double AddedCopper = 0;           // mm
};

enum class ConditionField { TubeVoltage, InherentFiltration };

// One correction that validation made: shown as a warning, after which the replacement text
// goes into the corrected field's text box.
struct ConditionCorrection {
    Message Warning;
    ConditionField Field;
    std::string Replacement;
};

struct ValidatedConditions {
    SpectrumConditions Conditions;                 // to compute with
    std::vector<ConditionCorrection> Corrections;  // in the order they must be shown
    // A condition the model cannot compute with (target angle outside 0 < θ ≤ 90°, a negative
    // added filter): shown after the corrections; then nothing is computed.
    std::optional<Message> Rejection;
};

// The phase angles (degrees) that the spectrum is averaged over for the waveform, each with its
// weight: 90° alone for constant potential; 75° to 90° by 1° for three-phase 12-pulse; 2° to 90°
// by 2° for single-phase full-wave, weighted min(sin a / 0.75, 1)^1.5. The tube voltage at phase
// a is sin a of the peak.
struct WaveformPhase {
    double Angle;
    double Weight;
};
std::vector<WaveformPhase> WaveformPhases(Waveform waveform);

// Tube voltage: above 150 kV → 150 (MaxVoltage); at or below 30 kV → 30 (MinVoltage).
// Inherent filtration below 1.0 mm → 1.0 mm (MinInherent). Refused: the target angle outside
// 0 < θ ≤ 90° (TargetAngle), then a negative added filter (NegativeFilter). Pure: shows and
// changes nothing.
ValidatedConditions ValidateConditions(const SpectrumConditions& typed);

// Whether a correction moved the value it concerns. 30 kV itself is "corrected" to 30 kV: the
// spectrum window shows that warning, but a value at a limit is no correction to a slider at its
// end or a sweep that starts there.
bool ChangesValue(const ConditionCorrection& correction, const SpectrumConditions& typed,
                  const SpectrumConditions& corrected);

// Fills Fluence (bins 1..300, normalised to 1×10⁸ photons/cm²), TotalFluence (that 1×10⁸),
// PhaseSpectrum, NormFactor and PlotMax from validated conditions, state.Rectification and
// state.Coefficients.
//
// For each phase a of the waveform (1: 90°; 2: 75..90° step 1; 3: 2..90° step 2), with
// T0 = sin(a)·V and π = 3.14159:
//   φ_a(E) = Σ_{T=E, E+0.5, …, ≤T0} exp(−μ_W(E)·d(T)) · B(E/T)·(1 + 511/T) / S(T)
//   d(T)   = cot θ · (T0² − T²) / (C(T0)·19.3)        path out of the target, cm
//   S(T)   = 1036.1·exp(−0.04695·T) + 202.41            stopping power
//   B(x)   = (0.03658 + 2.9e-5·T0)·(1 − 5.049x + 10.847x² − 10.516x³ + 3.842x⁴)
// plus the K lines (58.0, 59.5, 67.0, 69.0 keV) when T0 > 70 kV. The phases are averaged
// (single-phase weights w = min(sin a / 0.75, 1)^1.5), filtered by Al and Cu, divided by E
// and normalised. Bin 1 is never computed.
//
// When the filtered spectrum sums to zero or to a non-finite value, nothing in the state
// changes and the result is a warning: SelfAbsorbed when the target itself lets nothing out (an
// angle so small that every path through the tungsten is opaque), OpaqueFilter when the filters
// stop what it lets out, NoCoefficients when the state has no table.
std::optional<Message> ComputeSpectrum(QuantityState& state, const SpectrumConditions& conditions);

}  // namespace kivora
