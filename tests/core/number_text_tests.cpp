#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "core/NumberText.h"
#include "tests/core/CommaDecimalLocale.h"

namespace kivora {
namespace {

struct ParseCase {
    const char* text;
    double expected;
};

class ParseNumberTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsTheNumberAtTheStart) {
    const ParseCase& c = GetParam();
    const double value = ParseNumber(c.text);
    if (std::isinf(c.expected))
        EXPECT_EQ(value, c.expected);
    else
        EXPECT_DOUBLE_EQ(value, c.expected) << '"' << c.text << '"';
}

constexpr double Inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberTest,
    testing::Values(
        // Not a number: 0.
        ParseCase{"", 0}, ParseCase{"abc", 0}, ParseCase{".", 0}, ParseCase{"-", 0},
        ParseCase{"+.", 0}, ParseCase{"kV100", 0}, ParseCase{"0x10", 0}, ParseCase{"E5", 0},
        // Spaces, tabs and line feeds are removed wherever they stand.
        ParseCase{"1 000", 1000}, ParseCase{" \t12\n0 ", 120}, ParseCase{"- 5", -5},
        // Signs, point, exponent letters E and D in either case.
        ParseCase{"-5", -5}, ParseCase{"+7.25", 7.25}, ParseCase{"3E2", 300}, ParseCase{"3d2", 300},
        ParseCase{"3e+2", 300}, ParseCase{"4D-1", 0.4}, ParseCase{".5", 0.5}, ParseCase{"5.", 5},
        // Whatever follows the number is ignored, including an exponent letter without digits.
        ParseCase{"1.5e-3keV", 0.0015}, ParseCase{"2.5mm", 2.5}, ParseCase{"1,5", 1},
        ParseCase{"1.2.3", 1.2}, ParseCase{"3E", 3}, ParseCase{"3e+", 3}, ParseCase{"7degree", 7},
        // Full-width forms from a Japanese input method read as their ASCII counterparts.
        ParseCase{"１２０", 120}, ParseCase{"２．５", 2.5}, ParseCase{"－３", -3},
        ParseCase{"1\xE3\x80\x80"
                  "000",
                  1000},
        // Beyond the range of a double: ±infinity above, 0 below.
        ParseCase{"1e999", Inf}, ParseCase{"-1e400", -Inf},
        ParseCase{"1e99999999999999999999", Inf}, ParseCase{"1e-999", 0},
        ParseCase{"0.0000000001e-320", 0}, ParseCase{"0e999", 0},
        ParseCase{"1.7976931348623157e308", DBL_MAX}));

// Under a comma-decimal locale printf and strtod change; the number texts must not.
TEST(NumberText, DoNotFollowTheLocale) {
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Enter()) << "localedef needs the locales package";

    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    EXPECT_STREQ(printed, "2,5") << "the comma locale is in effect";
    EXPECT_EQ(ParseNumber("2.5"), 2.5);
    EXPECT_EQ(ParseNumber("2,5"), 2);
    EXPECT_EQ(ParseNumber("1.5e-3"), 0.0015);
    EXPECT_EQ(FormatScientific(2.5), "2.500E+00");
    EXPECT_EQ(FormatScientific(-0.0012), "-1.200E-03");
}

TEST(NumberText, AWholeNumberIsReadOnlyWhenNothingElseIsInTheText) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"80", 80.0},
        {"-1.5", -1.5},
        {"+.5", 0.5},
        {"2.", 2.0},
        {"1e-1", 0.1},
        {"1D-1", 0.1},
        {"1E+2", 100.0},
        {"１２０", 120.0},
        {"1e999", inf},
        {"-1e999", -inf},
        {"1e-999", 0.0},
        {"-0", -0.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"2,5", std::nullopt},
        {"8 0", std::nullopt},
        {" 80", std::nullopt},
        {"80 ", std::nullopt},
        {"0x50", std::nullopt},
        {"80kV", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1.2.3", std::nullopt},
        {"+-1", std::nullopt},
        {"1\n", std::nullopt},
        {"１２０ｋＶ", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<double> value = ReadWholeNumber(text);
        EXPECT_EQ(value, expected) << '"' << text << '"';
        if (!value || !expected) continue;
        EXPECT_EQ(std::signbit(*value), std::signbit(*expected)) << text;
        EXPECT_EQ(*value, ParseNumber(text)) << text;
    }
}

struct FormatCase {
    double value;
    const char* expected;
};

class FormatScientificTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatScientificTest, WritesOneDigitThreeDecimalsAndASignedExponent) {
    EXPECT_EQ(FormatScientific(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatScientificTest,
    testing::Values(FormatCase{0, "0.000E+00"}, FormatCase{-0.0, "0.000E+00"},
                    FormatCase{1e8, "1.000E+08"}, FormatCase{-2.5, "-2.500E+00"},
                    FormatCase{0.0012, "1.200E-03"}, FormatCase{9.9996, "1.000E+01"},
                    FormatCase{9.9994, "9.999E+00"}, FormatCase{-9.9996e-5, "-1.000E-04"},
                    FormatCase{1.3e8, "1.300E+08"}, FormatCase{9.84429e-7, "9.844E-07"},
                    FormatCase{2.9438e-7, "2.944E-07"}, FormatCase{123456789, "1.235E+08"},
                    FormatCase{1e100, "1.000E+100"}, FormatCase{1.5e-300, "1.500E-300"},
                    FormatCase{DBL_MAX, "1.798E+308"}, FormatCase{7, "7.000E+00"},
                    // Halves round away from zero, as written in decimal.
                    FormatCase{2.0005, "2.001E+00"}, FormatCase{1.0625, "1.063E+00"},
                    FormatCase{-1.0625, "-1.063E+00"}, FormatCase{2.00049, "2.000E+00"},
                    // Nothing sensible to show.
                    FormatCase{std::numeric_limits<double>::infinity(), ""},
                    FormatCase{-std::numeric_limits<double>::infinity(), ""},
                    FormatCase{std::numeric_limits<double>::quiet_NaN(), ""}));

}  // namespace
}  // namespace kivora
