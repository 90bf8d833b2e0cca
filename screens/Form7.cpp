/*
 * Step 5 window for the absorbed dose to water. It holds a chart beside the picture of the
 * absorption coefficient ratio and a button that opens the note on that ratio (Form13). Below them
 * are the dose chart, the formula, the integration button and the total. Load hides that lower
 * part together with the button to the summary. Command4 goes on to Form8, Command2 ends the
 * program, and closing the window returns to step 4.
 */
#include "Form7.h"

#include "FontStandIns.h"
#include "Form13.h"
#include "Form4.h"
#include "Form8.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::Chart, .name = "Picture1", .place = {600, 1200, 4815, 3255}},
    {.kind = ControlKind::PictureArea,
     .name = "Picture2",
     .place = {6480, 1200, 3495, 3255},
     .background = kWhite,
     .picture = "chart-mu-en-ratio.svg"},
    {.kind = ControlKind::PictureArea,
     .name = "Picture5",
     .place = {10080, 3600, 480, 480},
     .picture = "arrow-right.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command5",
     .place = {10680, 3480, 4095, 615},
     .text = "質量エネルギー吸収係数比の算出法",
     .font = {kMeiryo, 11.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {11160, 4800, 2895, 735},
     .text = "d water (E) を計算",
     .font = {kMeiryo, 12}},
    {.kind = ControlKind::Chart,
     .name = "Picture3",
     .place = {1560, 5040, 8295, 5055},
     .font = {kMsPGothic, 15.75}},
    {.kind = ControlKind::Image,
     .name = "Image5",
     .place = {9960, 5040, 1080, 480},
     .picture = "arrow-left.svg"},
    {.kind = ControlKind::PictureArea,
     .name = "Picture4",
     .place = {10920, 7320, 3495, 795},
     .picture = "formula-water-dose.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command3",
     .place = {11280, 8400, 2415, 495},
     .text = "d water (E) を積分",
     .font = {kMeiryo, 11.25}},
    {.kind = ControlKind::TextBox,
     .name = "Text1",
     .place = {12000, 9120, 1575, 375},
     .font = {kTimesNewRoman, 14.25},
     .colour = kBlue,
     .align = TextAlign::Centre},
    {.kind = ControlKind::CommandButton,
     .name = "Command4",
     .place = {10920, 10080, 3015, 615},
     .text = "まとめ へ進む",
     .font = {kMeiryo, 14.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {480, 10200, 2415, 495},
     .text = "ここで終了する",
     .font = {kMeiryo, 12}},
};

}  // namespace

Form7::Form7(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora - Water absorbed dose",
                      .outer = {15225, 10860},
                      .controls = kControls}) {
    OnClick("Command5", &Form7::Command5Click);
    OnClick("Command4", &Form7::Command4Click);
    OnClick("Command2", &Form7::Command2Click);
}

// Command4 starts hidden, so the summary cannot be reached from this window until Command4 is
// shown again.
void Form7::Load() {
    HideControls({"Image5", "Picture3", "Picture4", "Command3", "Text1", "Command4"});
}

// The summary is shown first and this window is hidden after it, so Form7 stays created, keeping
// its state.
void Form7::Command4Click() {
    flow().Show<Form8>();
    flow().Hide<Form7>();
}

// Opens the note without hiding this step, which stays under it.
void Form7::Command5Click() { flow().Show<Form13>(); }

void Form7::Command2Click() { flow().EndProgram(); }

// Goes back to step 4, the window whose Command1 loaded this one.
void Form7::Unload() {
    flow().Show<Form4>();
    flow().Hide<Form7>();
}

}  // namespace kivora
