#pragma once
#include "screens/FormBase.h"

namespace kivora {

// The note on the basic data, opened from step 4.
class Form3 final : public FormBase {
  public:
    static constexpr char kName[] = "Form3";
    explicit Form3(ScreenFlow& flow);

  private:
    void Command1Click();
};

}  // namespace kivora
