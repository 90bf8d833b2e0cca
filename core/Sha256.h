#pragma once
// SHA-256 (FIPS 180-4), for telling which coefficient table a result was computed from.

#include <string>
#include <string_view>

namespace kivora {

// The digest of `bytes` as 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace kivora
