#include "Form2.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form1.h"
#include "Form12.h"
#include "ScreenFlow.h"

namespace kivora {

Form2::Form2(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = " Kivora - Spectrum",
                      .outer = {14835, 10365},
                      // Shape1, the frame around the total fluence, ends at 9975.
                      .reach = {0, 9975},
                      .inTaskbar = true}) {
    command4_ = AddButton("Command4", "次のステップへ", {11640, 9120, 2775, 615},
                          PointFont(kRoundedGothic, 14.25));
    connect(command4_, &QPushButton::clicked, this, &Form2::Command4Click);
    connect(AddButton("Command2", "ここで終了する", {360, 9240, 2295, 615}, PointFont(kMeiryo, 12)),
            &QPushButton::clicked, this, &Form2::Command2Click);
}

void Form2::Load() { command4_->hide(); }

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
