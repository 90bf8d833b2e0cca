#include "Form9.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form1.h"
#include "Form2.h"
#include "ScreenFlow.h"

namespace kivora {

Form9::Form9(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora step 1",
                      .outer = {13065, 2565},
                      // Command1 ends at 2175.
                      .reach = {0, 2175}}) {
    connect(AddButton("Command1", "OK", {5760, 1680, 1335, 495}, PointFont(kTimesNewRoman, 15.75)),
            &QPushButton::clicked, this, &Form9::Command1Click);
}

void Form9::Command1Click() {
    flow().Show<Form2>();
    flow().Hide<Form9>();
}

void Form9::Unload() { flow().Show<Form1>(); }

}  // namespace kivora
