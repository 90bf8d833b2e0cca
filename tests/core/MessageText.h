#pragma once
// Messages of the core in tests: their Japanese sentences, and how a failure prints them.

#include <ostream>
#include <string>

#include "core/MessageCatalogue.h"

namespace kivora {

inline std::string Japanese(const Message& message) {
    return WordMessage(message, Language::Japanese);
}

inline void PrintTo(const Message& message, std::ostream* out) {
    *out << MessageCodeName(message.Code) << " \"" << Japanese(message) << '"';
}

}  // namespace kivora
