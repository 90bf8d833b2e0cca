#include "core/Spectrum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kivora {
namespace {

// The model's own value of π; sin 90° is then 0.99999999999912, which keeps the bin at E = V
// of an integral tube voltage empty.
constexpr double ModelPi = 3.14159;
double Radians(double degrees) { return ModelPi * degrees / 180.0; }

constexpr double TungstenDensity = 19.3;  // g/cm³

// K lines of tungsten: bin and share of the characteristic yield.
struct KLine {
    int bin;
    double share;
};
constexpr KLine KLines[] = {{119, 0.5048}, {116, 0.2908}, {134, 0.162}, {138, 0.0424}};

// Photon bins are summed side by side in groups of this many, at the same electron energy: the
// recurrences of neighbouring bins are independent, so the processor runs them in parallel, two
// to a vector register. Four keeps all their running values in registers.
constexpr int Lanes = 4;

// Every group starts at a bin first ≡ 2 (mod Lanes).
constexpr int GroupFirst(int i) { return i - (i - 2) % Lanes; }

// The weight of one term of the bremsstrahlung sum apart from the target attenuation and the
// phase's yield factor, for photon bin i and electron energy T = 0.5·j (j ≥ i):
//   K(i, j) = (1 − 5.049x + 10.847x² − 10.516x³ + 3.842x⁴) · (1 + 511/T) / S(T),  x = E/T,
// with S(T) = 1036.1·exp(−0.04695·T) + 202.41. It depends on neither the phase nor the
// conditions, so it is evaluated once. Stored by electron energy j, so that a group of
// neighbouring bins at one j lies side by side; each column is padded with K = 0 for i > j to
// whole groups.
class TermWeights {
  public:
    TermWeights() : columnStart_(BinCount + 2) {
        std::size_t next = 0;
        for (int j = 2; j <= BinCount; ++j) {
            columnStart_[j] = next;
            next += GroupFirst(j) + Lanes - 2;
        }
        values_.resize(next);
        for (int j = 2; j <= BinCount; ++j) {
            const double t = BinEnergy(j);
            const double perStopping = (1 + 511 / t) / (1036.1 * std::exp(-0.04695 * t) + 202.41);
            for (int i = 2; i <= j; ++i) {
                // E/T = (0.5·i)/(0.5·j) rounds exactly as i/j does.
                const double x = BinEnergy(i) / t;
                const double shape = (((1 - 5.049 * x) + 10.847 * (x * x)) - 10.516 * (x * x * x)) +
                                     3.842 * (x * x * x * x);
                values_[columnStart_[j] + (i - 2)] = shape * perStopping;
                max_ = std::max(max_, shape * perStopping);
            }
        }
    }
    // K(first + l, j) for l = 0 .. Lanes − 1.
    const double* Group(int j, int first) const {
        return values_.data() + columnStart_[j] + (first - 2);
    }
    double Max() const { return max_; }

