#include "Form5.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form1.h"
#include "Form4.h"
#include "ScreenFlow.h"

namespace kivora {

Form5::Form5(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = " Kivora Air Kerma",
                      .outer = {13620, 10860},
                      // Command4 and Command7 end at 10695.
                      .reach = {0, 10695}}) {
    command4_ = AddButton("Command4", "照射線量 Ｘ[C/kg] の計算へ進む", {9000, 9960, 4335, 735},
                          PointFont(kMeiryo, 12));
    connect(command4_, &QPushButton::clicked, this, &Form5::Command4Click);
    connect(AddButton("Command7", "ここで終了する", {240, 10200, 2655, 495},
                      PointFont(kRoundedGothic, 12)),
            &QPushButton::clicked, this, &Form5::Command7Click);
}

void Form5::Load() { command4_->hide(); }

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
