#pragma once
#include "screens/FormBase.h"

namespace kivora {

// The note on how the ratio of the mass energy-absorption coefficients is found, opened from
// step 5.
class Form13 final : public FormBase {
  public:
    static constexpr char kName[] = "Form13";
    explicit Form13(ScreenFlow& flow);

  private:
    void Command1Click();
};

}  // namespace kivora
