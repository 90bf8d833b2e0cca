#include <gtest/gtest.h>

#include <cmath>

#include "core/BeamQuality.h"

namespace kivora {
namespace {

TEST(BeamQuality, AMonoenergeticBeamHalvesEveryHalfValueLayer) {
    // All kerma in one bin, μ_Al = 2.0 cm⁻¹: HVL = ln 2 / μ = 3.466 mm, the same for the second
    // half, homogeneity coefficient 1.
    QuantityState s;
    s.AirKerma[120] = 4e-5;
    s.MuAl.fill(2.0);
    s.TotalFluence = 1e8;
    s.TotalEnergyFluence = 6e9;
    const BeamQuality q = MeasureBeamQuality(s);
    EXPECT_EQ(q.HVL1, 3.466);
    EXPECT_EQ(q.HVL2, 3.466);
    EXPECT_EQ(q.Homogeneity, 1);
    EXPECT_EQ(q.MeanEnergy, 60);
    EXPECT_NEAR(AirKermaBehindAluminium(s, q.HVL1), 2e-5, 2e-5 * 1e-3);
}

TEST(BeamQuality, ASoftComponentMakesTheFirstLayerThinnerThanTheSecond) {
    QuantityState s;
    s.AirKerma[40] = 1e-5;   // soft: μ_Al = 10 cm⁻¹
    s.AirKerma[200] = 1e-5;  // hard: μ_Al = 1 cm⁻¹
    s.MuAl[40] = 10;
    s.MuAl[200] = 1;
    const BeamQuality q = MeasureBeamQuality(s);
    EXPECT_GT(q.HVL1, 0);
    EXPECT_LT(q.HVL1, q.HVL2);
    EXPECT_LT(q.Homogeneity, 1);
    EXPECT_NEAR(AirKermaBehindAluminium(s, q.HVL1), 1e-5, 1e-5 * 1e-3);
    EXPECT_NEAR(AirKermaBehindAluminium(s, q.HVL1 + q.HVL2), 0.5e-5, 0.5e-5 * 1e-3);
}

TEST(BeamQuality, ABeamWithoutKermaOrWithoutAttenuationHasNoHalfValueLayer) {
    QuantityState empty;
    const BeamQuality none = MeasureBeamQuality(empty);
    EXPECT_EQ(none.HVL1, 0);
    EXPECT_EQ(none.HVL2, 0);
    EXPECT_EQ(none.Homogeneity, 0);
    EXPECT_EQ(none.MeanEnergy, 0);

    QuantityState transparent;
    transparent.AirKerma[100] = 1e-5;  // aluminium with μ = 0 never halves it
    EXPECT_EQ(MeasureBeamQuality(transparent).HVL1, 0);
}

}  // namespace
}  // namespace kivora
