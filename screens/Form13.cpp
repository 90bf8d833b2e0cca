#include "Form13.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "ScreenFlow.h"

namespace kivora {

Form13::Form13(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "質量エネルギー吸収係数比の算出法",
                      .outer = {18120, 7890},
                      // Command1 ends at 7575.
                      .reach = {0, 7575}}) {
    connect(AddButton("Command1", "閉じる", {14280, 6960, 2055, 615}, PointFont(kMeiryo, 14.25)),
            &QPushButton::clicked, this, &Form13::Command1Click);
}

void Form13::Command1Click() { flow().Hide<Form13>(); }

}  // namespace kivora
