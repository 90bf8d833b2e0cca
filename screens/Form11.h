#pragma once
#include "screens/FormBase.h"

namespace kivora {

// The introduction to step 5, the absorbed dose to water.
class Form11 final : public FormBase {
  public:
    static constexpr char kName[] = "Form11";
    explicit Form11(ScreenFlow& flow);

    void Unload() override;

  private:
    void Command1Click();
};

}  // namespace kivora
