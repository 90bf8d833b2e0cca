#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/DecimalConversion.h"

namespace kivora {
namespace {

// A Japanese input method types full-width forms (U+FF01..U+FF5E) and the ideographic space
// U+3000; they read as their ASCII counterparts so that "１２０" counts as 120.
std::string ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0xE3 && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            static_cast<unsigned char>(text[i + 2]) == 0x80) {
            out += ' ';
            i += 2;
            continue;
        }
        if (byte == 0xEF && i + 2 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            const std::uint32_t code = ((byte & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 && code >= 0xFF01 && code <= 0xFF5E) {
                out += static_cast<char>(code - 0xFF01 + 0x21);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double ParseNumber(std::string_view text) {
    std::string s;
    for (char c : ToAscii(text))
        if (c != ' ' && c != '\t' && c != '\n') s += c;

    // Assemble the recognised prefix in the form ReadDecimal reads: no '+', exponent 'e'.
    std::string number;
    std::size_t p = 0;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
    bool point = false;
    bool anyDigit = false;
    int leadExponent = 0;  // decimal exponent of the first significant digit
    bool significant = false;
    int integerDigits = 0;
    int leadingFractionZeros = 0;
    for (; p < s.size(); ++p) {
        if (IsDigit(s[p])) {
            anyDigit = true;
            if (s[p] != '0') significant = true;
            if (!point && significant) ++integerDigits;
            if (point && !significant) ++leadingFractionZeros;
            number += s[p];
        } else if (s[p] == '.' && !point) {
            point = true;
            number += '.';
        } else {
            break;
        }
    }
    if (!anyDigit) return 0.0;
    leadExponent = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);

    long long exponent = 0;
    if (p < s.size() && (s[p] == 'E' || s[p] == 'e' || s[p] == 'D' || s[p] == 'd')) {
        std::size_t q = p + 1;
        bool expNegative = false;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) expNegative = s[q++] == '-';
        if (q < s.size() && IsDigit(s[q])) {
            for (; q < s.size() && IsDigit(s[q]); ++q)
                exponent = std::min<long long>(exponent * 10 + (s[q] - '0'), 1'000'000);
            if (expNegative) exponent = -exponent;
        }
    }
    number += 'e';
    number += std::to_string(exponent);

    double value = 0.0;
    const auto [end, error] = ReadDecimal(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = (significant && leadExponent + exponent > 0)
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    return negative ? -value : value;
}

std::optional<double> ReadWholeNumber(std::string_view text) {
    const std::string s = ToAscii(text);
    std::size_t p = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    bool point = false;
    bool anyDigit = false;
    for (; p < s.size(); ++p) {
        if (IsDigit(s[p]))
            anyDigit = true;
        else if (s[p] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!anyDigit) return std::nullopt;
    if (p < s.size() && (s[p] == 'E' || s[p] == 'e' || s[p] == 'D' || s[p] == 'd')) {
        ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
        if (p == s.size() || !IsDigit(s[p])) return std::nullopt;
        while (p < s.size() && IsDigit(s[p])) ++p;
    }
    if (p != s.size()) return std::nullopt;
    return ParseNumber(s);
}

std::string FormatScientific(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0.0) return "0.000E+00";

    // Round the shortest decimal form that identifies the value, halves away from zero, so that
    // a typed 2.0005 shows as 2.001 rather than by the binary value just below it.
    const std::string shortestText = ShortestScientific(std::fabs(value));
    const std::string_view shortest = shortestText;
    const auto e = shortest.find('e');
    std::string digits;
    for (char c : shortest.substr(0, e))
        if (IsDigit(c)) digits += c;
    int exponent = 0;
    const std::string_view expText = shortest.substr(e + 1);
    std::from_chars(expText.data() + (expText[0] == '+' ? 1 : 0), expText.data() + expText.size(),
                    exponent);

    digits.resize(std::max<std::size_t>(digits.size(), 5), '0');
    int mantissa = std::stoi(digits.substr(0, 4));  // four significant digits, 1000..9999
    if (digits[4] >= '5') ++mantissa;
    if (mantissa == 10000) {
        mantissa = 1000;
        ++exponent;
    }

    std::string text = value < 0 ? "-" : "";
    const std::string m = std::to_string(mantissa);
    text += m[0];
    text += '.';
    text += m.substr(1);
    text += exponent < 0 ? "E-" : "E+";
    const std::string n = std::to_string(std::abs(exponent));
    if (n.size() < 2) text += '0';
    text += n;
    return text;
}

}  // namespace kivora
