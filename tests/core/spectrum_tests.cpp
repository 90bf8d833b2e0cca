#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "core/Coefficients.h"
#include "core/QuantityChain.h"
#include "core/Spectrum.h"
#include "tests/core/MessageText.h"
#include "tests/core/ReferenceSpectrum.h"

namespace kivora {
namespace {

// ---- Validation ------------------------------------------------------------------------------

struct ValidationCase {
    SpectrumConditions typed;
    std::vector<std::pair<MessageCode, std::string>> corrections;  // warning, replacement
    double voltage;
    double inherent;
};

class ValidateConditionsTest : public testing::TestWithParam<ValidationCase> {};

TEST_P(ValidateConditionsTest, ClampsVoltageAndInherentFiltrationWithTheirWarnings) {
    const ValidationCase& c = GetParam();
    const ValidatedConditions result = ValidateConditions(c.typed);
    ASSERT_EQ(result.Corrections.size(), c.corrections.size());
    for (std::size_t k = 0; k < c.corrections.size(); ++k) {
        EXPECT_EQ(result.Corrections[k].Warning, Message{c.corrections[k].first});
        EXPECT_EQ(result.Corrections[k].Replacement, c.corrections[k].second);
    }
    EXPECT_EQ(result.Conditions.TubeVoltage, c.voltage);
    EXPECT_EQ(result.Conditions.InherentFiltration, c.inherent);
    EXPECT_EQ(result.Conditions.TargetAngle, c.typed.TargetAngle);
    EXPECT_FALSE(result.Rejection);
}

const std::pair<MessageCode, std::string> Max{MessageCode::MaxVoltage, "150"};
const std::pair<MessageCode, std::string> Min{MessageCode::MinVoltage, "30"};
const std::pair<MessageCode, std::string> Inh{MessageCode::MinInherent, "1"};

INSTANTIATE_TEST_SUITE_P(Conditions, ValidateConditionsTest,
                         testing::Values(ValidationCase{{150, 12, 2.5, 0, 0}, {}, 150, 2.5},
                                         ValidationCase{{150.5, 12, 2.5, 0, 0}, {Max}, 150, 2.5},
                                         ValidationCase{{INFINITY, 12, 2.5, 0, 0}, {Max}, 150, 2.5},
                                         ValidationCase{{30.0001, 12, 2.5, 0, 0}, {}, 30.0001, 2.5},
                                         ValidationCase{{30, 12, 2.5, 0, 0}, {Min}, 30, 2.5},
                                         ValidationCase{{29, 12, 2.5, 0, 0}, {Min}, 30, 2.5},
                                         ValidationCase{{0, 12, 2.5, 0, 0}, {Min}, 30, 2.5},
                                         ValidationCase{{-INFINITY, 12, 2.5, 0, 0}, {Min}, 30, 2.5},
                                         ValidationCase{{100, 12, 1, 0, 0}, {}, 100, 1},
                                         ValidationCase{{100, 12, 0.9, 0, 0}, {Inh}, 100, 1},
                                         ValidationCase{{100, 12, -3, 0, 0}, {Inh}, 100, 1},
                                         // The voltage warning comes first.
                                         ValidationCase{{200, 12, 0.5, 0, 0}, {Max, Inh}, 150, 1},
                                         ValidationCase{{10, 12, 0, 0, 0}, {Min, Inh}, 30, 1}));

TEST(ValidateConditions, RejectsWhatTheModelCannotComputeWith) {
    const std::pair<SpectrumConditions, MessageCode> cases[] = {
        {{100, 0, 2.5, 0, 0}, MessageCode::TargetAngle},
        {{100, -12, 2.5, 0, 0}, MessageCode::TargetAngle},
        {{100, 90.0001, 2.5, 0, 0}, MessageCode::TargetAngle},
        {{100, 180, 2.5, 0, 0}, MessageCode::TargetAngle},
        {{100, INFINITY, 2.5, 0, 0}, MessageCode::TargetAngle},
        {{100, NAN, 2.5, 0, 0}, MessageCode::TargetAngle},
        {{100, 12, 2.5, -0.1, 0}, MessageCode::NegativeFilter},
        {{100, 12, 2.5, 0, -1e-9}, MessageCode::NegativeFilter},
        {{100, 12, 2.5, -INFINITY, 0}, MessageCode::NegativeFilter},
    };
    for (const auto& [typed, warning] : cases) {
        const ValidatedConditions result = ValidateConditions(typed);
        EXPECT_EQ(result.Rejection, Message{warning})
            << typed.TargetAngle << ' ' << typed.AddedAluminium << ' ' << typed.AddedCopper;
    }
    for (const SpectrumConditions& fine :
         {SpectrumConditions{100, 90, 2.5, 0, 0}, SpectrumConditions{100, 0.5, 2.5, -0.0, 0}})
        EXPECT_FALSE(ValidateConditions(fine).Rejection);
}

TEST(ValidateConditions, CorrectsAndRejectsTogether) {
    const ValidatedConditions result = ValidateConditions({200, 0, 0.5, 0, 0});
    EXPECT_EQ(result.Corrections.size(), 2u);
    EXPECT_EQ(result.Rejection, Message{MessageCode::TargetAngle});
}

// ---- The spectrum ------------------------------------------------------------------------------

class SpectrumTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        CoefficientLoad load = LoadCoefficients();
        ASSERT_EQ(load.Error, std::nullopt);
        loaded_.Coefficients = std::move(load.Table);
    }
    QuantityState Loaded(Waveform waveform) const {
        QuantityState state = loaded_;
        state.Rectification = waveform;
        return state;
    }
    static QuantityState loaded_;
};
QuantityState SpectrumTest::loaded_;

