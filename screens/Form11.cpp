#include "Form11.h"

#include "FontStandIns.h"
#include "Form7.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {4800, 3960, 1455, 495},
     .text = "OK",
     .font = {kTimesNewRoman, 15.75}},
};

}  // namespace

Form11::Form11(ScreenFlow& flow)
    : FormBase(
          flow,
          {.name = kName, .caption = "Kivora", .outer = {11100, 4620}, .controls = kControls}) {
    OnClick("Command1", &Form11::Command1Click);
}

void Form11::Command1Click() {
    flow().Show<Form7>();
    flow().Hide<Form11>();
}

// Closing the introduction leads on to step 5, as its OK does.
void Form11::Unload() { Command1Click(); }

}  // namespace kivora
