#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// The introduction to step 1, the photon fluence spectrum.
class SpectrumIntro final : public TableWindow {
  public:
    static constexpr char kName[] = "Form9";
    explicit SpectrumIntro(Session& session);
};

}  // namespace kivora