// Index of the last bin that holds photons.
int LastNonZeroBin(const Bins& bins) {
    for (int i = BinCount; i >= 1; --i)
        if (bins[i] != 0) return i;
    return 0;
}

// The spectrum agrees with the model transcribed step by step to 1e-12 relative in every bin,
// and a bin that is 0 there is exactly 0 here too: the attenuations that empty a bin (the target's
// at the top of a row, the filters') are computed with the model's own expressions, so they
// underflow alike. The first bin that does not agree is reported.
testing::AssertionResult AgreeBinByBin(const Bins& fast, const Bins& reference) {
    for (int i = 0; i <= BinCount; ++i) {
        const bool agree = reference[i] == 0
                               ? fast[i] == 0
                               : std::abs(fast[i] - reference[i]) <= 1e-12 * std::abs(reference[i]);
        if (!agree)
            return testing::AssertionFailure()
                   << "bin " << i << ": " << fast[i] << " against " << reference[i] << " ("
                   << (fast[i] - reference[i]) / reference[i] << " relative)";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult AgreeWithin1e12(double fast, double reference) {
    if (std::abs(fast - reference) <= 1e-12 * std::abs(reference))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << fast << " against " << reference;
}

void RunLaterSteps(QuantityState& state) {
    ComputeEnergyFluence(state);
    ComputeAirKerma(state);
    ComputeExposure(state);
    ComputeWaterDose(state);
}

struct AgreementCase {
    Waveform waveform;
    SpectrumConditions conditions;
};

class SpectrumAgreementTest : public SpectrumTest,
                              public testing::WithParamInterface<AgreementCase> {};

TEST_P(SpectrumAgreementTest, AgreesWithTheModelComputedStepByStep) {
    const AgreementCase& c = GetParam();
    QuantityState fast = Loaded(c.waveform);
    QuantityState reference = fast;
    ASSERT_EQ(ComputeSpectrum(fast, c.conditions), std::nullopt);
    reference::ComputeSpectrum(reference, c.conditions);
    EXPECT_TRUE(AgreeBinByBin(fast.Fluence, reference.Fluence));
    EXPECT_TRUE(AgreeBinByBin(fast.PhaseSpectrum, reference.PhaseSpectrum)) << "the 90° phase";
    EXPECT_TRUE(AgreeWithin1e12(fast.NormFactor, reference.NormFactor));
    EXPECT_TRUE(AgreeWithin1e12(fast.PlotMax, reference.PlotMax));

    RunLaterSteps(fast);
    RunLaterSteps(reference);
    EXPECT_TRUE(AgreeWithin1e12(fast.TotalEnergyFluence, reference.TotalEnergyFluence));
    EXPECT_TRUE(AgreeWithin1e12(fast.TotalAirKerma, reference.TotalAirKerma));
    EXPECT_TRUE(AgreeWithin1e12(fast.Exposure, reference.Exposure));
    EXPECT_TRUE(AgreeWithin1e12(fast.TotalWaterDose, reference.TotalWaterDose));
}

std::vector<AgreementCase> AgreementCases() {
    const SpectrumConditions conditions[] = {
        {30, 12, 2.5, 0, 0},
        {150, 12, 2.5, 0, 0},
        {100, 12, 2.5, 0, 0},
        // Target angles at the ends: the attenuation in the target is strongest at 0.01°, and
        // at 90° the cotangent is 1.3×10⁻⁶, not 0.
        {150, 0.01, 2.5, 0, 0},
        {30, 0.01, 1, 0, 0},
        {150, 90, 2.5, 0, 0},
        {30, 90, 1, 0, 0},
        {150, 0.01, 1, 0, 0.5},
        // Thick copper leaves only the hardest photons; the low bins underflow to 0.
        {150, 12, 2.5, 0, 10},
        {30, 12, 2.5, 0, 3},
        {150, 0.01, 2.5, 20, 10},
        // Either side of the K lines, odd voltages and filters.
        {70, 12, 2.5, 0, 0},
        {71, 12, 2.5, 0, 0},
        {80, 7.5, 2.5, 1, 0.1},
        {47.3, 90, 3, 0, 0},
        {123.25, 20, 1, 0, 0.3},
    };
    std::vector<AgreementCase> cases;
    for (Waveform waveform :
         {Waveform::ConstantPotential, Waveform::ThreePhase12Pulse, Waveform::SinglePhaseFullWave})
        for (const SpectrumConditions& c : conditions) cases.push_back({waveform, c});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Conditions, SpectrumAgreementTest, testing::ValuesIn(AgreementCases()),
                         [](const testing::TestParamInfo<AgreementCase>& info) {
                             const AgreementCase& c = info.param;
                             char name[96];
                             std::snprintf(name, sizeof name, "waveform%d_%gkV_%gdeg_%gAl_%gCu",
                                           static_cast<int>(c.waveform), c.conditions.TubeVoltage,
                                           c.conditions.TargetAngle, c.conditions.AddedAluminium,
                                           c.conditions.AddedCopper);
                             std::string text = name;
                             for (char& ch : text)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return text;
                         });

TEST_F(SpectrumTest, SumsToTheReferenceFluenceWithBinOneAndTheBinAtTheVoltageEmpty) {
    for (Waveform waveform : {Waveform::ConstantPotential, Waveform::ThreePhase12Pulse,
                              Waveform::SinglePhaseFullWave}) {
        for (double kv : {30.0, 50.0, 71.0, 100.0, 150.0}) {
            QuantityState state = Loaded(waveform);
            ASSERT_EQ(ComputeSpectrum(state, {kv, 12, 2.5, 0, 0}), std::nullopt);
            const double sum = std::accumulate(state.Fluence.begin() + 1, state.Fluence.end(), 0.0);
            EXPECT_NEAR(sum, 1e8, 1e8 * 1e-12) << static_cast<int>(waveform) << ' ' << kv;
            EXPECT_EQ(state.TotalFluence, 1e8) << "the total is the one normalised to";
            EXPECT_EQ(state.Fluence[1], 0);
            EXPECT_EQ(state.Fluence[0], 0) << "slot 0 is never written";
            const int atVoltage = static_cast<int>(2 * kv);
            EXPECT_EQ(state.Fluence[atVoltage], 0);
            EXPECT_EQ(LastNonZeroBin(state.Fluence), atVoltage - 1);
            EXPECT_EQ(state.PlotMax,
                      *std::max_element(state.Fluence.begin() + 2, state.Fluence.end()));
        }
    }
}

// Height of bin i over the mean of the bins two away on either side: a K line stands out.
double Peak(const Bins& f, int i) { return f[i] / (0.5 * (f[i - 2] + f[i + 2])); }

TEST_F(SpectrumTest, TungstenKLinesAppearAbove70kV) {
    QuantityState at70 = Loaded(Waveform::ConstantPotential);
    QuantityState at71 = Loaded(Waveform::ConstantPotential);
    ASSERT_EQ(ComputeSpectrum(at70, {70, 12, 2.5, 0, 0}), std::nullopt);
    ASSERT_EQ(ComputeSpectrum(at71, {71, 12, 2.5, 0, 0}), std::nullopt);
    for (int bin : {116, 119, 134, 138}) {
        EXPECT_LT(Peak(at70.Fluence, bin), 1.05) << bin;
        EXPECT_GT(Peak(at71.Fluence, bin), 1.05) << bin;
    }
}

TEST_F(SpectrumTest, SinglePhaseAt80kVAddsLinesOnlyFromThePhasesAbove70kV) {
    // 80·sin(a) > 70 from a = 62° on: 15 of the 45 phases carry lines; with all 45 phases
    // carrying them the line at 59.5 keV would be far stronger.
    QuantityState state = Loaded(Waveform::SinglePhaseFullWave);
    ASSERT_EQ(ComputeSpectrum(state, {80, 12, 2.5, 0, 0}), std::nullopt);
    EXPECT_GT(Peak(state.Fluence, 119), 1.05);

    QuantityState constant = Loaded(Waveform::ConstantPotential);
    ASSERT_EQ(ComputeSpectrum(constant, {80, 12, 2.5, 0, 0}), std::nullopt);
    EXPECT_LT(Peak(state.Fluence, 119) - 1, Peak(constant.Fluence, 119) - 1);
}

TEST_F(SpectrumTest, FiltrationHardensTheBeam) {
    const auto meanEnergy = [](const QuantityState& s) {
        double sum = 0;
        for (int i = 1; i <= BinCount; ++i) sum += s.Fluence[i] * BinEnergy(i);
        return sum / 1e8;
    };
    const QuantityState constant = Loaded(Waveform::ConstantPotential);
    QuantityState open = constant, aluminium = constant, copper = constant;
    ASSERT_EQ(ComputeSpectrum(open, {100, 12, 2.5, 0, 0}), std::nullopt);
    ASSERT_EQ(ComputeSpectrum(aluminium, {100, 12, 2.5, 3, 0}), std::nullopt);
    ASSERT_EQ(ComputeSpectrum(copper, {100, 12, 2.5, 3, 0.2}), std::nullopt);
    EXPECT_LT(meanEnergy(open), meanEnergy(aluminium));
    EXPECT_LT(meanEnergy(aluminium), meanEnergy(copper));
    EXPECT_GT(meanEnergy(open), 35);
    EXPECT_LT(meanEnergy(copper), 70);
}

TEST_F(SpectrumTest, ARejectedSpectrumLeavesThePreviousOneUntouched) {
    QuantityState state = Loaded(Waveform::ConstantPotential);
    ASSERT_EQ(ComputeSpectrum(state, {100, 12, 2.5, 0, 0}), std::nullopt);
    state.EnergyFluence[10] = 42;
    const QuantityState before = state;

    // Filters so thick that nothing passes: the sum of the bins is 0.
    EXPECT_EQ(ComputeSpectrum(state, {100, 12, 2.5, 0, 1e4}), Message{MessageCode::OpaqueFilter});
    EXPECT_EQ(ComputeSpectrum(state, {100, 12, INFINITY, 0, 0}),
              Message{MessageCode::OpaqueFilter});
    // A target angle so small that the tungsten lets nothing out, with no filter to blame.
    EXPECT_EQ(ComputeSpectrum(state, {100, 1e-5, 1, 0, 0}), Message{MessageCode::SelfAbsorbed});
    // A damaged table that turns attenuation into an overflowing gain.
    auto gain = std::make_shared<CoefficientTable>(*state.Coefficients);
    gain->MuCu.fill(-1e6);
    QuantityState damaged = state;
    damaged.Coefficients = gain;
    EXPECT_EQ(ComputeSpectrum(damaged, {100, 12, 2.5, 0, 1}), Message{MessageCode::OpaqueFilter});
    EXPECT_EQ(damaged.Fluence, before.Fluence);

    EXPECT_EQ(state.Fluence, before.Fluence);
    EXPECT_EQ(state.PhaseSpectrum, before.PhaseSpectrum);
    EXPECT_EQ(state.NormFactor, before.NormFactor);
    EXPECT_EQ(state.PlotMax, before.PlotMax);
    EXPECT_EQ(state.EnergyFluence[10], 42);
}

// Edges where a careless sum goes wrong: at a target angle of 1e-4° the recurrence's factor
// overflows for the paths of photons born deep in the target, which must not turn the spectrum
// into NaN nor be taken for a target that lets nothing out; behind 3.5 m of copper the filtered
// sum is positive but subnormal, and normalising by it must not pass for a spectrum.
TEST_F(SpectrumTest, ExtremeConditionsGiveAFiniteSpectrumOrTheirWarning) {
    QuantityState state = Loaded(Waveform::ConstantPotential);
    ASSERT_EQ(ComputeSpectrum(state, {100.0001, 1e-4, 2.5, 0, 0}), std::nullopt);
    double sum = 0;
    for (int i = 1; i <= BinCount; ++i) {
        ASSERT_TRUE(std::isfinite(state.Fluence[i])) << "bin " << i;
        sum += state.Fluence[i];
    }
    EXPECT_NEAR(sum, 1e8, 1e8 * 1e-9);

    const QuantityState before = state;
    EXPECT_EQ(ComputeSpectrum(state, {150, 12, 2.5, 0, 3500}), Message{MessageCode::OpaqueFilter});
    EXPECT_EQ(state.Fluence, before.Fluence);
    EXPECT_EQ(state.NormFactor, before.NormFactor);
}

// Without a table there is no attenuation to compute with: an all-zero table would give a
// spectrum that looks right, so none is computed and the one before stays.
TEST_F(SpectrumTest, WithoutATableNothingIsComputed) {
    QuantityState state = Loaded(Waveform::ConstantPotential);
    ASSERT_EQ(ComputeSpectrum(state, {100, 12, 2.5, 0, 0}), std::nullopt);
    state.Coefficients = nullptr;
    const QuantityState before = state;
    for (const SpectrumConditions& conditions :
         {SpectrumConditions{60, 12, 2.5, 0, 0}, SpectrumConditions{150, 20, 1, 2, 0.1}})
        EXPECT_EQ(ComputeSpectrum(state, conditions), Message{MessageCode::NoCoefficients});
    EXPECT_TRUE(state == before);

    QuantityState fresh;
    EXPECT_EQ(ComputeSpectrum(fresh, {100, 12, 2.5, 0, 0}), Message{MessageCode::NoCoefficients});
    EXPECT_TRUE(fresh == QuantityState{});
}

TEST_F(SpectrumTest, ARunDependsOnlyOnItsInputs) {
    QuantityState state = Loaded(Waveform::ThreePhase12Pulse);
    ASSERT_EQ(ComputeSpectrum(state, {150, 12, 2.5, 0, 0}), std::nullopt);
    ASSERT_EQ(ComputeSpectrum(state, {60, 12, 2.5, 0, 0}), std::nullopt);
    QuantityState fresh = Loaded(Waveform::ThreePhase12Pulse);
    ASSERT_EQ(ComputeSpectrum(fresh, {60, 12, 2.5, 0, 0}), std::nullopt);
    EXPECT_EQ(state.Fluence, fresh.Fluence) << "bins above 60 kV from the 150 kV run are cleared";
    EXPECT_EQ(state.PlotMax, fresh.PlotMax);
}

}  // namespace
}  // namespace kivora
