#pragma once
#include "screens/FormBase.h"

namespace kivora {

// Step 2: the energy fluence spectrum ψ(E) = φ(E)·E and its total Ψ.
class Form12 final : public FormBase {
  public:
    static constexpr char kName[] = "Form12";
    explicit Form12(ScreenFlow& flow);

    void Load() override;
    void Unload() override;

  private:
    void Command2Click();  // convert φ(E) to ψ(E)
    void Command6Click();  // integrate ψ(E)
    void Command4Click();  // next step
    void Command1Click();  // end
};

}  // namespace kivora
