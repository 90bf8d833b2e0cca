// Any bytes as the text typed into a box: ParseNumber must give what a second, plain reading of
// the text gives, and never NaN; ReadWholeNumber, when it accepts the text, the same value.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/NumberText.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Full-width forms U+FF01..U+FF5E (EF BC 81..EF BD 9E in UTF-8) as ASCII, the ideographic space
// U+3000 (E3 80 80) as a space; then spaces, tabs and line feeds dropped.
std::string Compacted(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
        char c = bytes[i];
        if (i + 2 < bytes.size() && at(i) == 0xEF && at(i + 1) == 0xBC && at(i + 2) >= 0x81 &&
            at(i + 2) <= 0xBF) {
            c = static_cast<char>(0x21 + at(i + 2) - 0x81);
            i += 2;
        } else if (i + 2 < bytes.size() && at(i) == 0xEF && at(i + 1) == 0xBD &&
                   at(i + 2) >= 0x80 && at(i + 2) <= 0x9E) {
            c = static_cast<char>(0x60 + at(i + 2) - 0x80);
            i += 2;
        } else if (i + 2 < bytes.size() && at(i) == 0xE3 && at(i + 1) == 0x80 &&
                   at(i + 2) == 0x80) {
            c = ' ';
            i += 2;
        }
        if (c != ' ' && c != '\t' && c != '\n') out += c;
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest prefix of the form [+-] digits-with-at-most-one-point [EeDd [+-] digits], read by
// strtod (the C locale) with the exponent letter as 'e'; no such prefix reads as 0.
double PlainReading(const std::string& s) {
    std::size_t p = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    bool point = false, digit = false;
    for (; p < s.size() && (IsDigit(s[p]) || (s[p] == '.' && !point)); ++p) {
        point = point || s[p] == '.';
        digit = digit || IsDigit(s[p]);
    }
    if (!digit) return 0.0;
    std::string prefix = s.substr(0, p);
    if (p + 1 < s.size() && std::string_view("EeDd").find(s[p]) != std::string_view::npos) {
        std::size_t q = p + 1;
        if (s[q] == '+' || s[q] == '-') ++q;
        if (q < s.size() && IsDigit(s[q])) {
            while (q < s.size() && IsDigit(s[q])) ++q;
            prefix += 'e' + s.substr(p + 1, q - p - 1);
        }
    }
    return std::strtod(prefix.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = kivora::ParseNumber(text);
    const double expected = PlainReading(Compacted(text));
    FUZZ_CHECK(!std::isnan(value), "ParseNumber gave NaN");
    FUZZ_CHECK(value == expected, "ParseNumber gave %.17g, the plain reading %.17g", value,
               expected);
    if (const auto whole = kivora::ReadWholeNumber(text))
        FUZZ_CHECK(*whole == value, "ReadWholeNumber gave %.17g, ParseNumber %.17g", *whole, value);
    return 0;
}
