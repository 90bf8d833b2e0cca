#pragma once
#include "screens/FormBase.h"

namespace kivora {

// The note on the units of kerma, opened from the introduction to step 3.
class Form6 final : public FormBase {
  public:
    static constexpr char kName[] = "Form6";
    explicit Form6(ScreenFlow& flow);

  private:
    void Command1Click();
    void UnderlineFactor();
};

}  // namespace kivora
