#include "Spectrum.h"

#include <cmath>
#include <thread>
#include <vector>

namespace kivora {
namespace {

// The model's own value of π; sin 90° is then 0.99999999999912, which keeps the bin at E = V
// of an integral tube voltage empty.
constexpr double ModelPi = 3.14159;
double Radians(double degrees) { return ModelPi * degrees / 180.0; }

constexpr double TungstenDensity = 19.3;  // g/cm³

// Phase angles (degrees) over which the waveform is averaged.
struct PhaseRange {
    int first, last, step;
};
PhaseRange Phases(double rectification) {
    if (rectification == 1) return {90, 90, 1};
    if (rectification == 2) return {75, 90, 1};
    return {2, 90, 2};
}

// K lines of tungsten: bin and share of the characteristic yield.
struct KLine {
    int bin;
    double share;
};
constexpr KLine KLines[] = {{119, 0.5048}, {116, 0.2908}, {134, 0.162}, {138, 0.0424}};

// The bremsstrahlung shape 1 − 5.049x + 10.847x² − 10.516x³ + 3.842x⁴ at x = E/T for every pair
// of photon bin i and electron energy T = 0.5·j (j ≥ i). It depends on neither the phase nor
// the conditions, so it is evaluated once; E/T = (0.5·i)/(0.5·j) rounds exactly as i/j does.
class ShapeTable {
public:
    ShapeTable() : rowStart_(BinCount + 2) {
        std::size_t next = 0;
        for (int i = 1; i <= BinCount; ++i) {
            rowStart_[i] = next;
            next += BinCount - i + 1;
        }
        values_.resize(next);
        for (int i = 1; i <= BinCount; ++i)
            for (int j = i; j <= BinCount; ++j) {
                const double x = BinEnergy(i) / BinEnergy(j);
                const double x2 = x * x;
                const double x3 = x2 * x;
                const double x4 = x3 * x;
                values_[rowStart_[i] + (j - i)] =
                    (((1 - 5.049 * x) + 10.847 * x2) - 10.516 * x3) + 3.842 * x4;
            }
    }
    // Shape values for bin i at j = i, i + 1, … 300.
    const double* Row(int i) const { return values_.data() + rowStart_[i]; }

private:
    std::vector<std::size_t> rowStart_;
    std::vector<double> values_;
};

const ShapeTable& Shapes() {
    static const ShapeTable table;
    return table;
}

// One phase of peak electron energy t0: bins 2 while i ≤ 2·t0, K lines included. What depends
// only on the electron energy T is computed once per phase; the arithmetic of each term and the
// order of every sum are those of the model.
void ComputePhase(const Bins& muW, double t0, double cot, Bins& phase) {
    const double c = (((141766 + 12157 * t0) - 111.046 * (t0 * t0)) + 0.552536 * (t0 * t0 * t0)) -
                     0.000970158 * (t0 * t0 * t0 * t0);
    const double yieldFactor = 0.03658 + 2.9e-5 * t0;
    const double depthScale = c * TungstenDensity;
    const double t0Squared = t0 * t0;

    // Electron energies T = 0.5·j for j = 2 .. while T ≤ t0.
    int lastJ = 1;
    while (lastJ < BinCount && BinEnergy(lastJ + 1) <= t0) ++lastJ;
    Bins stopping{}, relativistic{}, depth{};
    for (int j = 2; j <= lastJ; ++j) {
        const double t = BinEnergy(j);
        stopping[j] = 1036.1 * std::exp(-0.04695 * t) + 202.41;
        relativistic[j] = 1 + 511 / t;
        depth[j] = cot * ((t0Squared - t * t) / depthScale);
    }

    const ShapeTable& shapes = Shapes();
    double total = 0;
    for (int i = 2; i <= 2 * t0 && i <= BinCount; ++i) {
        const double mu = muW[i];
        const double* shape = shapes.Row(i) - i;  // shape[j] for j ≥ i
        double acc = 0;
        for (int j = i; j <= lastJ; ++j) {
            const double b = yieldFactor * shape[j];
            acc = acc + std::exp(-(mu * depth[j])) * ((b * relativistic[j]) / stopping[j]);
        }
        phase[i] = acc;
        total += acc;
    }

    if (t0 > 70) {
        const double k = (std::sqrt(8.79856 * t0 - 595.149) - 4.55528) / 4.39928;
        const double p = 0.01 * (k * total);
        for (const KLine& line : KLines) phase[line.bin] += line.share * p;
    }
}

}  // namespace

ValidatedConditions ValidateConditions(const SpectrumConditions& typed) {
    ValidatedConditions result{typed, {}, std::nullopt};
    SpectrumConditions& c = result.Conditions;

    if (c.TubeVoltage > 150) {
        result.Corrections.push_back({MaxVoltageWarning, ConditionField::TubeVoltage, "150"});
        c.TubeVoltage = 150;
    } else if (c.TubeVoltage <= 30) {
        result.Corrections.push_back({MinVoltageWarning, ConditionField::TubeVoltage, "30"});
        c.TubeVoltage = 30;
    }
    if (c.InherentFiltration * 0.1 < 0.1) {
        result.Corrections.push_back({MinInherentWarning, ConditionField::InherentFiltration, "1"});
        c.InherentFiltration = 1;
    }

    // Outside 0 < θ ≤ 90° the cotangent is infinite, crosses zero or is negative, and the
    // target attenuation turns into a gain.
    if (!(c.TargetAngle > 0 && c.TargetAngle <= 90))
        result.Rejection = TargetAngleWarning;
    else if (c.AddedAluminium < 0 || c.AddedCopper < 0)
        result.Rejection = NegativeFilterWarning;
    return result;
}

std::optional<std::string> ComputeSpectrum(QuantityState& state, const SpectrumConditions& conditions) {
    const double v = conditions.TubeVoltage;
    const double tInherent = conditions.InherentFiltration * 0.1;  // mm → cm
    const double tAluminium = conditions.AddedAluminium * 0.1;
    const double tCopper = conditions.AddedCopper * 0.1;
    const double cot = 1 / std::tan(Radians(conditions.TargetAngle));
    const bool singlePhase = state.Rectification == 3;

    // The phases are independent: they are computed on two threads, then added in their order,
    // so the result is the same as one phase after another.
    std::vector<double> angles;
    const PhaseRange range = Phases(state.Rectification);
    for (int a = range.first; a <= range.last; a += range.step) angles.push_back(a);
    const int n = static_cast<int>(angles.size());
    std::vector<double> sines(n), peaks(n);
    for (int p = 0; p < n; ++p) {
        sines[p] = std::sin(Radians(angles[p]));
        peaks[p] = sines[p] * v;
    }
    std::vector<Bins> phases(n);
    const auto computeEvery = [&](int first) {
        for (int p = first; p < n; p += 2) ComputePhase(state.MuW, peaks[p], cot, phases[p]);
    };
    if (n > 1) {
        std::thread helper(computeEvery, 1);
        computeEvery(0);
        helper.join();
    } else {
        computeEvery(0);
    }

    // Computed into scratch arrays so that a rejected spectrum leaves the state as it was.
    Bins fluence{};
    double t0 = 0;
    for (int p = 0; p < n; ++p) {
        t0 = peaks[p];
        double weight = 1.0;
        if (singlePhase) {
            double r = sines[p] / 0.75;
            if (r > 1.0) r = 1.0;
            weight = std::pow(r, 1.5);
        }
        for (int i = 2; i <= 2 * t0 && i <= BinCount; ++i) fluence[i] = fluence[i] + weight * phases[p][i];
    }
    for (int i = 2; i <= 2 * t0 && i <= BinCount; ++i) fluence[i] = fluence[i] / n;

    for (int i = 2; i <= 2 * v && i <= BinCount; ++i)
        fluence[i] = ((fluence[i] * std::exp(-(tInherent + tAluminium) * state.MuAl[i])) *
                      std::exp(-tCopper * state.MuCu[i])) /
                     BinEnergy(i);

    double sum = 0;
    for (int i = 1; i <= BinCount; ++i) sum = sum + fluence[i];
    const double normFactor = ReferenceFluence / sum;
    if (!(sum > 0) || !std::isfinite(sum) || !std::isfinite(normFactor)) return OpaqueFilterWarning;
    for (int i = 1; i <= BinCount; ++i) fluence[i] = normFactor * fluence[i];

    double plotMax = 0;
    for (int i = 2; i <= 2 * v && i <= BinCount; ++i)
        if (fluence[i] > plotMax) plotMax = fluence[i];

    for (int i = 1; i <= BinCount; ++i) state.Fluence[i] = fluence[i];
    // Only the bins that the phases wrote: the rest of the scratch spectrum is left as it was.
    for (int i = 2; i <= 2 * t0 && i <= BinCount; ++i) state.PhaseSpectrum[i] = phases.back()[i];
    state.NormFactor = normFactor;
    state.PlotMax = plotMax;
    return std::nullopt;
}

}  // namespace kivora
