#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/BeamSnapshot.h"
#include "core/Coefficients.h"
#include "core/WholeChain.h"
#include "tests/core/LoadedTable.h"
#include "tests/core/MessageText.h"

namespace kivora {
namespace {

std::shared_ptr<const CoefficientTable> Table() { return testing::LoadedTable(); }

BeamConditions Beam(double kV, Waveform waveform = Waveform::ConstantPotential,
                    double aluminium = 0) {
    return {.Conditions = {.TubeVoltage = kV, .AddedAluminium = aluminium},
            .Rectification = waveform};
}

// The beam is the one the spectrum window and the calculator compute: the same chain from the
// same conditions on a fresh state.
TEST(BeamSnapshot, IsTheWholeChainOfItsConditions) {
    const BeamSnapshot beam = SnapshotBeam(Table(), Beam(80, Waveform::SinglePhaseFullWave, 1.5));
    QuantityState state;
    state.Coefficients = Table();
    state.Rectification = Waveform::SinglePhaseFullWave;
    RunWholeChain(state, {.TubeVoltage = "80", .AddedAluminium = "1.5"});
    EXPECT_EQ(beam.Rejection, std::nullopt);
    EXPECT_TRUE(beam.Corrections.empty());
    EXPECT_EQ(beam.State.WaterDose, state.WaterDose);
    EXPECT_EQ(beam.Totals, StoredTotals(state));
    const BeamQuality quality = MeasureBeamQuality(state);
    EXPECT_EQ(beam.Quality.HVL1, quality.HVL1);
    EXPECT_EQ(beam.Quality.HVL2, quality.HVL2);
    EXPECT_EQ(beam.Quality.MeanEnergy, quality.MeanEnergy);
    EXPECT_DOUBLE_EQ(beam.AirKermaPerMas, state.TotalAirKerma / state.NormFactor /
                                              MeanTubeCurrent(Waveform::SinglePhaseFullWave));
    EXPECT_EQ(beam.State.Coefficients, Table()) << "the table is shared, not copied";
}

// A value at a limit is computed as it is, with no warning: the slider at its end says nothing,
// while a value past the limit is corrected with the spectrum window's warning.
TEST(BeamSnapshot, ReportsOnlyCorrectionsThatMoveAValue) {
    struct Case {
        double kV, inherent;
        std::vector<Message> corrections;
    };
    const Case cases[] = {
        {30, 2.5, {}},
        {150, 2.5, {}},
        {100, 1.0, {}},
        {30, 1.0, {}},
        {29.5, 2.5, {{MessageCode::MinVoltage}}},
        {100, 0.9, {{MessageCode::MinInherent}}},
        {20, 0.5, {{MessageCode::MinVoltage}, {MessageCode::MinInherent}}},
    };
    for (const Case& c : cases) {
        BeamConditions conditions = Beam(c.kV);
        conditions.Conditions.InherentFiltration = c.inherent;
        const BeamSnapshot beam = SnapshotBeam(Table(), conditions);
        EXPECT_EQ(beam.Corrections, c.corrections) << c.kV << " kV, " << c.inherent << " mm";
        EXPECT_EQ(beam.Computed.Conditions.TubeVoltage, std::max(c.kV, 30.0));
    }
    // The spectrum window itself still warns at 30 kV, as it always has.
    EXPECT_EQ(ValidateConditions({.TubeVoltage = 30}).Corrections.size(), 1u);
}

TEST(BeamSnapshot, CorrectsAndRejectsAsTheSpectrumWindowDoes) {
    const BeamSnapshot corrected = SnapshotBeam(Table(), Beam(200));
    EXPECT_EQ(corrected.Corrections, std::vector<Message>{{MessageCode::MaxVoltage}});
    EXPECT_EQ(corrected.Computed.Conditions.TubeVoltage, 150);
    EXPECT_GT(corrected.Totals[2], 0);

    BeamConditions flat = Beam(100);
    flat.Conditions.TargetAngle = 0;
    const BeamSnapshot rejected = SnapshotBeam(Table(), flat);
    EXPECT_EQ(rejected.Rejection, Message{MessageCode::TargetAngle});
    EXPECT_EQ(rejected.Totals, (std::array<double, SummaryQuantityCount>{}));
    EXPECT_EQ(rejected.AirKermaPerMas, 0);

    const BeamSnapshot noTable = SnapshotBeam(nullptr, Beam(100));
    EXPECT_EQ(noTable.Rejection, Message{MessageCode::NoCoefficients});
}

// Every beam is normalised to 1×10⁸ photons/cm²; what the tube gives per mAs is the air kerma
// before that normalisation, and only ratios of it mean anything.
TEST(BeamSnapshot, RelativeOutputIsTheRatioOfAirKermaPerMas) {
    const BeamSnapshot at80 = SnapshotBeam(Table(), Beam(80));
    const BeamSnapshot at100 = SnapshotBeam(Table(), Beam(100));
    const double ratio = RelativeOutput(at100, at80);
    EXPECT_DOUBLE_EQ(ratio, (at100.State.TotalAirKerma / at100.State.NormFactor) /
                                (at80.State.TotalAirKerma / at80.State.NormFactor));
    EXPECT_DOUBLE_EQ(RelativeOutput(at80, at100), 1 / ratio);
    EXPECT_EQ(RelativeOutput(at80, at80), 1);
    BeamConditions flat = Beam(100);
    flat.Conditions.TargetAngle = 0;
    EXPECT_EQ(RelativeOutput(at80, SnapshotBeam(Table(), flat)), 0);
    EXPECT_EQ(RelativeOutput(SnapshotBeam(Table(), flat), at80), 0);
}

// At fixed filtration the air kerma per mAs of a diagnostic tube grows about as kV² over
// 60–120 kV (clinical averages give exponents near 2). The model's exponent, fitted by least
// squares in log–log over that range for each waveform, must lie near it.
TEST(BeamSnapshot, OutputGrowsAboutAsTheSquareOfTheVoltage) {
    for (const Waveform waveform : {Waveform::ConstantPotential, Waveform::ThreePhase12Pulse,
                                    Waveform::SinglePhaseFullWave}) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int n = 0;
        for (double kV = 60; kV <= 120; kV += 10) {
            const double x = std::log(kV);
            const double y = std::log(SnapshotBeam(Table(), Beam(kV, waveform)).AirKermaPerMas);
            sx += x, sy += y, sxx += x * x, sxy += x * y, ++n;
        }
        const double exponent = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        std::printf("air kerma per mAs ∝ kV^%.2f (waveform %d)\n", exponent,
                    static_cast<int>(waveform));
        EXPECT_GT(exponent, 1.6);
        EXPECT_LT(exponent, 2.6);
    }
}

// Generators compared at the same mAs. A study of a single-phase and a high-frequency generator
// on one tube ("comparison of single-phase and high-frequency generators for x-ray units
// dedicated to veterinary radiology practice", abstract at
// https://www.mendeley.com/catalogue/8c4bd914-9bd0-31d4-97b0-01594de80a19/) needed 1.2 (100 kVp)
// to 1.4 (70 kVp) times the mAs on the single-phase unit for the same dose, and 2 (90 kVp) to
// 2.5 (70 kVp) times for the same film density behind a phantom. Free in air the softer
// single-phase beam loses less than behind the phantom, so its output ratio lies above the film
// ratio; the model's waveform is the ideal |sin|, without the smoothing of the high-voltage
// cables, so it lies at most at the dose ratio. Per unit time at the peak current (the
// spectrum's own scale) it is 0.46 at 90 kV, below the film ratio.
TEST(BeamSnapshot, SinglePhaseOutputPerMasLiesWithinThePublishedComparison) {
    struct Published {
        double kV;
        double atLeast;  // 1 / the mAs ratio for the same film density
        double atMost;   // 1 / the mAs ratio for the same dose
    };
    for (const Published& p : {Published{70, 1 / 2.5, 1 / 1.4}, Published{90, 1 / 2.0, 1 / 1.2},
                               Published{100, 1 / 2.0, 1 / 1.2}}) {
        const double ratio =
            RelativeOutput(SnapshotBeam(Table(), Beam(p.kV, Waveform::SinglePhaseFullWave)),
                           SnapshotBeam(Table(), Beam(p.kV)));
        EXPECT_GT(ratio, p.atLeast) << p.kV << " kV";
        EXPECT_LE(ratio, p.atMost) << p.kV << " kV";
    }
}

TEST(MeanTubeCurrent, IsTheMeanOfThePhaseWeights) {
    EXPECT_EQ(MeanTubeCurrent(Waveform::ConstantPotential), 1);
    EXPECT_EQ(MeanTubeCurrent(Waveform::ThreePhase12Pulse), 1);
    // 21 of the 45 single-phase phases (50°–90°) carry the full current.
    const double single = MeanTubeCurrent(Waveform::SinglePhaseFullWave);
    EXPECT_GT(single, 21.0 / 45);
    EXPECT_NEAR(single, 0.71, 0.01);
}

TEST(WaveformCurve, FollowsEachGeneratorOverOneMainsPeriod) {
    constexpr int kSamples = 720;  // half a degree of the mains phase apart
    const auto curve = [](Waveform w) { return WaveformCurve(w, kSamples); };
    for (const double v : curve(Waveform::ConstantPotential)) EXPECT_EQ(v, 1);

    const std::vector<double> single = curve(Waveform::SinglePhaseFullWave);
    ASSERT_EQ(single.size(), kSamples);
    EXPECT_NEAR(single[0], 0, 1e-12);
    EXPECT_NEAR(single[180], 1, 1e-12);  // 90°
    EXPECT_NEAR(single[360], 0, 1e-12);  // 180°: full-wave, back to zero
    EXPECT_NEAR(single[540], 1, 1e-12);  // 270°: the second half-wave rectified

    const std::vector<double> twelve = curve(Waveform::ThreePhase12Pulse);
    const double ripple = std::sin(75 * std::numbers::pi / 180);
    EXPECT_NEAR(*std::min_element(twelve.begin(), twelve.end()), ripple, 1e-12);
    EXPECT_NEAR(*std::max_element(twelve.begin(), twelve.end()), 1, 1e-4);
    int peaks = 0;
    for (int k = 0; k < kSamples; ++k)
        peaks += twelve[k] > twelve[(k + kSamples - 1) % kSamples] &&
                 twelve[k] >= twelve[(k + 1) % kSamples];
    EXPECT_EQ(peaks, 12);
}

TEST(WaveformPhases, AreThePhasesTheSpectrumAverages) {
    EXPECT_EQ(WaveformPhases(Waveform::ConstantPotential).size(), 1u);
    const auto twelve = WaveformPhases(Waveform::ThreePhase12Pulse);
    ASSERT_EQ(twelve.size(), 16u);
    EXPECT_EQ(twelve.front().Angle, 75);
    EXPECT_EQ(twelve.back().Angle, 90);
    for (const WaveformPhase& p : twelve) EXPECT_EQ(p.Weight, 1);
    const auto single = WaveformPhases(Waveform::SinglePhaseFullWave);
    ASSERT_EQ(single.size(), 45u);
    EXPECT_EQ(single.front().Angle, 2);
    // Phases from about 48.6° up (sin a ≥ 0.75) weigh fully; below, (sin a / 0.75)^1.5 (the model
    // takes π as 3.14159, hence the tolerance).
    EXPECT_NEAR(single.front().Weight, std::pow(std::sin(2 * std::numbers::pi / 180) / 0.75, 1.5),
                1e-7);
    for (const WaveformPhase& p : single)
        if (p.Angle >= 50) EXPECT_EQ(p.Weight, 1);
}

}  // namespace
}  // namespace kivora
