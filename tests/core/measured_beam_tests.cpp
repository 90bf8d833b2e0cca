// The student's measurement: what is refused, the beam it is fitted to, and the totals at the
// air kerma measured.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Coefficients.h"
#include "core/MeasuredBeam.h"
#include "core/NumberText.h"
#include "tests/core/LoadedTable.h"
#include "tests/core/MessageText.h"

namespace kivora {
namespace {

std::shared_ptr<const CoefficientTable> Table() { return testing::LoadedTable(); }

const BeamConditions Tube80 = {.Conditions = {.TubeVoltage = 80},
                               .Rectification = Waveform::ThreePhase12Pulse};

// The HVL1 typed, and its reachable range on the 80 kV tube.
struct Range {
    double soft, hard;
};
Range Reach80() {
    const HvlMatch probe = MatchHvl1(Table(), Tube80, -1);
    return {probe.SoftestHVL1, probe.HardestHVL1};
}

std::string Mm(double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", mm);
    return text;
}

// Each unusable entry is named, and then nothing is fitted.
TEST(MeasuredBeam, UnusableEntriesAreRefusedWithTheirMessage) {
    const Range range = Reach80();
    const std::string below = Mm(range.soft - 0.01), above = Mm(range.hard + 0.01);
    const auto perMas = [](std::string mas, std::string distance) {
        return MeasurementTexts{.HVL1 = "3",
                                .AirKerma = "40",
                                .Unit = KermaUnit::MicroGrayPerMas,
                                .Mas = std::move(mas),
                                .Distance = std::move(distance)};
    };
    const struct {
        const char* what;
        MeasurementTexts typed;
        std::string message;
    } cases[] = {
        {"no HVL1", {.HVL1 = ""}, "第1半価層を入力して下さい"},
        {"blank HVL1", {.HVL1 = " 　"}, "第1半価層を入力して下さい"},
        {"letters", {.HVL1 = "abc"}, "第1半価層に数値を入力して下さい"},
        {"a number and letters", {.HVL1 = "2.5mm"}, "第1半価層に数値を入力して下さい"},
        {"HVL1 below the bare tube's",
         {.HVL1 = below},
         "第1半価層が " + Mm(range.soft) + " mm Al 未満です（付加フィルタなしの管球の値）"},
        {"a negative HVL1",
         {.HVL1 = "-3"},
         "第1半価層が " + Mm(range.soft) + " mm Al 未満です（付加フィルタなしの管球の値）"},
        {"HVL1 above 20 mm Al's",
         {.HVL1 = above},
         "第1半価層が " + Mm(range.hard) + " mm Al を超えています（Al 20 mm の値）"},
        {"HVL1 beyond any double",
         {.HVL1 = "1e999"},
         "第1半価層が " + Mm(range.hard) + " mm Al を超えています（Al 20 mm の値）"},
        {"HVL2 letters", {.HVL1 = "3", .HVL2 = "x"}, "第2半価層に数値を入力して下さい"},
        {"HVL2 of 0", {.HVL1 = "3", .HVL2 = "0"}, "第2半価層は 0 mm Al より大きくして下さい"},
        {"air kerma letters", {.HVL1 = "3", .AirKerma = "1,5"}, "空気カーマに数値を入力して下さい"},
        {"a negative air kerma",
         {.HVL1 = "3", .AirKerma = "-1e-3"},
         "空気カーマは 0 より大きくして下さい"},
        {"an infinite air kerma",
         {.HVL1 = "3", .AirKerma = "1e400"},
         "空気カーマは 0 より大きくして下さい"},
        {"per mAs without mAs", perMas("", "100"), "mAs を入力して下さい"},
        {"per mAs, mAs letters", perMas("ten", "100"), "mAs に数値を入力して下さい"},
        {"per mAs, mAs of 0", perMas("0", "100"), "mAs は 0 より大きくして下さい"},
        {"per mAs without distance", perMas("10", ""), "測定距離を入力して下さい"},
        {"per mAs, a negative distance", perMas("10", "-100"),
         "測定距離は 0 cm より大きくして下さい"},
    };
    for (const auto& c : cases) {
        const MeasurementFit fit = FitMeasurement(Table(), Tube80, c.typed);
        ASSERT_TRUE(fit.Rejection) << c.what;
        EXPECT_EQ(WordMessage(*fit.Rejection, Language::Japanese), c.message) << c.what;
        EXPECT_EQ(fit.Match.Reach, HvlReach::NoTarget) << c.what << ": nothing is fitted";
        EXPECT_EQ(fit.Totals, std::nullopt) << c.what;
        EXPECT_EQ(fit.MeasuredHVL2, std::nullopt) << c.what;
    }
    // mAs and distance count only with µGy/mAs.
    const MeasurementFit gray = FitMeasurement(
        Table(), Tube80, {.HVL1 = "3", .AirKerma = "1e-3", .Mas = "x", .Distance = "y"});
    EXPECT_EQ(gray.Rejection, std::nullopt);
}

// The fit is the beam of the measured HVL1, with the second HVL and homogeneity of the model
// beside the measured ones.
TEST(MeasuredBeam, IsFittedToItsHvl1AndComparedOnTheRest) {
    BeamConditions measuredOn = Tube80;
    measuredOn.Conditions.AddedAluminium = 2.3;
    const BeamSnapshot beam = SnapshotBeam(Table(), measuredOn);
    const MeasurementFit fit =
        FitMeasurement(Table(), Tube80, {.HVL1 = Mm(beam.Quality.HVL1), .HVL2 = "５"});
    ASSERT_EQ(fit.Rejection, std::nullopt);
    EXPECT_EQ(fit.Match.Beam.Quality.HVL1, beam.Quality.HVL1);
    EXPECT_NEAR(fit.Match.Aluminium, 2.3, 0.01);
    EXPECT_EQ(fit.MeasuredHVL1, beam.Quality.HVL1);
    EXPECT_EQ(fit.MeasuredHVL2, 5.0);
    EXPECT_DOUBLE_EQ(*fit.MeasuredHomogeneity, beam.Quality.HVL1 / 5);
    EXPECT_DOUBLE_EQ(*fit.HVL2Difference, fit.Match.Beam.Quality.HVL2 - 5);
    EXPECT_DOUBLE_EQ(*fit.HomogeneityDifference,
                     fit.Match.Beam.Quality.Homogeneity - beam.Quality.HVL1 / 5);
    EXPECT_EQ(fit.AirKerma, std::nullopt);
    EXPECT_EQ(fit.Totals, std::nullopt);
}

// The totals at the air kerma measured are those the summary gives for that air kerma typed
// as quantity 3 on the fitted beam; µGy/mAs times mAs is the same air kerma in µGy.
TEST(MeasuredBeam, TheTotalsAreTheSummarysConversionOfTheAirKerma) {
    const struct {
        MeasurementTexts typed;
        const char* inGray;
        std::optional<double> distance;
    } cases[] = {
        {{.HVL1 = "3.2", .AirKerma = "2.5e-3"}, "2.5e-3", std::nullopt},
        {{.HVL1 = "3.2", .AirKerma = "１．２Ｅ－４"}, "1.2e-4", std::nullopt},
        {{.HVL1 = "3.2",
          .AirKerma = "42.5",
          .Unit = KermaUnit::MicroGrayPerMas,
          .Mas = "20",
          .Distance = "100"},
         "8.5e-4",
         100.0},
    };
    for (const auto& c : cases) {
        const MeasurementFit fit = FitMeasurement(Table(), Tube80, c.typed);
        ASSERT_EQ(fit.Rejection, std::nullopt) << c.inGray;
        ASSERT_TRUE(fit.Totals) << c.inGray;
        EXPECT_EQ(*fit.Totals, ScaleTotals(fit.Match.Beam.State, 3, c.inGray)) << c.inGray;
        EXPECT_DOUBLE_EQ(*fit.AirKerma, ParseNumber(c.inGray));
        EXPECT_EQ(fit.Distance, c.distance);
        EXPECT_EQ((*fit.Totals)[2], FormatScientific(ParseNumber(c.inGray)));
    }
}

}  // namespace
}  // namespace kivora
