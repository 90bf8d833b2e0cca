#pragma once
#include "screens/FormBase.h"

namespace kivora {

// Step 3: the air kerma spectrum k(E) and its total Ka. The step before draws both charts.
class Form5 final : public FormBase {
  public:
    static constexpr char kName[] = "Form5";
    explicit Form5(ScreenFlow& flow);

    void Load() override;
    void Unload() override;

  private:
    void Command1Click();
    void Command3Click();
    void Command4Click();
    void Command7Click();
};

}  // namespace kivora
