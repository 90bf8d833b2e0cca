#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/TubeOutput.h"
#include "tests/core/LoadedTable.h"

namespace kivora {
namespace {

std::shared_ptr<const CoefficientTable> Table() { return testing::LoadedTable(); }

BeamConditions Beam(double kV, Waveform waveform = Waveform::ConstantPotential,
                    double aluminium = 0) {
    return {.Conditions = {.TubeVoltage = kV, .AddedAluminium = aluminium},
            .Rectification = waveform};
}

BeamSnapshot Snapshot(const BeamConditions& conditions) {
    return SnapshotBeam(Table(), conditions);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The survey in data/typical-tube-output.tsv: 0.008373·kV^1.983 µGy/mAs at 40 inches, about
// 50 µGy/mAs at 80 kV.
TEST(TubeOutput, TheTypicalTubeGivesTheSurveysOutputAtItsBeam) {
    const auto tube = TypicalTube(Table());
    ASSERT_TRUE(tube);
    EXPECT_FALSE(tube->Reading);
    const double at40Inches = 0.008373 * std::pow(80, 1.983);
    EXPECT_NEAR(at40Inches, 50, 0.5);
    const double atOneMetre = at40Inches * (101.6 / 100) * (101.6 / 100);
    EXPECT_NEAR(OutputAtOneMetre(*tube, Snapshot(TypicalTubeBeam())), atOneMetre,
                1e-12 * atOneMetre);
    EXPECT_NEAR(SurveyOutput(80), atOneMetre, 1e-12 * atOneMetre);
    EXPECT_EQ(TypicalTube(nullptr), std::nullopt);
}

// One reading on the student's tube: the calibrated tube gives back that reading at its own
// beam and distance, and every other beam in proportion to the model's output per mAs.
TEST(TubeOutput, ACalibrationReproducesItsReadingAndScalesOtherBeams) {
    const TubeReading reading{Beam(90, Waveform::SinglePhaseFullWave, 1.5), 31.7, 150};
    const auto tube = CalibrateTube(Table(), reading);
    ASSERT_TRUE(tube);
    ASSERT_TRUE(tube->Reading);
    EXPECT_EQ(tube->Reading->Output, 31.7);
    const BeamSnapshot measured = Snapshot(reading.Beam);
    EXPECT_NEAR(FromOneMetre(OutputAtOneMetre(*tube, measured), 150), 31.7, 1e-12);

    for (const BeamConditions& other : {Beam(60), Beam(120, Waveform::ThreePhase12Pulse, 3),
                                        Beam(90, Waveform::ConstantPotential, 1.5)}) {
        const BeamSnapshot beam = Snapshot(other);
        EXPECT_NEAR(OutputAtOneMetre(*tube, beam) / OutputAtOneMetre(*tube, measured),
                    RelativeOutput(beam, measured), 1e-12);
    }
    // The same tube measured at the same output per mAs at 1 m gives the same constant wherever
    // the reading was taken.
    const auto atOneMetre = CalibrateTube(Table(), {reading.Beam, 31.7 * 1.5 * 1.5, 100});
    ASSERT_TRUE(atOneMetre);
    EXPECT_NEAR(atOneMetre->Constant / tube->Constant, 1, 1e-12);
}

TEST(TubeOutput, AirKermaFallsAsTheInverseSquareAndGrowsWithTheMas) {
    const auto tube = TypicalTube(Table());
    ASSERT_TRUE(tube);
    const BeamSnapshot beam = Snapshot(Beam(100, Waveform::ConstantPotential, 2));
    const auto reference = DoseAt(*tube, beam, 10, 100);
    ASSERT_TRUE(reference);
    EXPECT_NEAR(reference->AirKerma, OutputAtOneMetre(*tube, beam) * 10 * 1e-6, 1e-18);
    struct Case {
        double mas, distance, factor;
    };
    for (const Case& c : {Case{10, 200, 0.25}, Case{10, 50, 4}, Case{25, 100, 2.5},
                          Case{2.5, 180, 0.25 * 100 * 100 / (180 * 180)}}) {
        const auto dose = DoseAt(*tube, beam, c.mas, c.distance);
        ASSERT_TRUE(dose);
        EXPECT_NEAR(dose->AirKerma / reference->AirKerma, c.factor, 1e-12)
            << c.mas << " mAs at " << c.distance << " cm";
    }
    // Exposure and dose to water beside it, in the proportions of the beam's totals.
    EXPECT_NEAR(reference->Exposure / reference->AirKerma, beam.Totals[3] / beam.Totals[2], 1e-12);
    EXPECT_NEAR(reference->WaterDose / reference->AirKerma, beam.Totals[4] / beam.Totals[2], 1e-12);
}

TEST(TubeOutput, RefusesWhatCannotBeMeasuredOrComputed) {
    BeamConditions flat = Beam(80);
    flat.Conditions.TargetAngle = 0;
    struct Reading {
        const char* what;
        TubeReading reading;
    };
    for (const Reading& c : {Reading{"zero output", {Beam(80), 0, 100}},
                             Reading{"negative output", {Beam(80), -5, 100}},
                             Reading{"output not a number", {Beam(80), NaN, 100}},
                             Reading{"infinite output", {Beam(80), Infinity, 100}},
                             Reading{"zero distance", {Beam(80), 40, 0}},
                             Reading{"negative distance", {Beam(80), 40, -100}},
                             Reading{"beam not computed", {flat, 40, 100}}})
        EXPECT_EQ(CalibrateTube(Table(), c.reading), std::nullopt) << c.what;
    EXPECT_EQ(CalibrateTube(nullptr, {Beam(80), 40, 100}), std::nullopt);

    const auto tube = TypicalTube(Table());
    ASSERT_TRUE(tube);
    const BeamSnapshot beam = Snapshot(Beam(80));
    struct Dose {
        double mas, distance;
    };
    for (const Dose& c : {Dose{0, 100}, Dose{-1, 100}, Dose{NaN, 100}, Dose{Infinity, 100},
                          Dose{10, 0}, Dose{10, -50}, Dose{10, NaN}})
        EXPECT_EQ(DoseAt(*tube, beam, c.mas, c.distance), std::nullopt)
            << c.mas << " mAs at " << c.distance << " cm";
    const BeamSnapshot refused = Snapshot(flat);
    EXPECT_EQ(OutputAtOneMetre(*tube, refused), 0);
    EXPECT_EQ(DoseAt(*tube, refused, 10, 100), std::nullopt);
}

}  // namespace
}  // namespace kivora
