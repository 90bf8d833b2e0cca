#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "core/Coefficients.h"
#include "core/NumberText.h"
#include "core/QuantityChain.h"
#include "core/WholeChain.h"
#include "tests/core/MessageText.h"

namespace kivora {
namespace {

// One record of the coefficient table as the file holds it: the bin's photon energy (keV), then
// the attenuation coefficients of the target and the filters, then the coefficients of air and
// water (cm²/g).
struct TableRecord {
    double energy, tungsten, aluminium, copper, muTrAir, muEnAir, muEnWater;
};

// The table file read line by line, apart from the program's reader; empty when it cannot be read.
std::vector<TableRecord> ReadTableFile(const std::string& path) {
    std::ifstream file(path);
    std::vector<TableRecord> records;
    for (std::string line; std::getline(file, line);) {
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream items(line);
        items.imbue(std::locale::classic());
        TableRecord r{};
        if (!(items >> r.energy >> r.tungsten >> r.aluminium >> r.copper >> r.muTrAir >>
              r.muEnAir >> r.muEnWater))
            return {};
        records.push_back(r);
    }
    return records;
}

QuantityState WithTable(const CoefficientTable& table) {
    QuantityState s;
    s.Coefficients = std::make_shared<const CoefficientTable>(table);
    return s;
}

// Two bins of photons: 2.0×10⁶ at 30 keV and 1.0×10⁶ at 70 keV.
QuantityState TwoBinBeam(CoefficientTable table = {}) {
    table.MuTrAir[60] = 0.0750;
    table.MuTrAir[140] = 0.0235;
    QuantityState s = WithTable(table);
    s.Fluence[60] = 2.0e6;
    s.Fluence[140] = 1.0e6;
    return s;
}

TEST(QuantityChain, TwoBinExampleThroughEnergyFluenceAndAirKerma) {
    QuantityState s = TwoBinBeam();
    ComputeEnergyFluence(s);
    EXPECT_DOUBLE_EQ(s.EnergyFluence[60], 6.0e7);
    EXPECT_DOUBLE_EQ(s.EnergyFluence[140], 7.0e7);
    EXPECT_DOUBLE_EQ(s.TotalEnergyFluence, 1.3e8);
    EXPECT_EQ(FormatScientific(s.TotalEnergyFluence), "1.300E+08");
    EXPECT_DOUBLE_EQ(s.PlotMax, 7.0e7);

    ComputeAirKerma(s);
    EXPECT_DOUBLE_EQ(s.AirKerma[60], 7.209e-7);
    EXPECT_DOUBLE_EQ(s.AirKerma[140], 2.63529e-7);
    EXPECT_DOUBLE_EQ(s.TotalAirKerma, 9.84429e-7);
    EXPECT_EQ(FormatScientific(s.TotalAirKerma), "9.844E-07");
    EXPECT_DOUBLE_EQ(s.PlotMax, 7.209e-7) << "the largest k(E) bin, not the largest ψ(E) bin";
    for (int i : {1, 59, 61, 139, 141, 300}) EXPECT_EQ(s.AirKerma[i], 0) << i;
    EXPECT_EQ(s.EnergyFluence[0], 0);
    EXPECT_EQ(s.AirKerma[0], 0);
}

TEST(QuantityChain, EnergyFluenceWeighsEachBinByItsPhotonEnergy) {
    QuantityState s;
    s.Fluence[1] = 4;
    s.Fluence[300] = 4;
    ComputeEnergyFluence(s);
    EXPECT_EQ(s.EnergyFluence[1], 2);
    EXPECT_EQ(s.EnergyFluence[300], 600);
}

TEST(QuantityChain, ExposureFromAirKerma) {
    const std::pair<double, const char*> cases[] = {
        {1.0e-5, "2.944E-07"}, {3.397e-5, "1.000E-06"}, {0, "0.000E+00"}};
    for (const auto& [kerma, shown] : cases) {
        QuantityState s;
        s.TotalAirKerma = kerma;
        ComputeExposure(s);
        EXPECT_EQ(FormatScientific(s.Exposure), shown) << kerma;
    }
    QuantityState s;
    s.TotalAirKerma = 1.0e-5;
    ComputeExposure(s);
    EXPECT_NEAR(s.Exposure, 2.9438e-7, 1e-11);
}

TEST(QuantityChain, WaterDoseCarriesAirKermaByTheCoefficientRatio) {
    CoefficientTable table;
    table.MuEnRatio[40] = 1;
    table.MuEnRatio[100] = 1.5;
    table.MuEnRatio[200] = 3;
    QuantityState s = WithTable(table);
    s.AirKerma[40] = 3e-7;
    s.AirKerma[100] = 2e-7;
    s.AirKerma[200] = 1e-7;
    ComputeWaterDose(s);
    EXPECT_EQ(s.WaterDose[40], 3e-7) << "a ratio of 1 carries the value unchanged";
    EXPECT_DOUBLE_EQ(s.WaterDose[100], 3e-7);
    EXPECT_DOUBLE_EQ(s.WaterDose[200], 3e-7);
    EXPECT_DOUBLE_EQ(s.TotalWaterDose, 9e-7);
    EXPECT_EQ(s.PlotMax, s.WaterDose[40]) << "bins sharing the largest value";
}

TEST(QuantityChain, EveryStepStartsAfreshOnEachRun) {
    CoefficientTable table;
    table.MuEnRatio.fill(1.1);
    QuantityState s = TwoBinBeam(table);
    const auto runAll = [&] {
        ComputeEnergyFluence(s);
        ComputeAirKerma(s);
        ComputeExposure(s);
        ComputeWaterDose(s);
        return std::array{s.TotalEnergyFluence, s.TotalAirKerma, s.Exposure, s.TotalWaterDose,
                          s.PlotMax};
    };
    const auto first = runAll();
    EXPECT_EQ(runAll(), first);
}

TEST(QuantityChain, AnAllZeroArrayLeavesPlotMaxAtZero) {
    QuantityState s = TwoBinBeam();
    s.Coefficients = std::make_shared<const CoefficientTable>();
    ComputeEnergyFluence(s);
    ComputeAirKerma(s);
    EXPECT_EQ(s.PlotMax, 0);
    EXPECT_EQ(s.TotalAirKerma, 0);
    EXPECT_EQ(FormatScientific(s.TotalAirKerma), "0.000E+00");
}

// With no table every coefficient reads as 0: the quantities it scales are 0, whatever an
// earlier run left, rather than stale figures that would pass for the new beam's.
TEST(QuantityChain, WithoutATableTheCoefficientsReadAsZero) {
    QuantityState s = TwoBinBeam();
    ComputeEnergyFluence(s);
    ComputeAirKerma(s);
    ComputeWaterDose(s);
    ASSERT_GT(s.TotalAirKerma, 0);
    s.Coefficients = nullptr;

    ComputeAirKerma(s);
    EXPECT_EQ(s.AirKerma, Bins{});
    EXPECT_EQ(s.TotalAirKerma, 0);
    EXPECT_EQ(s.PlotMax, 0);
    s.AirKerma[60] = 1e-7;
    ComputeWaterDose(s);
    EXPECT_EQ(s.WaterDose, Bins{});
    EXPECT_EQ(s.TotalWaterDose, 0);
    EXPECT_EQ(s.PlotMax, 0);
}

// ---- The whole chain from typed texts
// ------------------------------------------------------------

class WholeChain : public testing::Test {
  protected:
    void SetUp() override {
        CoefficientLoad load = LoadCoefficients();
        ASSERT_EQ(load.Error, std::nullopt);
        loaded_.Coefficients = std::move(load.Table);
        loaded_.Rectification = Waveform::SinglePhaseFullWave;
    }
    QuantityState loaded_;
};

// The whole chain's quantities worked out here from its spectrum, with the coefficients read
// from the table file on their own: ψ(E) = φ(E)·E with E from the file's first column,
// k(E) = ψ(E)·(μtr/ρ)air·1.602×10⁻¹³ Gy, X = Ka / 33.97 C/kg, d(E) = k(E)·(μen/ρ)water/(μen/ρ)air.
TEST_F(WholeChain, CorrectsTheConditionsAndDerivesEveryQuantityFromTheSpectrum) {
    QuantityState state = loaded_;
    const ChainOutcome outcome = RunWholeChain(state, {"200kV", "1 2", "0.5", "1", "0.1"});
    ASSERT_EQ(outcome.Rejection, std::nullopt);
    ASSERT_EQ(outcome.Corrections.size(), 2u);
    EXPECT_EQ(outcome.Corrections[0].Warning, Message{MessageCode::MaxVoltage});
    EXPECT_EQ(outcome.Corrections[1].Warning, Message{MessageCode::MinInherent});
    const SpectrumConditions corrected{150, 12, 1, 1, 0.1};
    EXPECT_EQ(outcome.Conditions.TubeVoltage, corrected.TubeVoltage);
    EXPECT_EQ(outcome.Conditions.TargetAngle, corrected.TargetAngle);
    EXPECT_EQ(outcome.Conditions.InherentFiltration, corrected.InherentFiltration);

    // The spectrum is that of the corrected conditions, scaled to 10⁸ photons/cm².
    QuantityState spectrum = loaded_;
    ASSERT_EQ(ComputeSpectrum(spectrum, corrected), std::nullopt);
    EXPECT_EQ(state.Fluence, spectrum.Fluence);
    EXPECT_EQ(outcome.SpectrumPlotMax,
              *std::max_element(state.Fluence.begin() + 1, state.Fluence.end()));
    const std::vector<TableRecord> table = ReadTableFile(CoefficientFileName);
    ASSERT_EQ(table.size(), std::size_t(BinCount));

    double energyFluence = 0;
    double airKerma = 0;
    double waterDose = 0;
    double photons = 0;
    double largestDoseBin = 0;
    for (int i = 1; i <= BinCount; ++i) {
        const TableRecord& record = table[i - 1];
        const double psi = state.Fluence[i] * record.energy;
        const double kerma = psi * record.muTrAir * 1.602e-13;
        const double dose = kerma * record.muEnWater / record.muEnAir;
        photons += state.Fluence[i];
        energyFluence += psi;
        airKerma += kerma;
        waterDose += dose;
        largestDoseBin = std::max(largestDoseBin, dose);
        EXPECT_NEAR(state.EnergyFluence[i], psi, 1e-12 * psi) << i;
        EXPECT_NEAR(state.AirKerma[i], kerma, 1e-12 * kerma) << i;
        EXPECT_NEAR(state.WaterDose[i], dose, 1e-12 * dose) << i;
    }
    EXPECT_NEAR(photons, 1e8, 1e-4);
    EXPECT_NEAR(state.TotalEnergyFluence, energyFluence, 1e-12 * energyFluence);
    EXPECT_NEAR(state.TotalAirKerma, airKerma, 1e-12 * airKerma);
    EXPECT_NEAR(state.Exposure, airKerma / 33.97, 1e-12 * airKerma / 33.97);
    EXPECT_NEAR(state.TotalWaterDose, waterDose, 1e-12 * waterDose);
    EXPECT_NEAR(state.PlotMax, largestDoseBin, 1e-12 * largestDoseBin);
    // The photons' mean energy lies within the beam's 30 to 150 keV, and water absorbs more per
    // gram than air at every one of those energies.
    EXPECT_GT(energyFluence, 1e8 * 30);
    EXPECT_LT(energyFluence, 1e8 * 150);
    EXPECT_GT(waterDose, airKerma);
}

TEST_F(WholeChain, ARejectionComputesNothingAndKeepsThePreviousResults) {
    QuantityState state = loaded_;
    ASSERT_EQ(RunWholeChain(state, {}).Rejection, std::nullopt);
    // Sentinels that any later step would overwrite.
    state.TotalEnergyFluence = state.Exposure = state.TotalWaterDose = state.PlotMax = -1;
    const QuantityState before = state;

    const std::pair<ConditionTexts, MessageCode> cases[] = {
        {{"20", "0", "2.5", "0", "0"}, MessageCode::TargetAngle},
        {{"100", "12", "2.5", "-1", "0"}, MessageCode::NegativeFilter},
        {{"100", "12", "2.5", "0", "1e5"}, MessageCode::OpaqueFilter},
    };
    for (const auto& [typed, warning] : cases) {
        const ChainOutcome outcome = RunWholeChain(state, typed);
        EXPECT_EQ(outcome.Rejection, Message{warning});
        EXPECT_EQ(state.Fluence, before.Fluence) << MessageCodeName(warning);
        EXPECT_EQ(state.TotalEnergyFluence, -1) << MessageCodeName(warning);
        EXPECT_EQ(state.Exposure, -1) << MessageCodeName(warning);
        EXPECT_EQ(state.TotalWaterDose, -1) << MessageCodeName(warning);
        EXPECT_EQ(state.PlotMax, -1) << MessageCodeName(warning);
    }
    EXPECT_EQ(RunWholeChain(state, {"20", "0", "2.5", "0", "0"}).Corrections.size(), 1u)
        << "the voltage is corrected before the angle is rejected";
}

// The beam quality window computes again from the numbers a spectrum was computed with.
TEST_F(WholeChain, FromTheNumbersAsFromTheirTexts) {
    QuantityState typed = loaded_;
    const ChainOutcome fromTexts = RunWholeChain(typed, {"200", "16", "3", "1.5", "0.05"});
    ASSERT_EQ(fromTexts.Rejection, std::nullopt);
    QuantityState numbers = loaded_;
    const ChainOutcome fromNumbers = RunChain(numbers, fromTexts.Conditions);
    EXPECT_EQ(fromNumbers.Rejection, std::nullopt);
    EXPECT_TRUE(fromNumbers.Corrections.empty()) << "no validation on this way";
    EXPECT_EQ(fromNumbers.SpectrumPlotMax, fromTexts.SpectrumPlotMax);
    EXPECT_TRUE(numbers == typed);

    QuantityState none;
    EXPECT_EQ(RunChain(none, fromTexts.Conditions).Rejection, Message{MessageCode::NoCoefficients});
    EXPECT_TRUE(none == QuantityState{});
}

}  // namespace
}  // namespace kivora
