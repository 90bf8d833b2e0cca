#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// The introduction to step 5, the absorbed dose to water.
class WaterDoseIntro final : public TableWindow {
  public:
    static constexpr char kName[] = "Form11";
    explicit WaterDoseIntro(Session& session);
};

}  // namespace kivora
