#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// The introduction to step 3, the air kerma.
class AirKermaIntro final : public TableWindow {
  public:
    static constexpr char kName[] = "Form10";
    explicit AirKermaIntro(Session& session);
};

}  // namespace kivora
