#pragma once
#include "FormBase.h"

namespace kivora {

// Step 1: the photon fluence spectrum of the X-ray tube.
class Form2 final : public FormBase {
  public:
    static constexpr char kName[] = "Form2";
    explicit Form2(ScreenFlow& flow);

    void Load() override;
    void Unload() override;

  private:
    void Command4Click();
    void Command2Click();
};

}  // namespace kivora
