#include "Form8.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form1.h"
#include "Form12.h"
#include "Form2.h"
#include "Form4.h"
#include "Form5.h"
#include "Form7.h"
#include "ScreenFlow.h"

namespace kivora {

Form8::Form8(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora - まとめ",
                      .outer = {13575, 10605},
                      // Shape1, the frame around the lower half, ends at 10215.
                      .reach = {0, 10215}}) {
    connect(AddButton("Command7", "終 了", {10080, 4440, 2655, 615}, PointFont(kMeiryo, 15.75)),
            &QPushButton::clicked, this, &Form8::Command7Click);
}

void Form8::Command7Click() { flow().EndProgram(); }

// Back to the overview: every step window stays created, with its state, but hidden.
void Form8::Unload() {
    flow().Hide<Form12>();
    flow().Hide<Form2>();
    flow().Hide<Form4>();
    flow().Hide<Form5>();
    flow().Hide<Form7>();
    flow().Hide<Form8>();
    flow().Show<Form1>();
}

}  // namespace kivora
