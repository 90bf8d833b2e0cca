#include "Form1.h"

#include "FontStandIns.h"
#include "Form9.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {600, 2400, 2655, 1095},
     .text = "   プログラム　　スタート",
     .font = {kRoundedGothic, 15.75}},
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {840, 3840, 2175, 615},
     .text = "キャンセル",
     .font = {kRoundedGothic, 14.25},
     .tooltip = "　バイバイ　"},
};

}  // namespace

Form1::Form1(ScreenFlow& flow)
    : FormBase(
          flow,
          {.name = kName, .caption = " Kivora-3", .outer = {14595, 12045}, .controls = kControls}) {
    OnClick("Command1", &Form1::Command1Click);
    OnClick("Command2", &Form1::Command2Click);
}

void Form1::Command1Click() {
    flow().Show<Form9>();
    flow().Hide<Form1>();
}

void Form1::Command2Click() { flow().EndProgram(); }

// The overview has no close handler of its own. Closed, it would leave nothing on the screen to
// go on from, while the windows already visited stay hidden; so its close box ends the program,
// as "キャンセル" does.
void Form1::Unload() { flow().EndProgram(); }

}  // namespace kivora
