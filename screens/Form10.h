#pragma once
#include "screens/FormBase.h"

namespace kivora {

// The introduction to step 3, the air kerma.
class Form10 final : public FormBase {
  public:
    static constexpr char kName[] = "Form10";
    explicit Form10(ScreenFlow& flow);

    void Unload() override;

  private:
    void Command1Click();
    void Command2Click();
};

}  // namespace kivora
