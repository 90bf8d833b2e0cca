#pragma once
#include "FormBase.h"

namespace kivora {

// Step 3: the air kerma spectrum.
class Form5 final : public FormBase {
  public:
    static constexpr char kName[] = "Form5";
    explicit Form5(ScreenFlow& flow);

    void Load() override;
    void Unload() override;

  private:
    void Command4Click();
    void Command7Click();
};

}  // namespace kivora
