/*
 * Step 1 window for the photon fluence spectrum. Load hides the formula, both arrows and the
 * next-step button. From here the flow goes on to Form12, back to the overview Form1 when the
 * window is closed, or ends the program.
 */
#include "Form2.h"

#include "FontStandIns.h"
#include "Form1.h"
#include "Form12.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::PictureArea,
     .name = "Picture1",
     .place = {8280, 7680, 2730, 735},
     .border = true,
     .picture = "formula-fluence.svg"},
    {.kind = ControlKind::PictureArea,
     .name = "Picture2",
     .place = {11160, 7800, 480, 480},
     .picture = "arrow-right.svg"},
    {.kind = ControlKind::PictureArea,
     .name = "Picture4",
     .place = {11040, 9240, 480, 480},
     .picture = "arrow-right.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command4",
     .place = {11640, 9120, 2775, 615},
     .text = "次のステップへ",
     .font = {kRoundedGothic, 14.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {360, 9240, 2295, 615},
     .text = "ここで終了する",
     .font = {kMeiryo, 12}},
};

}  // namespace

// With the fixed frame, the client area is the outer size less 90 × 450 twips, which gives 14745 ×
// 9915. That holds the lowest control, Command2, whose bottom is at 9240 + 615 = 9855. Setting
// inTaskbar gives this window a taskbar entry; a window left at false is kept out of the taskbar
// when it is shown.
Form2::Form2(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = " Kivora - Spectrum",
                      .outer = {14835, 10365},
                      .inTaskbar = true,
                      .controls = kControls}) {
    OnClick("Command4", &Form2::Command4Click);
    OnClick("Command2", &Form2::Command2Click);
}

void Form2::Load() { HideControls({"Picture1", "Picture2", "Picture4", "Command4"}); }

void Form2::Command4Click() {
    flow().Show<Form12>();
    flow().Hide<Form2>();
}

void Form2::Command2Click() { flow().EndProgram(); }

void Form2::Unload() {
    flow().Show<Form1>();
    flow().Hide<Form2>();
}

}  // namespace kivora
