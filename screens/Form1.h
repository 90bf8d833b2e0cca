#pragma once
#include "screens/FormBase.h"

namespace kivora {

// The overview diagram, from which the walk through the five steps starts.
class Form1 final : public FormBase {
  public:
    static constexpr char kName[] = "Form1";
    explicit Form1(ScreenFlow& flow);

    void Unload() override;

  private:
    void Command1Click();
    void Command2Click();
};

}  // namespace kivora
