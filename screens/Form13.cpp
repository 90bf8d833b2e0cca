#include "Form13.h"

#include "FontStandIns.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {14280, 6960, 2055, 615},
     .text = "閉じる",
     .font = {kMeiryo, 14.25}},
};

}  // namespace

Form13::Form13(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "質量エネルギー吸収係数比の算出法",
                      .outer = {18120, 7890},
                      .controls = kControls}) {
    OnClick("Command1", &Form13::Command1Click);
}

void Form13::Command1Click() { flow().Hide<Form13>(); }

}  // namespace kivora
