#pragma once
#include "FormBase.h"

namespace kivora {

// Step 5: the absorbed dose to water.
class Form7 final : public FormBase {
  public:
    static constexpr char kName[] = "Form7";
    explicit Form7(ScreenFlow& flow);

    void Load() override;
    void Unload() override;

  private:
    void Command4Click();
    void Command5Click();
    void Command2Click();
};

}  // namespace kivora
