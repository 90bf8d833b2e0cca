#pragma once
#include "FormBase.h"

namespace kivora {

// The summary of the five totals.
class Form8 final : public FormBase {
  public:
    static constexpr char kName[] = "Form8";
    explicit Form8(ScreenFlow& flow);

    void Unload() override;

  private:
    void Command7Click();
};

}  // namespace kivora
