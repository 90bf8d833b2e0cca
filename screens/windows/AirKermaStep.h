#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// Step 3: the air kerma spectrum k(E) and its total Ka.
class AirKermaStep final : public TableWindow {
  public:
    static constexpr char kName[] = "Form5";
    explicit AirKermaStep(Session& session);
};

}  // namespace kivora
