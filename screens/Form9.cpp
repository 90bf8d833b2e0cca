/*
 * Introduction to step 1. OK opens the step 1 window (Form2) and hides this one, while closing
 * returns to the overview Form1.
 */
#include "Form9.h"

#include "FontStandIns.h"
#include "Form1.h"
#include "Form2.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {5760, 1680, 1335, 495},
     .text = "OK",
     .font = {kTimesNewRoman, 15.75}},
};

}  // namespace

Form9::Form9(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora step 1",
                      .outer = {13065, 2565},
                      .controls = kControls}) {
    OnClick("Command1", &Form9::Command1Click);
}

void Form9::Command1Click() {
    flow().Show<Form2>();
    flow().Hide<Form9>();
}

// There is no Hide here, because an accepted close already takes the window off the screen.
void Form9::Unload() { flow().Show<Form1>(); }

}  // namespace kivora
