#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// Step 1: the photon fluence spectrum of the X-ray tube. The user sets the exposure conditions,
// computes φ(E) and sees its outline, then integrates it, which fills the outline bar by bar.
class SpectrumStep final : public TableWindow {
  public:
    static constexpr char kName[] = "Form2";
    explicit SpectrumStep(Session& session);
};

}  // namespace kivora
