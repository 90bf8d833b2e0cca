// The attenuation curve behind aluminium: where it crosses the half and the quarter, and the
// student's own transmission readings: the HVL1 read off them, the aluminium the model needs to
// match it, and the readings that give no HVL1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/AttenuationCurve.h"
#include "tests/core/LoadedTable.h"
#include "tests/core/MessageText.h"

namespace kivora {
namespace {

std::shared_ptr<const CoefficientTable> Table() { return testing::LoadedTable(); }

BeamConditions Tube(double kV, double aluminium = 0,
                    Waveform waveform = Waveform::ConstantPotential, double copper = 0) {
    return {.Conditions = {.TubeVoltage = kV, .AddedAluminium = aluminium, .AddedCopper = copper},
            .Rectification = waveform};
}

std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The curve starts at 1, falls all the way to 20 mm, and crosses a half at the beam's HVL1 and a
// quarter at HVL1 + HVL2: within what rounding the layers to 0.001 mm moves the transmission.
TEST(AttenuationCurve, CrossesHalfAndQuarterWhereTheFiguresSay) {
    for (const BeamConditions& tube :
         {Tube(40), Tube(80, 2.5), Tube(80, 0, Waveform::SinglePhaseFullWave),
          Tube(150, 3, Waveform::ThreePhase12Pulse, 0.2)}) {
        const BeamSnapshot beam = SnapshotBeam(Table(), tube);
        ASSERT_FALSE(beam.Rejection);
        const AttenuationCurve curve = AttenuationOf(beam);
        const double kV = tube.Conditions.TubeVoltage;
        EXPECT_EQ(curve.HVL1, beam.Quality.HVL1);
        EXPECT_EQ(curve.HVL2, beam.Quality.HVL2);
        ASSERT_GE(curve.Points.size(), 201u);
        EXPECT_EQ(curve.Points.front(), (TransmissionPoint{0, 1}));
        EXPECT_NEAR(curve.Points.back().Aluminium, AttenuationThickest, 1e-12);
        for (std::size_t k = 1; k < curve.Points.size(); ++k) {
            EXPECT_GT(curve.Points[k].Aluminium, curve.Points[k - 1].Aluminium) << kV;
            EXPECT_LT(curve.Points[k].Transmission, curve.Points[k - 1].Transmission) << kV;
            // Fine enough for a smooth plot.
            EXPECT_LE(curve.Points[k].Aluminium - curve.Points[k - 1].Aluminium,
                      AttenuationStep + 1e-12);
        }
        // The slope of ln T is −μ_eff ≈ −ln 2 / HVL: half a rounding step of 0.001 mm moves T by
        // at most that fraction of it.
        const auto at = [&](double t) {
            const auto point =
                std::find_if(curve.Points.begin(), curve.Points.end(),
                             [t](const TransmissionPoint& p) { return p.Aluminium == t; });
            EXPECT_NE(point, curve.Points.end()) << t << " mm is not a point of the curve";
            return point == curve.Points.end() ? 0.0 : point->Transmission;
        };
        EXPECT_NEAR(at(curve.HVL1), 0.5, 0.5 * std::log(2) / curve.HVL1 * 0.0005) << kV;
        // A quarter beyond 20 mm lies off the curve, which ends there.
        if (curve.HVL1 + curve.HVL2 < AttenuationThickest)
            EXPECT_NEAR(at(curve.HVL1 + curve.HVL2), 0.25, 0.25 * std::log(2) / curve.HVL2 * 0.001)
                << kV;
    }
}

TEST(AttenuationCurve, ABeamNotComputedHasNoCurve) {
    const BeamSnapshot refused = SnapshotBeam(Table(), {.Conditions = {.TargetAngle = 0}});
    ASSERT_TRUE(refused.Rejection);
    EXPECT_TRUE(AttenuationOf(refused).Points.empty());
    EXPECT_EQ(Transmission(refused, 1), 0);
}

// Readings taken off the model's own curve, in a dosimeter's unit and in any order, give back
// the beam's HVL1 and the aluminium it was computed with. Log-linear interpolation between
// readings 0.5 mm apart stays within 0.01 mm of the curve, whose logarithm bends little.
TEST(TransmissionReadings, ReadingsOffTheModelsCurveGiveBackItsBeam) {
    struct Case {
        BeamConditions beam;
        std::vector<double> thicknesses;
        double hvl1Tolerance;  // mm Al
    };
    const Case cases[] = {
        {Tube(80), {3, 0, 1, 2, 0.5, 1.5, 2.5}, 0.01},
        {Tube(70, 2.5), {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 5}, 0.01},
        {Tube(120, 4, Waveform::SinglePhaseFullWave), {10, 0, 4, 6, 5, 8}, 0.05},
    };
    for (const Case& c : cases) {
        const BeamSnapshot beam = SnapshotBeam(Table(), c.beam);
        ASSERT_FALSE(beam.Rejection);
        std::vector<TransmissionTexts> rows;
        for (const double t : c.thicknesses)
            rows.push_back({Text(t), Text(37.25 * Transmission(beam, t))});
        rows.insert(rows.begin() + 2, TransmissionTexts{});  // a blank row in between
        const ReadingsEvaluation evaluation = EvaluateReadings(Table(), c.beam, rows);
        const double kV = c.beam.Conditions.TubeVoltage;
        ASSERT_EQ(evaluation.Rejection, std::nullopt) << kV;
        ASSERT_EQ(evaluation.Points.size(), c.thicknesses.size());
        EXPECT_EQ(evaluation.Points.front(), (TransmissionPoint{0, 1}));
        EXPECT_TRUE(std::is_sorted(evaluation.Points.begin(), evaluation.Points.end(),
                                   [](const TransmissionPoint& a, const TransmissionPoint& b) {
                                       return a.Aluminium < b.Aluminium;
                                   }));
        for (const TransmissionPoint& p : evaluation.Points)
            EXPECT_NEAR(p.Transmission, Transmission(beam, p.Aluminium), 1e-12) << p.Aluminium;
        // A chord of the convex ln T lies above it: the readings' HVL1 is never the thinner.
        EXPECT_GE(evaluation.HVL1, beam.Quality.HVL1 - HvlMatchTolerance) << kV;
        EXPECT_NEAR(evaluation.HVL1, beam.Quality.HVL1, c.hvl1Tolerance) << kV;
        ASSERT_EQ(evaluation.Match.Reach, HvlReach::Matched) << kV;
        EXPECT_EQ(MatchWarning(evaluation.Match), std::nullopt);
        EXPECT_NEAR(evaluation.Match.Beam.Quality.HVL1, evaluation.HVL1, HvlMatchTolerance + 1e-9);
        // The match keeps everything but the aluminium: the tube voltage, waveform and copper.
        EXPECT_EQ(evaluation.Match.Beam.Computed.Rectification, c.beam.Rectification);
        EXPECT_EQ(evaluation.Match.Beam.Computed.Conditions.AddedCopper,
                  c.beam.Conditions.AddedCopper);
        EXPECT_NEAR(evaluation.Match.Aluminium, c.beam.Conditions.AddedAluminium,
                    10 * c.hvl1Tolerance)
            << kV;
    }
}

// Where the readings cross half exactly at a reading, that is the HVL1; between two readings it
// is where the straight line of ln T crosses ln 0.5; readings in full-width digits count.
TEST(TransmissionReadings, TheHvl1IsInterpolatedOnTheLogCurve) {
    struct Case {
        std::vector<TransmissionTexts> rows;
        double hvl1;
    };
    const Case cases[] = {
        {{{"0", "80"}, {"1", "60"}, {"2.5", "40"}, {"4", "30"}}, 2.5},
        // ln 0.5 lies a third of the way from ln 0.8 to ln(0.8/8).
        {{{"0", "1"}, {"1", "0.8"}, {"4", "0.1"}}, 1 + 3 * (std::log(0.5 / 0.8) / std::log(0.125))},
        {{{"０", "１０"}, {"２", "５"}}, 2},
        {{{"0", "4.0E+00"}, {"1", "2"}, {"1.5", "2"}}, 1},  // a flat pair after the half counts
    };
    for (const Case& c : cases) {
        const ReadingsEvaluation evaluation = EvaluateReadings(Table(), Tube(80), c.rows);
        ASSERT_EQ(evaluation.Rejection, std::nullopt) << c.hvl1;
        EXPECT_NEAR(evaluation.HVL1, c.hvl1, 1e-12);
    }
}

// Readings that give no HVL1 are refused with the first fault found, the rows as the student
// numbers them; nothing else is set then.
TEST(TransmissionReadings, ReadingsThatGiveNoHvl1AreRefused) {
    using enum MessageCode;
    struct Case {
        const char* what;
        std::vector<TransmissionTexts> rows;
        Message refusal;
    };
    const Case cases[] = {
        {"no rows", {}, {TransmissionOpenMissing}},
        {"blank rows only", {{}, {}}, {TransmissionOpenMissing}},
        {"no open reading", {{"1", "5"}, {"3", "2"}}, {TransmissionOpenMissing}},
        {"aluminium not a number", {{"0", "5"}, {}, {"1 mm", "3"}}, {TransmissionNotNumber, {3}}},
        {"reading empty", {{"0", "5"}, {"1", ""}}, {TransmissionNotNumber, {2}}},
        {"aluminium empty", {{"", "5"}}, {TransmissionNotNumber, {1}}},
        {"reading infinite", {{"0", "1e999"}, {"1", "3"}}, {TransmissionNotNumber, {1}}},
        {"decimal comma", {{"0", "5"}, {"1,5", "3"}}, {TransmissionNotNumber, {2}}},
        {"negative aluminium", {{"0", "5"}, {"-1", "6"}}, {TransmissionAluminiumNegative, {2}}},
        {"zero reading", {{"0", "5"}, {"1", "0"}}, {TransmissionReadingNotPositive, {2}}},
        {"negative reading", {{"0", "-5"}, {"1", "2"}}, {TransmissionReadingNotPositive, {1}}},
        {"same thickness twice",
         {{"0", "5"}, {"2", "2"}, {"1", "3"}, {"2.0", "2.1"}},
         {TransmissionAluminiumTwice, {2, 4}}},
        {"open reading twice",
         {{"0", "5"}, {"3", "1"}, {"0.0", "5"}},
         {TransmissionAluminiumTwice, {1, 3}}},
        {"rising behind more aluminium",
         {{"0", "5"}, {"2", "3"}, {"1", "2"}, {"4", "1"}},
         {TransmissionRises, {2, 3}}},
        {"never half", {{"0", "5"}, {"1", "4"}, {"2", "3"}}, {TransmissionAboveHalf, {0.6}}},
        {"open reading alone", {{"0", "5"}}, {TransmissionAboveHalf, {1}}},
    };
    for (const Case& c : cases) {
        const ReadingsEvaluation evaluation = EvaluateReadings(Table(), Tube(80), c.rows);
        ASSERT_TRUE(evaluation.Rejection) << c.what;
        EXPECT_EQ(evaluation.Rejection->Code, c.refusal.Code) << c.what;
        ASSERT_EQ(evaluation.Rejection->Numbers.size(), c.refusal.Numbers.size()) << c.what;
        for (std::size_t k = 0; k < c.refusal.Numbers.size(); ++k)
            EXPECT_NEAR(evaluation.Rejection->Numbers[k], c.refusal.Numbers[k], 1e-12) << c.what;
        EXPECT_TRUE(evaluation.Points.empty()) << c.what;
        EXPECT_EQ(evaluation.HVL1, 0) << c.what;
        EXPECT_EQ(evaluation.Match.Reach, HvlReach::NoTarget) << c.what;
    }
}

// An HVL1 the readings give but no added aluminium reaches is kept, and the match says why.
TEST(TransmissionReadings, AnHvl1OutOfTheModelsReachIsToldByTheMatch) {
    const BeamConditions tube = Tube(80);
    const double softest = SnapshotBeam(Table(), tube).Quality.HVL1;
    const ReadingsEvaluation soft =
        EvaluateReadings(Table(), tube, {{"0", "2"}, {Text(softest / 2), "1"}});
    ASSERT_EQ(soft.Rejection, std::nullopt);
    EXPECT_NEAR(soft.HVL1, softest / 2, 1e-12);
    EXPECT_EQ(soft.Match.Reach, HvlReach::TooSoft);
    EXPECT_EQ(MatchWarning(soft.Match), (Message{MessageCode::Hvl1BelowReach, {softest}}));

    const ReadingsEvaluation hard = EvaluateReadings(Table(), tube, {{"0", "2"}, {"30", "1"}});
    ASSERT_EQ(hard.Rejection, std::nullopt);
    EXPECT_EQ(hard.HVL1, 30);
    EXPECT_EQ(hard.Match.Reach, HvlReach::TooHard);
    ASSERT_TRUE(MatchWarning(hard.Match));
    EXPECT_EQ(MatchWarning(hard.Match)->Code, MessageCode::Hvl1AboveReach);
}

}  // namespace
}  // namespace kivora
