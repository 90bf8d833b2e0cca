#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/EntranceSurface.h"
#include "core/MessageCatalogue.h"
#include "tests/core/LoadedTable.h"

namespace kivora {
namespace {

using enum MessageCode;

// Rows of data/backscatter-water.tsv, as printed in the source's table.
struct TableEntry {
    double kV, hvl1, field, factor;
};

// The table's corners (lowest and highest voltage, softest and hardest beam, smallest and
// largest field) and a beam inside it are read back exactly.
TEST(Backscatter, TheTableIsReadBackAtItsOwnBeams) {
    const TableEntry entries[] = {
        {50, 1.78, 5, 1.192},   {50, 1.78, 35, 1.265},   {50, 5.15, 5, 1.301},
        {50, 5.15, 35, 1.533},  {150, 5.52, 5, 1.248},   {150, 5.52, 35, 1.496},
        {150, 12.48, 5, 1.237}, {150, 12.48, 35, 1.592}, {80, 3.12, 10, 1.330},
        {100, 5.79, 20, 1.507},
    };
    for (const TableEntry& entry : entries) {
        SCOPED_TRACE(std::to_string(entry.kV) + " kV, " + std::to_string(entry.hvl1) + " mm Al, " +
                     std::to_string(entry.field) + " cm");
        const Backscatter found = BackscatterFactor(entry.kV, entry.hvl1, entry.field);
        ASSERT_FALSE(found.Refusal);
        EXPECT_NEAR(found.Factor, entry.factor, 1e-12);
    }
}

// Between beams, fields and voltages the factor is the linear mean of its neighbours.
TEST(Backscatter, BetweenTheTablesBeamsTheFactorIsInterpolated) {
    // 80 kV, halfway between the beams of HVL1 3.12 and 3.63 mm Al, 10 cm: 1.330 and 1.353.
    EXPECT_NEAR(BackscatterFactor(80, (3.12 + 3.63) / 2, 10).Factor, (1.330 + 1.353) / 2, 1e-12);
    // 80 kV, 3.12 mm Al, a 15 cm field, halfway between 10 and 20 cm: 1.330 and 1.388.
    EXPECT_NEAR(BackscatterFactor(80, 3.12, 15).Factor, (1.330 + 1.388) / 2, 1e-12);
    // 85 kV at an HVL1 within both 80 and 90 kV's beams: the mean of the two voltages' factors.
    const double at80 = BackscatterFactor(80, 4.0, 25).Factor;
    const double at90 = BackscatterFactor(90, 4.0, 25).Factor;
    EXPECT_NEAR(BackscatterFactor(85, 4.0, 25).Factor, (at80 + at90) / 2, 1e-12);
    EXPECT_GT(at90, 1.4);
    EXPECT_LT(at90, 1.5);
    // A larger field scatters more back; a harder beam too, at these qualities.
    EXPECT_LT(BackscatterFactor(70, 3.0, 10).Factor, BackscatterFactor(70, 3.0, 30).Factor);
    EXPECT_LT(BackscatterFactor(70, 2.5, 20).Factor, BackscatterFactor(70, 5.0, 20).Factor);
}

// The same group's published fit of these factors (Phys. Med. Biol. 58 (2013) 247, eq. (8), for
// a 20 × 20 cm field) agrees with the interpolated table between the table's voltages too.
TEST(Backscatter, BetweenVoltagesTheFactorFollowsThePublishedFit) {
    const auto fit = [](double kV, double hvl) {
        const double a = 8.65442e-1 + 5.36739e-3 * kV - 2.21494e-5 * kV * kV;
        const double b = 1.72418e-1 - 1.46088e-3 * kV + 5.17430e-6 * kV * kV;
        const double c = -8.30138e-3 + 7.13576e-5 * kV - 2.54885e-7 * kV * kV;
        return a + b * hvl + c * hvl * hvl;
    };
    for (const auto& [kV, hvl] : {std::pair{55.0, 2.2}, {75.0, 3.4}, {117.0, 6.0}, {143.0, 9.0}}) {
        SCOPED_TRACE(kV);
        EXPECT_NEAR(BackscatterFactor(kV, hvl, 20).Factor, fit(kV, hvl), 0.01 * fit(kV, hvl));
    }
}

// The program's default tube (2.5 mm Al) comes out a little softer than the table's softest
// beam, which has the same filtration: it takes that beam's factor rather than none.
TEST(Backscatter, ABeamALittleSofterThanTheTableTakesItsSoftestBeam) {
    EXPECT_EQ(BackscatterFactor(80, 2.661, 25).Factor, 1.374);
    EXPECT_EQ(BackscatterFactor(150, 4.846, 10).Factor, 1.363);
    EXPECT_EQ(BackscatterFactor(50, 0.8 * 1.78, 5).Factor, 1.192);
}

TEST(Backscatter, OutsideTheTableItIsRefusedWithWhatItSpans) {
    const struct {
        const char* what;
        double kV, hvl1, field;
        Message refusal;
    } cases[] = {
        {"below 50 kV", 49.9, 1.8, 20, {BackscatterVoltageOutside, {49.9}}},
        {"above 150 kV", 150.5, 6, 20, {BackscatterVoltageOutside, {150.5}}},
        {"much softer than the table at 50 kV",
         50,
         1.4,
         20,
         {BackscatterHvlOutside, {1.4, 0.8 * 1.78, 5.15, 50}}},
        {"harder than the table at 150 kV",
         150,
         12.5,
         20,
         {BackscatterHvlOutside, {12.5, 0.8 * 5.52, 12.48, 150}}},
        {"field too small", 80, 3, 4.9, {BackscatterFieldOutside, {4.9}}},
        {"field too large", 80, 3, 35.1, {BackscatterFieldOutside, {35.1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Backscatter found = BackscatterFactor(c.kV, c.hvl1, c.field);
        ASSERT_TRUE(found.Refusal);
        EXPECT_EQ(found.Refusal->Code, c.refusal.Code);
        ASSERT_EQ(found.Refusal->Numbers.size(), c.refusal.Numbers.size());
        for (std::size_t k = 0; k < c.refusal.Numbers.size(); ++k)
            EXPECT_NEAR(found.Refusal->Numbers[k], c.refusal.Numbers[k], 1e-12);
        EXPECT_EQ(found.Factor, 0);
    }
    // Between two voltages the reach is interpolated: at 55 kV it starts at 80 % of 1.945 mm Al.
    EXPECT_TRUE(BackscatterFactor(55, 1.55, 20).Refusal);
    EXPECT_FALSE(BackscatterFactor(55, 1.56, 20).Refusal);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [kV, hvl, field] :
         {std::tuple{nan, 3.0, 20.0}, {80.0, nan, 20.0}, {80.0, 3.0, nan}})
        EXPECT_TRUE(BackscatterFactor(kV, hvl, field).Refusal);
    EXPECT_EQ(WordMessage({BackscatterHvlOutside, {1.4, 1.424, 5.15, 50}}, Language::English),
              "At 50.0 kV backscatter factors are given for a first half-value layer of "
              "1.42–5.15 mm Al (this beam: 1.40 mm Al)");
}

class EntranceSurface : public ::testing::Test {
  protected:
    std::shared_ptr<const CoefficientTable> table_ = testing::LoadedTable();
    TubeCalibration tube_ = *TypicalTube(table_);

    BeamSnapshot Beam(double kV, double aluminium = 0) {
        return SnapshotBeam(table_,
                            {.Conditions = {.TubeVoltage = kV, .AddedAluminium = aluminium}});
    }
    BeamSnapshot BeamBehindCopper(double kV, double copper) {
        return SnapshotBeam(table_, {.Conditions = {.TubeVoltage = kV, .AddedCopper = copper}});
    }
};

// The incident air kerma is the tube's output at 1 m for the mAs moved to the skin by the inverse
// square; the entrance surface air kerma adds the backscatter of the beam's own HVL1.
TEST_F(EntranceSurface, IsTheIncidentAirKermaTimesTheBackscatterFactor) {
    const BeamSnapshot beam = Beam(80, 2);
    const EntranceDose dose = EntranceAt(tube_, beam, 20, 90, 30);
    ASSERT_FALSE(dose.Refusal);
    const double incident = OutputAtOneMetre(tube_, beam) * 20 * (100.0 / 90) * (100.0 / 90) * 1e-6;
    EXPECT_NEAR(dose.IncidentAirKerma, incident, 1e-12 * incident);
    EXPECT_EQ(dose.Backscatter, BackscatterFactor(80, beam.Quality.HVL1, 30).Factor);
    EXPECT_NEAR(dose.EntranceSurfaceAirKerma, incident * dose.Backscatter, 1e-12 * incident);
    // A chest radiograph's order of magnitude: some tenths of a mGy to a few mGy.
    EXPECT_GT(dose.EntranceSurfaceAirKerma, 0.5e-3);
    EXPECT_LT(dose.EntranceSurfaceAirKerma, 5e-3);
    // Linear in the mAs; the inverse square in the distance.
    EXPECT_NEAR(EntranceAt(tube_, beam, 40, 90, 30).EntranceSurfaceAirKerma,
                2 * dose.EntranceSurfaceAirKerma, 1e-12);
    EXPECT_NEAR(EntranceAt(tube_, beam, 20, 180, 30).IncidentAirKerma, incident / 4, 1e-15);
}

TEST_F(EntranceSurface, WhatCannotBeIsRefused) {
    const BeamSnapshot beam = Beam(80);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        BeamSnapshot beam;
        double mas, fsd, field;
        MessageCode refusal;
    } cases[] = {
        {"beam not computed", SnapshotBeam(table_, {.Conditions = {.TargetAngle = 0}}), 10, 100, 20,
         TargetAngle},
        {"no mAs", beam, 0, 100, 20, MasNotPositive},
        {"negative mAs", beam, -1, 100, 20, MasNotPositive},
        {"mAs not a number", beam, nan, 100, 20, MasNotPositive},
        {"no distance", beam, 10, 0, 20, FocusSkinDistanceNotPositive},
        {"infinite distance", beam, 10, std::numeric_limits<double>::infinity(), 20,
         FocusSkinDistanceNotPositive},
        {"field beyond the table", beam, 10, 100, 40, BackscatterFieldOutside},
        {"a voltage below the table", Beam(40), 10, 100, 20, BackscatterVoltageOutside},
        {"a beam harder than the table", BeamBehindCopper(50, 1.5), 10, 100, 20,
         BackscatterHvlOutside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EntranceDose dose = EntranceAt(tube_, c.beam, c.mas, c.fsd, c.field);
        ASSERT_TRUE(dose.Refusal);
        EXPECT_EQ(dose.Refusal->Code, c.refusal);
        EXPECT_EQ(dose.EntranceSurfaceAirKerma, 0);
        EXPECT_EQ(dose.IncidentAirKerma, 0);
    }
}

}  // namespace
}  // namespace kivora
