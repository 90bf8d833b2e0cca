#include "Form3.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "ScreenFlow.h"

namespace kivora {

Form3::Form3(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "基礎データ",
                      .outer = {9015, 5055},
                      .frame = Frame::None,
                      .outline = {9000, 5040}}) {
    connect(AddButton("Command1", "閉じる", {7440, 4320, 1215, 495}, PointFont(kMeiryo, 12)),
            &QPushButton::clicked, this, &Form3::Command1Click);
}

void Form3::Command1Click() { flow().Hide<Form3>(); }

}  // namespace kivora
