#pragma once
// Conversions between doubles and decimal text that read and write the same on every toolchain
// the core is built with (the native one and WebAssembly's, whose C++ library lacks the
// floating-point std::from_chars/std::to_chars) and in every locale.

#include <charconv>
#include <string>

namespace kivora {

// Reads as std::from_chars does: no leading '+' or space, "inf" and "nan" accepted, the nearest
// double; result_out_of_range when the number overflows to infinity or underflows to zero.
std::from_chars_result ReadDecimal(const char* first, const char* last, double& value,
                                   std::chars_format format = std::chars_format::general);

// The text std::to_chars writes in scientific form: the fewest significant digits that read
// back as this very value ("1.5e+02", "3e-07", "-2.2250738585072014e-308").
std::string ShortestScientific(double value);

}  // namespace kivora
