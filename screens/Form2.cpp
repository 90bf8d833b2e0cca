#include "Form2.h"

#include "FontStandIns.h"
#include "Form1.h"
#include "Form12.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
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

Form2::Form2(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = " Kivora - Spectrum",
                      .outer = {14835, 10365},
                      .inTaskbar = true,
                      .controls = kControls}) {
    OnClick("Command4", &Form2::Command4Click);
    OnClick("Command2", &Form2::Command2Click);
}

void Form2::Load() { Find("Command4")->hide(); }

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
