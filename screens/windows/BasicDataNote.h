#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// The note on the basic data, opened from step 4.
class BasicDataNote final : public TableWindow {
  public:
    static constexpr char kName[] = "Form3";
    explicit BasicDataNote(Session& session);
};

}  // namespace kivora
