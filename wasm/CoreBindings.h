#pragma once
// What the core's bindings share with the lesson's, in the same module.

#include <emscripten/val.h>

#include <memory>

#include "core/Message.h"
#include "core/QuantityState.h"

namespace kivora {

// The coefficient table that loadData read; null before it has read one.
std::shared_ptr<const CoefficientTable> LoadedCoefficientTable();

// A message as the page shows it: its code's stable name, its values and texts, and its wording
// in both languages from the core's catalogue; with `field`, the condition it concerns.
emscripten::val MessageObject(const Message& message, const char* field = nullptr);

}  // namespace kivora