  private:
    std::vector<std::size_t> columnStart_;
    std::vector<double> values_;
    double max_ = 0;
};

const TermWeights& Weights() {
    static const TermWeights weights;
    return weights;
}

// How far the attenuation factors are carried by multiplication before they are computed
// afresh: the rounding error of the factors grows with the square of the distance, about
// AnchorSpacing² units in the last place at worst.
constexpr int AnchorSpacing = 64;
// exp(MaxGrowth) and its products with the ratios stay finite.
constexpr double MaxGrowth = 700;

// What one phase's attenuation depends on, per electron energy T = 0.5·j.
struct PhasePaths {
    int lastJ;          // the highest j with T ≤ T0
    Bins depth;         // d(T) = cot·(T0² − T²)/(C·19.3): the path out of the target, cm
    Bins step;          // d(T − 0.5) − d(T) = cot·(0.5·(j − 0.5))/(C·19.3)
    double stepGrowth;  // step(T) − step(T − 0.5) = cot·0.5/(C·19.3)
};

// Σ_{j = i .. lastJ} exp(−μ_i·d(T_j))·K(i, j) for the bins i = first .. first + Lanes − 1 (those
// above lastJ give 0), from the highest electron energy down.
//
// Along a row the attenuation a_j = exp(−μ·d(T_j)) obeys a_{j−1} = a_j·r_j with
// r_j = exp(−μ·step_j), and r_{j−1} = r_j·q with q = exp(μ·stepGrowth): two multiplications a
// term instead of an exponential. Downwards the terms shrink, so an underflow only cuts off
// terms that no longer count. Every AnchorSpacing terms a_j and r_j are computed afresh; a group
// stops early once what is left of every row is below 2⁻⁶⁰ of what the row has gathered. Where
// q would overflow, or the attenuation is a gain (μ·cot < 0), the terms are summed one by one.
// The top term's attenuation is the model's own expression, so a row that the target absorbs
// completely (its top term underflows to 0) gives exactly 0, as in the model.
std::array<double, Lanes> SumGroup(const Bins& muW, const PhasePaths& paths, int first) {
    const TermWeights& weights = Weights();
    const int lastJ = paths.lastJ;
    const int rows = std::min(Lanes, lastJ - first + 1);
    std::array<double, Lanes> sums{}, mu{}, growth{};
    bool recurrence = true;
    for (int l = 0; l < rows; ++l) {
        mu[l] = muW[first + l];
        const double exponent = mu[l] * paths.stepGrowth;
        recurrence = recurrence && exponent >= 0 && exponent <= MaxGrowth;
        growth[l] = std::exp(exponent);
    }
    if (!recurrence) {
        for (int l = 0; l < rows; ++l)
            for (int j = first + l; j <= lastJ; ++j)
                sums[l] += std::exp(-(mu[l] * paths.depth[j])) * weights.Group(j, first)[l];
        return sums;
    }

    std::array<double, Lanes> attenuation{}, ratio{};
    for (int top = lastJ; top >= first; top -= AnchorSpacing) {
        bool rest = false;
        for (int l = 0; l < rows; ++l) {
            attenuation[l] = std::exp(-(mu[l] * paths.depth[top]));
            ratio[l] = std::exp(-(mu[l] * paths.step[top]));
            // The terms left are each at most attenuation·max K.
            const double bound = attenuation[l] * weights.Max() * (top - first + 1);
            rest = rest || !(bound <= 0x1p-60 * sums[l]);
        }
        if (!rest) break;
        const int bottom = std::max(first, top - AnchorSpacing + 1);
        for (int j = top; j >= bottom; --j) {
            // Unrolled, the lanes' values stay in registers instead of going through memory.
            const double* k = weights.Group(j, first);
#pragma GCC unroll Lanes
            for (int l = 0; l < Lanes; ++l) {
                sums[l] += attenuation[l] * k[l];
                attenuation[l] *= ratio[l];
                ratio[l] *= growth[l];
            }
        }
    }
    return sums;
}

// One phase of peak electron energy t0: bins 2 while i ≤ 2·t0, K lines included.
void ComputePhase(const Bins& muW, double t0, double cot, Bins& phase) {
    const double c = (((141766 + 12157 * t0) - 111.046 * (t0 * t0)) + 0.552536 * (t0 * t0 * t0)) -
                     0.000970158 * (t0 * t0 * t0 * t0);
    const double yieldFactor = 0.03658 + 2.9e-5 * t0;
    const double depthScale = c * TungstenDensity;
    const double t0Squared = t0 * t0;

    PhasePaths paths{1, {}, {}, cot * (0.5 / depthScale)};
    while (paths.lastJ < BinCount && BinEnergy(paths.lastJ + 1) <= t0) ++paths.lastJ;
    for (int j = 2; j <= paths.lastJ; ++j) {
        const double t = BinEnergy(j);
        paths.depth[j] = cot * ((t0Squared - t * t) / depthScale);
        paths.step[j] = cot * ((0.5 * (j - 0.5)) / depthScale);
    }

    double total = 0;
    for (int first = 2; first <= paths.lastJ; first += Lanes) {
        const std::array<double, Lanes> sums = SumGroup(muW, paths, first);
        for (int i = first; i < first + Lanes && i <= paths.lastJ; ++i) {
            phase[i] = yieldFactor * sums[i - first];
            total += phase[i];
        }
    }

    if (t0 > 70) {
        const double k = (std::sqrt(8.79856 * t0 - 595.149) - 4.55528) / 4.39928;
        const double p = 0.01 * (k * total);
        for (const KLine& line : KLines) phase[line.bin] += line.share * p;
    }
}

}  // namespace

std::vector<WaveformPhase> WaveformPhases(Waveform waveform) {
    if (waveform == Waveform::ConstantPotential) return {{90, 1.0}};
    std::vector<WaveformPhase> phases;
    const bool singlePhase = waveform == Waveform::SinglePhaseFullWave;
    for (int a = singlePhase ? 2 : 75; a <= 90; a += singlePhase ? 2 : 1) {
        double weight = 1.0;
        if (singlePhase) {
            double r = std::sin(Radians(a)) / 0.75;
            if (r > 1.0) r = 1.0;
            weight = std::pow(r, 1.5);
        }
        phases.push_back({static_cast<double>(a), weight});
    }
    return phases;
}

