// The added aluminium solved for a first half-value layer: the standard qualities, the order of
// the answers, the targets no aluminium reaches, and the beam a measured HVL1 leads back to.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Coefficients.h"
#include "core/HvlMatch.h"
#include "core/ReferenceQualities.h"
#include "tests/core/LoadedTable.h"
#include "tests/core/MessageText.h"

namespace kivora {
namespace {

std::shared_ptr<const CoefficientTable> Table() { return testing::LoadedTable(); }

BeamConditions Tube(double kV, Waveform waveform = Waveform::ConstantPotential, double copper = 0) {
    return {.Conditions = {.TubeVoltage = kV, .AddedCopper = copper}, .Rectification = waveform};
}

BeamSnapshot BeamAt(BeamConditions tube, double aluminium) {
    tube.Conditions.AddedAluminium = aluminium;
    return SnapshotBeam(Table(), tube);
}

// Every standard quality is reached on the default tube (12°, 2.5 mm inherent), at its own tube
// voltage and constant potential. The model's homogeneity coefficient beside the standard's is
// printed for the record: nothing in the match makes them agree.
TEST(HvlMatch, EveryRqrQualityIsReachedToTheStandardsHvl1) {
    const ReferenceQualitiesLoad qualities = LoadReferenceQualities(ReferenceQualitiesFileName);
    ASSERT_EQ(qualities.Error, std::nullopt);
    std::printf("quality  kV   HVL1   added Al  model HVL1  model h  standard h\n");
    for (const ReferenceQuality& quality : qualities.Qualities) {
        // The quality's tube voltage and the aluminium found replace the tube's own.
        const SpectrumConditions tube{
            .TubeVoltage = 100, .TargetAngle = 12, .InherentFiltration = 2.5, .AddedAluminium = 7};
        const HvlMatch match = MatchReferenceQuality(Table(), tube, quality);
        ASSERT_EQ(match.Reach, HvlReach::Matched) << quality.Name();
        EXPECT_NEAR(match.Beam.Quality.HVL1, quality.HVL1, 0.001) << quality.Name();
        EXPECT_EQ(match.Beam.Computed.Conditions.TubeVoltage, quality.TubeVoltage);
        EXPECT_EQ(match.Beam.Computed.Rectification, Waveform::ConstantPotential);
        EXPECT_EQ(match.Beam.Computed.Conditions.AddedAluminium, match.Aluminium);
        EXPECT_EQ(match.Beam.Computed.Conditions.TargetAngle, 12);
        EXPECT_EQ(match.Beam.Computed.Conditions.InherentFiltration, 2.5);
        EXPECT_GE(match.Aluminium, 0);
        EXPECT_LE(match.Aluminium, MaxMatchedAluminium);
        EXPECT_EQ(MatchWarning(match), std::nullopt);
        std::printf("%-7s %4g %6.2f %9.3f %11.3f %8.3f %11.2f\n", quality.Name().c_str(),
                    quality.TubeVoltage, quality.HVL1, match.Aluminium, match.Beam.Quality.HVL1,
                    match.Beam.Quality.Homogeneity, quality.Homogeneity);
    }
}

// A harder beam needs more aluminium: over the whole reachable range of several tubes, added
// copper and rippled waveforms included, and at the two ends.
TEST(HvlMatch, TheAluminiumRisesWithTheTargetHvl1) {
    for (const BeamConditions& tube : {Tube(50), Tube(80, Waveform::SinglePhaseFullWave),
                                       Tube(120, Waveform::ThreePhase12Pulse, 0.1)}) {
        const HvlMatch softest = MatchHvl1(Table(), tube, -1);
        ASSERT_EQ(softest.Reach, HvlReach::TooSoft);
        const double low = softest.SoftestHVL1, high = softest.HardestHVL1;
        EXPECT_EQ(MatchHvl1(Table(), tube, low).Aluminium, 0);
        EXPECT_EQ(MatchHvl1(Table(), tube, high).Aluminium, MaxMatchedAluminium);
        double previous = 0;
        for (int k = 1; k < 12; ++k) {
            const double target = low + (high - low) * k / 12;
            const HvlMatch match = MatchHvl1(Table(), tube, target);
            ASSERT_EQ(match.Reach, HvlReach::Matched) << target;
            EXPECT_NEAR(match.Beam.Quality.HVL1, target, HvlMatchTolerance + 1e-9);
            EXPECT_GT(match.Aluminium, previous)
                << tube.Conditions.TubeVoltage << " kV, " << target;
            previous = match.Aluminium;
        }
        EXPECT_LT(previous, MaxMatchedAluminium);
    }
}

// Out of reach, or no number at all: said so with the side, the beam at the nearer end, never a
// thickness.
TEST(HvlMatch, ATargetNoAluminiumReachesIsReportedWithItsSide) {
    const BeamConditions tube = Tube(70);
    const double soft = BeamAt(tube, 0).Quality.HVL1;
    const double hard = BeamAt(tube, MaxMatchedAluminium).Quality.HVL1;
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double target;
        HvlReach reach;
        double beamAluminium;
    } cases[] = {
        {soft - 0.002, HvlReach::TooSoft, 0},
        {0, HvlReach::TooSoft, 0},
        {-2, HvlReach::TooSoft, 0},
        {-infinity, HvlReach::TooSoft, 0},
        {hard + 0.002, HvlReach::TooHard, MaxMatchedAluminium},
        {infinity, HvlReach::TooHard, MaxMatchedAluminium},
        {std::numeric_limits<double>::quiet_NaN(), HvlReach::NoTarget, 0},
    };
    char softText[32], hardText[32];
    std::snprintf(softText, sizeof softText, "%.3f mm Al", soft);
    std::snprintf(hardText, sizeof hardText, "%.3f mm Al", hard);
    for (const auto& c : cases) {
        const HvlMatch match = MatchHvl1(Table(), tube, c.target);
        EXPECT_EQ(match.Reach, c.reach) << c.target;
        EXPECT_EQ(match.Aluminium, 0) << c.target;
        EXPECT_EQ(match.Beam.Computed.Conditions.AddedAluminium, c.beamAluminium) << c.target;
        const auto warning = MatchWarning(match);
        ASSERT_TRUE(warning) << c.target;
        if (c.reach == HvlReach::TooSoft)
            EXPECT_EQ(
                WordMessage(*warning, Language::Japanese),
                "第1半価層が " + std::string(softText) + " 未満です（付加フィルタなしの管球の値）");
        if (c.reach == HvlReach::TooHard)
            EXPECT_EQ(WordMessage(*warning, Language::Japanese),
                      "第1半価層が " + std::string(hardText) + " を超えています（Al 20 mm の値）");
    }
}

TEST(HvlMatch, ConditionsThatCannotBeComputedAreRejectedWithTheirReason) {
    BeamConditions tube = Tube(80);
    tube.Conditions.TargetAngle = 0;
    const HvlMatch match = MatchHvl1(Table(), tube, 3);
    EXPECT_EQ(match.Reach, HvlReach::Rejected);
    EXPECT_EQ(MatchWarning(match), Message{MessageCode::TargetAngle});
    // A voltage out of range is corrected as the spectrum window corrects it, then matched.
    const HvlMatch corrected = MatchHvl1(Table(), Tube(200), 8);
    ASSERT_EQ(corrected.Reach, HvlReach::Matched);
    EXPECT_EQ(corrected.Beam.Computed.Conditions.TubeVoltage, 150);
    EXPECT_EQ(corrected.Beam.Corrections, std::vector<Message>{{MessageCode::MaxVoltage}});
}

// The HVL1 of a beam, as the program shows it (to 0.001 mm), leads back to the beam's aluminium,
// within the range of aluminium that gives that same rounded HVL1.
TEST(HvlMatch, AMeasuredHvl1LeadsBackToTheBeamItWasMeasuredOn) {
    const struct {
        BeamConditions tube;
        double aluminium;
    } cases[] = {
        {Tube(40), 0.35},
        {Tube(80), 1.7},
        {Tube(100, Waveform::ThreePhase12Pulse), 6.2},
        {Tube(120, Waveform::SinglePhaseFullWave, 0.2), 3.1},
        {Tube(150), 13.5},
    };
    for (const auto& c : cases) {
        const double measured = BeamAt(c.tube, c.aluminium).Quality.HVL1;
        // dHVL1/dAl about the beam: a step of 0.001 mm in HVL1 (and the 1/16000 mm to which
        // HVL1 is found before rounding) spans 0.0011 mm / slope of aluminium.
        const double slope = (BeamAt(c.tube, c.aluminium + 0.25).Quality.HVL1 -
                              BeamAt(c.tube, c.aluminium - 0.25).Quality.HVL1) /
                             0.5;
        ASSERT_GT(slope, 0);
        const HvlMatch match = MatchHvl1(Table(), c.tube, measured);
        ASSERT_EQ(match.Reach, HvlReach::Matched) << c.aluminium;
        EXPECT_EQ(match.Beam.Quality.HVL1, measured) << c.aluminium;
        EXPECT_NEAR(match.Aluminium, c.aluminium, 0.0011 / slope)
            << c.tube.Conditions.TubeVoltage << " kV, slope " << slope;
        // The copper and the waveform were kept.
        EXPECT_EQ(match.Beam.Computed.Conditions.AddedCopper, c.tube.Conditions.AddedCopper);
        EXPECT_EQ(match.Beam.Computed.Rectification, c.tube.Rectification);
    }
}

}  // namespace
}  // namespace kivora
