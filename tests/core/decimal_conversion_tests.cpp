// The core's own decimal conversions must agree with the standard library's wherever the latter
// exists, so that the WebAssembly build (which lacks it) computes the same numbers.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "core/DecimalConversion.h"

namespace kivora {
namespace {

TEST(ReadDecimal, AgreesWithFromCharsInEveryFormat) {
    const char* texts[] = {
        "0",
        "-0",
        "1",
        "150",
        "0.5",
        ".5",
        "5.",
        "-2.25",
        "1e5",
        "1E-5",
        "1e+5",
        "2.5e",
        "2.5e+",
        "1.7976931348623157e308",
        "1.7976931348623159e308",
        "1e309",
        "-1e400",
        "2.2250738585072014e-308",
        "4.9e-324",
        "2e-324",
        "1e-320",
        "1e-400",
        "-1e-400",
        "0e-999",
        "0.000e999",
        "0.0000000000000000000000001e-330",
        "123456789012345678901234567890",
        "0.1000000000000000055511151231257827",
        "9007199254740993",
        "inf",
        "-inf",
        "infinity",
        "nan",
        "-nan",
        "+1",
        " 1",
        "",
        "-",
        ".",
        "e5",
        "1.2.3",
        "12abc",
        "0x10",
        "1,5",
        "1d5",
    };
    const std::chars_format formats[] = {std::chars_format::general, std::chars_format::fixed,
                                         std::chars_format::scientific};
    for (const char* text : texts) {
        for (const std::chars_format format : formats) {
            const std::string s = text;
            const char* first = s.data();
            const char* last = s.data() + s.size();
            double expected = -7, actual = -7;
            const auto want = std::from_chars(first, last, expected, format);
            const auto got = ReadDecimal(first, last, actual, format);
            SCOPED_TRACE(::testing::Message()
                         << "\"" << text << "\" format " << static_cast<int>(format));
            EXPECT_EQ(got.ec, want.ec);
            EXPECT_EQ(got.ptr - first, want.ptr - first);
            if (want.ec != std::errc()) continue;
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual));
            } else {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(actual),
                          std::bit_cast<std::uint64_t>(expected));
            }
        }
    }
}

std::string ToChars(double value) {
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    return std::string(buffer, end);
}

TEST(ShortestScientific, WritesWhatToCharsWrites) {
    std::vector<double> values = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.1,
        1.0 / 3,
        150.0,
        0.5,
        2.0005,
        1e22,
        9.999999999999999e22,
        1e23,
        5e-324,
        DBL_MIN,
        DBL_MAX,
        -DBL_MAX,
        std::nextafter(DBL_MIN, 0.0),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        9007199254740992.0,
        9007199254740994.0,
        123456789012345680.0,
        0.3,
        2.9802322387695312e-8,
    };
    // Powers of two, and their neighbours, are where the gaps between doubles change size.
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)});
    }
    // Every exponent and sign, arbitrary significands.
    std::mt19937_64 random(20241217);
    for (int i = 0; i < 100000; ++i) {
        const double v = std::bit_cast<double>(random());
        if (!std::isnan(v)) values.push_back(v);
    }
    // Short decimals, as typed or computed from typed values.
    for (int n = 1; n < 20000; ++n) values.insert(values.end(), {n * 1e-6, n * 0.05, n / 7.0});

    int mismatches = 0;
    for (const double v : values) {
        const std::string expected = ToChars(v);
        const std::string actual = ShortestScientific(v);
        if (actual != expected && ++mismatches <= 10)
            ADD_FAILURE() << "expected " << expected << ", got " << actual;
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kivora
