#include "Form12.h"

#include "FontStandIns.h"
#include "Form1.h"
#include "Form10.h"
#include "Form5.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::PictureArea,
     .name = "Picture3",
     .place = {9720, 2520, 2640, 705},
     .border = true,
     .picture = "formula-energy-fluence-spectrum.svg"},
    {.kind = ControlKind::PictureArea,
     .name = "Picture5",
     .place = {2640, 4320, 480, 480},
     .picture = "arrow-down.svg"},
    {.kind = ControlKind::PictureArea,
     .name = "Picture4",
     .place = {9720, 6360, 2865, 960},
     .border = true,
     .picture = "formula-energy-fluence.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command4",
     .place = {10440, 9240, 2535, 615},
     .text = "次のステップへ",
     .font = {kRoundedGothic, 14.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {10440, 10080, 2535, 615},
     .text = "ここで終了する",
     .font = {kMeiryo, 12}},
};

}  // namespace

Form12::Form12(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora step 2",
                      .outer = {14115, 10980},
                      .controls = kControls}) {
    OnClick("Command4", &Form12::Command4Click);
    OnClick("Command1", &Form12::Command1Click);
}

void Form12::Load() { HideControls({"Picture5", "Picture4", "Command4"}); }

void Form12::Command4Click() {
    flow().Load<Form5>();
    flow().Show<Form10>();
    flow().Hide<Form12>();
}

void Form12::Command1Click() { flow().EndProgram(); }

void Form12::Unload() {
    flow().Show<Form1>();
    flow().Hide<Form12>();
}

}  // namespace kivora
