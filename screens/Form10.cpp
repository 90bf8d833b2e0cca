#include "Form10.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form12.h"
#include "Form5.h"
#include "Form6.h"
#include "ScreenFlow.h"

namespace kivora {

Form10::Form10(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora step 3",
                      .outer = {15915, 4035},
                      // Command1 and Command2 end at 3615.
                      .reach = {0, 3615}}) {
    connect(
        AddButton("Command2", "この数値の解説", {5640, 3000, 2175, 615}, PointFont(kMeiryo, 11.25)),
        &QPushButton::clicked, this, &Form10::Command2Click);
    connect(AddButton("Command1", "OK", {8280, 3000, 1695, 615}, PointFont(kTimesNewRoman, 14.25)),
            &QPushButton::clicked, this, &Form10::Command1Click);
}

void Form10::Command1Click() {
    flow().Show<Form5>();
    flow().Hide<Form10>();
}

void Form10::Command2Click() { flow().Show<Form6>(); }

void Form10::Unload() { flow().Show<Form12>(); }

}  // namespace kivora
