#include "Form14.h"

#include "FontStandIns.h"
#include "Form1.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {5400, 4800, 1935, 615},
     .text = "OK",
     .font = {kTimesNewRoman, 18}},
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {8520, 4800, 1935, 615},
     .text = "Exit",
     .font = {kTimesNewRoman, 18}},
};

}  // namespace

Form14::Form14(ScreenFlow& flow)
    : FormBase(
          flow,
          {.name = kName, .caption = " Kivora", .outer = {15540, 6600}, .controls = kControls}) {
    OnClick("Command1", &Form14::Command1Click);
    OnClick("Command2", &Form14::Command2Click);
}

void Form14::Command1Click() {
    flow().Show<Form1>();
    flow().Hide<Form14>();
}

void Form14::Command2Click() { flow().EndProgram(); }

// The title window has no close handler of its own: closing it discards the only window there
// is, so the program ends.
void Form14::Unload() { flow().EndProgram(); }

}  // namespace kivora
