#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// Step 4: the exposure X from the air kerma Ka.
class ExposureStep final : public TableWindow {
  public:
    static constexpr char kName[] = "Form4";
    explicit ExposureStep(Session& session);
};

}  // namespace kivora
