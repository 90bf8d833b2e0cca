/*
 * Step 3 window for the air kerma. It holds two charts, a picture of the attenuation data, the
 * formula, and a blue centred text box. Load hides everything from the second chart down to the
 * next-step button, so only the top row shows at first. Command4 goes on to step 4 (Form4),
 * Command7 ends the program, and closing the window returns to Form1.
 */
#include "Form5.h"

#include "FontStandIns.h"
#include "Form1.h"
#include "Form4.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::Chart, .name = "Picture1", .place = {480, 600, 6015, 3975}},
    {.kind = ControlKind::PictureArea,
     .name = "Picture2",
     .place = {7920, 600, 5175, 3975},
     .background = kWhite,
     .picture = "chart-mu-tr-air.svg"},
    {.kind = ControlKind::Chart,
     .name = "Picture3",
     .place = {840, 5040, 7935, 4935},
     .font = {kMsPGothic, 15.75}},
    {.kind = ControlKind::Image,
     .name = "Image5",
     .place = {8760, 5400, 945, 480},
     .picture = "arrow-left.svg"},
    {.kind = ControlKind::PictureArea,
     .name = "Picture5",
     .place = {9840, 7320, 2760, 825},
     .border = true,
     .picture = "formula-air-kerma.svg"},
    {.kind = ControlKind::TextBox,
     .name = "Text1",
     .place = {10440, 9120, 1695, 375},
     .font = {kTimesNewRoman, 15.75},
     .colour = kBlue,
     .align = TextAlign::Centre},
    {.kind = ControlKind::CommandButton,
     .name = "Command4",
     .place = {9000, 9960, 4335, 735},
     .text = "照射線量 Ｘ[C/kg] の計算へ進む",
     .font = {kMeiryo, 12}},
    {.kind = ControlKind::CommandButton,
     .name = "Command7",
     .place = {240, 10200, 2655, 495},
     .text = "ここで終了する",
     .font = {kRoundedGothic, 12}},
};

}  // namespace

// inTaskbar is left false, so showEvent keeps this window out of the taskbar.
Form5::Form5(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = " Kivora Air Kerma",
                      .outer = {13620, 10860},
                      .controls = kControls}) {
    OnClick("Command4", &Form5::Command4Click);
    OnClick("Command7", &Form5::Command7Click);
}

// Command4 starts hidden, so step 4 cannot be reached from this window until it is shown.
void Form5::Load() { HideControls({"Picture3", "Image5", "Picture5", "Command4", "Text1"}); }

void Form5::Command4Click() {
    flow().Show<Form4>();
    flow().Hide<Form5>();
}

void Form5::Command7Click() { flow().EndProgram(); }

// Unlike the other steps, this one hides itself before it shows the overview.
void Form5::Unload() {
    flow().Hide<Form5>();
    flow().Show<Form1>();
}

}  // namespace kivora
