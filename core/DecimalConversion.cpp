#include "core/DecimalConversion.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace kivora {
namespace {

fast_float::chars_format ToFastFloat(std::chars_format format) {
    switch (format) {
        case std::chars_format::fixed:
            return fast_float::chars_format::fixed;
        case std::chars_format::scientific:
            return fast_float::chars_format::scientific;
        default:
            return fast_float::chars_format::general;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A finite positive value's decimal digits and exponent, rounded to `precision` digits after the
// first. printf writes the locale's decimal point, so only the digits and the exponent are kept.
struct Digits {
    std::string significand;
    int exponent = 0;
};

Digits Rounded(double value, int precision) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    Digits d;
    int p = 0;
    for (; p < length && buffer[p] != 'e'; ++p)
        if (IsDigit(buffer[p])) d.significand += buffer[p];
    const bool negative = buffer[p + 1] == '-';
    for (p += 2; p < length; ++p) d.exponent = d.exponent * 10 + (buffer[p] - '0');
    if (negative) d.exponent = -d.exponent;
    return d;
}

// The next significand of the same length upwards (9.99e+00 → 1.00e+01).
Digits NextUp(Digits d) {
    int i = static_cast<int>(d.significand.size()) - 1;
    for (; i >= 0 && d.significand[i] == '9'; --i) d.significand[i] = '0';
    if (i >= 0) {
        ++d.significand[i];
    } else {
        d.significand.insert(d.significand.begin(), '1');
        d.significand.pop_back();
        ++d.exponent;
    }
    return d;
}

std::string Text(const Digits& d) {
    std::string text(1, d.significand[0]);
    if (d.significand.size() > 1) text += '.' + d.significand.substr(1);
    text += d.exponent < 0 ? "e-" : "e+";
    const std::string n = std::to_string(std::abs(d.exponent));
    if (n.size() < 2) text += '0';
    return text + n;
}

bool ReadsBackAs(const std::string& text, double value) {
    double back = 0;
    const auto result = ReadDecimal(text.data(), text.data() + text.size(), back);
    return result.ec == std::errc() && back == value;
}

// The text with `precision` digits after the first that reads back as the finite positive
// `value`, if there is one.
std::optional<std::string> ExactAtPrecision(double value, int precision) {
    const Digits nearest = Rounded(value, precision);
    std::string text = Text(nearest);
    if (ReadsBackAs(text, value)) return text;
    // Just above a power of two the doubles lie twice as far apart as just below it, so the
    // nearest text can miss while the next one up reads back.
    int exponent = 0;
    if (std::frexp(value, &exponent) == 0.5) {
        text = Text(NextUp(nearest));
        if (ReadsBackAs(text, value)) return text;
    }
    return std::nullopt;
}

}  // namespace

std::from_chars_result ReadDecimal(const char* first, const char* last, double& value,
                                   std::chars_format format) {
    const auto read = fast_float::from_chars(first, last, value, ToFastFloat(format));
    std::from_chars_result result{read.ptr, read.ec};
    if (result.ec != std::errc()) return result;
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool number = digits != result.ptr && (IsDigit(*digits) || *digits == '.');
    if (!number) return result;  // inf or nan, as written
    if (std::isinf(value)) {
        result.ec = std::errc::result_out_of_range;
    } else if (value == 0) {
        for (const char* p = digits; p != result.ptr && *p != 'e' && *p != 'E'; ++p)
            if (IsDigit(*p) && *p != '0') {
                result.ec = std::errc::result_out_of_range;
                break;
            }
    }
    return result;
}

std::string ShortestScientific(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0e+00";
    const double magnitude = std::fabs(value);
    // Seventeen significant digits always read back, and once a precision does, every greater
    // one does too: search for the least.
    int low = 0;
    int high = std::numeric_limits<double>::max_digits10 - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (ExactAtPrecision(magnitude, middle))
            high = middle;
        else
            low = middle + 1;
    }
    return sign + *ExactAtPrecision(magnitude, low);
}

}  // namespace kivora
