#include "Form11.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form7.h"
#include "ScreenFlow.h"

namespace kivora {

Form11::Form11(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora",
                      .outer = {11100, 4620},
                      // Command1 ends at 4455.
                      .reach = {0, 4455}}) {
    connect(AddButton("Command1", "OK", {4800, 3960, 1455, 495}, PointFont(kTimesNewRoman, 15.75)),
            &QPushButton::clicked, this, &Form11::Command1Click);
}

void Form11::Command1Click() {
    flow().Show<Form7>();
    flow().Hide<Form11>();
}

// Closing the introduction leads on to step 5, as its OK does.
void Form11::Unload() { Command1Click(); }

}  // namespace kivora
