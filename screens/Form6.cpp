#include "Form6.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "ScreenFlow.h"

namespace kivora {

Form6::Form6(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kerma",
                      .outer = {9150, 6315},
                      .frame = Frame::None,
                      .outline = {9135, 6240}}) {
    connect(AddButton("Command1", "閉じる", {7320, 5520, 1455, 495}, PointFont(kRoundedGothic, 12)),
            &QPushButton::clicked, this, &Form6::Command1Click);
}

void Form6::Command1Click() { flow().Hide<Form6>(); }

}  // namespace kivora
