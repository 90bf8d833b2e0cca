#pragma once
#include "FormBase.h"

namespace kivora {

// Step 4: the exposure from the air kerma.
class Form4 final : public FormBase {
  public:
    static constexpr char kName[] = "Form4";
    explicit Form4(ScreenFlow& flow);

    void Load() override;
    void Unload() override;

  private:
    void Command1Click();
    void Command3Click();
    void Command4Click();
};

}  // namespace kivora
