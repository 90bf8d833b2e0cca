/*
 * Frameless note on the basic data. Its one button hides it, and that button is how the note goes
 * away, because a close request on a window without a frame is ignored.
 */
#include "Form3.h"

#include "FontStandIns.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {7440, 4320, 1215, 495},
     .text = "閉じる",
     .font = {kMeiryo, 12}},
};

}  // namespace

// The red outline is drawn from 15 twips, so it ends at 15 + 9000 = 9015 and 15 + 5040 = 5055, the
// outer size.
Form3::Form3(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "基礎データ",
                      .outer = {9015, 5055},
                      .frame = Frame::None,
                      .outline = {9000, 5040},
                      .controls = kControls}) {
    OnClick("Command1", &Form3::Command1Click);
}

void Form3::Command1Click() { flow().Hide<Form3>(); }

}  // namespace kivora
