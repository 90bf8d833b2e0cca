/*
 * Step 4 window. Load hides the button that goes on to step 5, and Command3 opens the basic-data
 * note over this window. Command4 ends the program, and closing the window returns to step 3
 * (Form5).
 */
#include "Form4.h"

#include "FontStandIns.h"
#include "Form11.h"
#include "Form3.h"
#include "Form5.h"
#include "Form7.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::CommandButton,
     .name = "Command3",
     .place = {8640, 4680, 2295, 495},
     .text = "基礎データを見る",
     .font = {kRoundedGothic, 12}},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {840, 8640, 5895, 615},
     .text = "空気カーマから水吸収線量の計算へ進む",
     .font = {kMeiryo, 14.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command4",
     .place = {8880, 8640, 2175, 615},
     .text = "ここで終了する",
     .font = {kMeiryo, 12}},
};

}  // namespace

Form4::Form4(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Air kerma - Exposure",
                      .outer = {11820, 9810},
                      .controls = kControls}) {
    OnClick("Command3", &Form4::Command3Click);
    OnClick("Command1", &Form4::Command1Click);
    OnClick("Command4", &Form4::Command4Click);
}

void Form4::Load() { Find("Command1")->hide(); }

// Form7 is created and loaded but stays hidden, Form11 is shown in its place, and only then is
// this step hidden.
void Form4::Command1Click() {
    flow().Load<Form7>();
    flow().Show<Form11>();
    flow().Hide<Form4>();
}

// Form4 stays visible under the note, and the note hides itself.
void Form4::Command3Click() { flow().Show<Form3>(); }

void Form4::Command4Click() { flow().EndProgram(); }

void Form4::Unload() {
    flow().Show<Form5>();
    flow().Hide<Form4>();
}

}  // namespace kivora
