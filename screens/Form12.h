#pragma once
#include "FormBase.h"

namespace kivora {

// Step 2: the energy fluence spectrum.
class Form12 final : public FormBase {
  public:
    static constexpr char kName[] = "Form12";
    explicit Form12(ScreenFlow& flow);

    void Load() override;
    void Unload() override;

  private:
    void Command4Click();
    void Command1Click();
};

}  // namespace kivora
