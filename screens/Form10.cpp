#include "Form10.h"

#include "FontStandIns.h"
#include "Form12.h"
#include "Form5.h"
#include "Form6.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {5640, 3000, 2175, 615},
     .text = "この数値の解説",
     .font = {kMeiryo, 11.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {8280, 3000, 1695, 615},
     .text = "OK",
     .font = {kTimesNewRoman, 14.25}},
};

}  // namespace

Form10::Form10(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora step 3",
                      .outer = {15915, 4035},
                      .controls = kControls}) {
    OnClick("Command2", &Form10::Command2Click);
    OnClick("Command1", &Form10::Command1Click);
}

void Form10::Command1Click() {
    flow().Show<Form5>();
    flow().Hide<Form10>();
}

void Form10::Command2Click() { flow().Show<Form6>(); }

void Form10::Unload() { flow().Show<Form12>(); }

}  // namespace kivora
