/*
 * Frameless note on the units of kerma. Its only button hides it, because a close request on a
 * window without a frame is ignored.
 */
#include "Form6.h"

#include "FontStandIns.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {7320, 5520, 1455, 495},
     .text = "閉じる",
     .font = {kRoundedGothic, 12}},
};

}  // namespace

// The outline is drawn from 15 twips, so it ends at 15 + 9135 = 9150 on the right, the right edge
// of the outer size.
Form6::Form6(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kerma",
                      .outer = {9150, 6315},
                      .frame = Frame::None,
                      .outline = {9135, 6240},
                      .controls = kControls}) {
    OnClick("Command1", &Form6::Command1Click);
}

void Form6::Command1Click() { flow().Hide<Form6>(); }

}  // namespace kivora
