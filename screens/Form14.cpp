#include "Form14.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form1.h"
#include "ScreenFlow.h"

namespace kivora {

Form14::Form14(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = " Kivora",
                      .outer = {15540, 6600},
                      // Picture4, the small picture below the buttons, ends at 6360.
                      .reach = {0, 6360}}) {
    connect(AddButton("Command1", "OK", {5400, 4800, 1935, 615}, PointFont(kTimesNewRoman, 18)),
            &QPushButton::clicked, this, &Form14::Command1Click);
    connect(AddButton("Command2", "Exit", {8520, 4800, 1935, 615}, PointFont(kTimesNewRoman, 18)),
            &QPushButton::clicked, this, &Form14::Command2Click);
}

void Form14::Command1Click() {
    flow().Show<Form1>();
    flow().Hide<Form14>();
}

void Form14::Command2Click() { flow().EndProgram(); }

// The title window has no close handler of its own: closing it discards the only window there
// is, so the program ends.
void Form14::Unload() { flow().EndProgram(); }

}  // namespace kivora
