#pragma once
#include "screens/FormBase.h"

namespace kivora {

// The title window, the first window of the program.
class Form14 final : public FormBase {
  public:
    static constexpr char kName[] = "Form14";
    explicit Form14(ScreenFlow& flow);

    void Unload() override;

  private:
    void Command1Click();
    void Command2Click();
};

}  // namespace kivora
