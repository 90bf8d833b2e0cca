#pragma once
// The reading of every typed number and the one display format of every total.

#include <optional>
#include <string>
#include <string_view>

namespace kivora {

// The value of the longest number at the start of the text once every space, tab and line
// feed is removed: [+-] digits with at most one '.', then optionally an exponent letter
// E/e/D/d with [+-] digits. Anything after it is ignored; no number gives 0. Independent of
// the locale. A value beyond the range of a double gives ±infinity; never fails.
double ParseNumber(std::string_view text);

// The value of a text that is wholly one number in the grammar above (full-width forms read as
// ASCII; no spaces anywhere), as ParseNumber reads it; anything else, the empty text included,
// gives nothing. A value beyond the range of a double gives ±infinity.
std::optional<double> ReadWholeNumber(std::string_view text);

// "0.000E+00": mantissa rounded to three decimals (a mantissa that rounds to 10 carries into
// the exponent), exponent sign always, at least two exponent digits. A non-finite value gives
// an empty text.
std::string FormatScientific(double value);

}  // namespace kivora
