#pragma once
#include "screens/FormBase.h"

namespace kivora {

// The introduction to step 1, the photon fluence spectrum.
class Form9 final : public FormBase {
  public:
    static constexpr char kName[] = "Form9";
    explicit Form9(ScreenFlow& flow);

    void Unload() override;

  private:
    void Command1Click();
};

}  // namespace kivora