ValidatedConditions ValidateConditions(const SpectrumConditions& typed) {
    ValidatedConditions result{typed, {}, std::nullopt};
    SpectrumConditions& c = result.Conditions;

    if (c.TubeVoltage > 150) {
        result.Corrections.push_back(
            {{MessageCode::MaxVoltage}, ConditionField::TubeVoltage, "150"});
        c.TubeVoltage = 150;
    } else if (c.TubeVoltage <= 30) {
        result.Corrections.push_back(
            {{MessageCode::MinVoltage}, ConditionField::TubeVoltage, "30"});
        c.TubeVoltage = 30;
    }
    if (c.InherentFiltration * 0.1 < 0.1) {
        result.Corrections.push_back(
            {{MessageCode::MinInherent}, ConditionField::InherentFiltration, "1"});
        c.InherentFiltration = 1;
    }

    // Outside 0 < θ ≤ 90° the cotangent is infinite, crosses zero or is negative, and the
    // target attenuation turns into a gain.
    if (!(c.TargetAngle > 0 && c.TargetAngle <= 90))
        result.Rejection = Message{MessageCode::TargetAngle};
    else if (c.AddedAluminium < 0 || c.AddedCopper < 0)
        result.Rejection = Message{MessageCode::NegativeFilter};
    return result;
}

bool ChangesValue(const ConditionCorrection& correction, const SpectrumConditions& typed,
                  const SpectrumConditions& corrected) {
    return correction.Field == ConditionField::TubeVoltage
               ? typed.TubeVoltage != corrected.TubeVoltage
               : typed.InherentFiltration != corrected.InherentFiltration;
}

std::optional<Message> ComputeSpectrum(QuantityState& state, const SpectrumConditions& conditions) {
    // Without attenuation in the target and the filters the model would still give a spectrum,
    // one that looks right and is not.
    if (!state.Coefficients) return Message{MessageCode::NoCoefficients};
    const CoefficientTable& table = *state.Coefficients;
    const double v = conditions.TubeVoltage;
    const double tInherent = conditions.InherentFiltration * 0.1;  // mm → cm
    const double tAluminium = conditions.AddedAluminium * 0.1;
    const double tCopper = conditions.AddedCopper * 0.1;
    const double cot = 1 / std::tan(Radians(conditions.TargetAngle));

    // Computed into scratch arrays so that a rejected spectrum leaves the state as it was. The
    // phase spectrum keeps, above the bins a phase computes, what the phase before left there.
    Bins fluence{};
    Bins phase = state.PhaseSpectrum;
    const std::vector<WaveformPhase> phases = WaveformPhases(state.Rectification);
    const int n = static_cast<int>(phases.size());
    double t0 = 0;
    for (const WaveformPhase& p : phases) {
        t0 = std::sin(Radians(p.Angle)) * v;
        ComputePhase(table.MuW, t0, cot, phase);
        for (int i = 2; i <= 2 * t0 && i <= BinCount; ++i)
            fluence[i] = fluence[i] + p.Weight * phase[i];
    }
    for (int i = 2; i <= 2 * t0 && i <= BinCount; ++i) fluence[i] = fluence[i] / n;

    double unfiltered = 0;
    for (int i = 1; i <= BinCount; ++i) unfiltered = unfiltered + fluence[i];
    if (!(unfiltered > 0)) return Message{MessageCode::SelfAbsorbed};

    for (int i = 2; i <= 2 * v && i <= BinCount; ++i)
        fluence[i] = ((fluence[i] * std::exp(-(tInherent + tAluminium) * table.MuAl[i])) *
                      std::exp(-tCopper * table.MuCu[i])) /
                     BinEnergy(i);

    double sum = 0;
    for (int i = 1; i <= BinCount; ++i) sum = sum + fluence[i];
    const double normFactor = ReferenceFluence / sum;
    if (!(sum > 0) || !std::isfinite(sum) || !std::isfinite(normFactor))
        return Message{MessageCode::OpaqueFilter};
    for (int i = 1; i <= BinCount; ++i) fluence[i] = normFactor * fluence[i];

    double plotMax = 0;
    for (int i = 2; i <= 2 * v && i <= BinCount; ++i)
        if (fluence[i] > plotMax) plotMax = fluence[i];

    for (int i = 1; i <= BinCount; ++i) state.Fluence[i] = fluence[i];
    state.PhaseSpectrum = phase;
    state.NormFactor = normFactor;
    state.TotalFluence = ReferenceFluence;
    state.PlotMax = plotMax;
    return std::nullopt;
}

}  // namespace kivora
