#include <gtest/gtest.h>

#include <charconv>

#include "core/NumberText.h"
#include "core/SummaryConversion.h"

namespace kivora {
namespace {

QuantityState Totals() {
    QuantityState s;
    s.TotalFluence = 1e8;
    s.TotalEnergyFluence = 5.5180295670983e9;
    s.TotalAirKerma = 5.003495852919969e-05;
    s.Exposure = s.TotalAirKerma / 33.97;
    s.TotalWaterDose = 3.805526008628854e-05;
    return s;
}

SummaryTexts Formatted(const std::array<double, 5>& values) {
    SummaryTexts texts;
    for (int k = 0; k < 5; ++k) texts[k] = FormatScientific(values[k]);
    return texts;
}

std::string Shortest(double value) {
    char buffer[32];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

TEST(ScaleTotals, TwiceTheFluenceGivesTwiceEveryTotal) {
    const QuantityState s = Totals();
    auto doubled = StoredTotals(s);
    for (double& v : doubled) v *= 2;
    EXPECT_EQ(ScaleTotals(s, 1, "2e8"), Formatted(doubled));
}

TEST(ScaleTotals, TypingAStoredTotalGivesBackAllStoredTotals) {
    const QuantityState s = Totals();
    const auto stored = StoredTotals(s);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(ScaleTotals(s, k, Shortest(stored[k - 1])), Formatted(stored)) << k;
}

TEST(ScaleTotals, TheEditedQuantityShowsTheTypedValueReformatted) {
    const QuantityState s = Totals();
    EXPECT_EQ(ScaleTotals(s, 3, "0.0012")[2], "1.200E-03");
    EXPECT_EQ(ScaleTotals(s, 5, " 1 2 Gy")[4], "1.200E+01");
    const SummaryTexts negative = ScaleTotals(s, 4, "-1e-6");
    for (const std::string& text : negative) EXPECT_EQ(text.front(), '-') << text;
}

TEST(ScaleTotals, TextThatIsNotANumberGivesZeroEverywhere) {
    const QuantityState s = Totals();
    const SummaryTexts zeros{"0.000E+00", "0.000E+00", "0.000E+00", "0.000E+00", "0.000E+00"};
    for (const char* typed : {"", "abc", "."})
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(ScaleTotals(s, k, typed), zeros) << typed << k;
}

TEST(ScaleTotals, ResultsThatCannotBeComputedAreLeftEmpty) {
    QuantityState s = Totals();
    s.TotalWaterDose = 0;  // a coefficient table that makes the dose vanish
    const SummaryTexts fromZero = ScaleTotals(s, 5, "1e-3");
    EXPECT_EQ(fromZero[4], "1.000E-03");
    for (int k = 0; k < 4; ++k) EXPECT_EQ(fromZero[k], "") << k;
    // 0 typed over a stored 0: the typed value shows; the ratio 0/0 has no value.
    EXPECT_EQ(ScaleTotals(s, 5, "0"), (SummaryTexts{"", "", "", "", "0.000E+00"}));

    // Overflow of ratio × total: the typed value shows; the overflowing ones stay empty.
    const SummaryTexts huge = ScaleTotals(Totals(), 3, "1e300");
    EXPECT_EQ(huge[2], "1.000E+300");
    EXPECT_EQ(huge[0], "");
    EXPECT_EQ(huge[1], "");
    EXPECT_FALSE(huge[3].empty());
    EXPECT_FALSE(huge[4].empty());
    EXPECT_EQ(ScaleTotals(Totals(), 1, "1e999")[0], "");
}

}  // namespace
}  // namespace kivora
