/*
 * Summary window. Its one button ends the program. Closing it hides Form12, Form2, Form4, Form5,
 * Form7 and itself, and then shows the overview Form1.
 */
#include "Form8.h"

#include "FontStandIns.h"
#include "Form1.h"
#include "Form12.h"
#include "Form2.h"
#include "Form4.h"
#include "Form5.h"
#include "Form7.h"
#include "ScreenFlow.h"

namespace kivora {
namespace {

// Picture4 carries a tooltip and has no click handler.
constexpr ControlRow kControls[] = {
    {.kind = ControlKind::CommandButton,
     .name = "Command7",
     .place = {10080, 4440, 2655, 615},
     .text = "終 了",
     .font = {kMeiryo, 15.75}},
    {.kind = ControlKind::PictureArea,
     .name = "Picture4",
     .place = {12600, 5280, 480, 480},
     .background = kWhite,
     .tooltip = "　触るな！　",
     .picture = "small-picture.svg"},
};

}  // namespace

Form8::Form8(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora - まとめ",
                      .outer = {13575, 10605},
                      .controls = kControls}) {
    OnClick("Command7", &Form8::Command7Click);
}

void Form8::Command7Click() { flow().EndProgram(); }

// Back to the overview: every step window stays created, with its state, but hidden.
void Form8::Unload() {
    // Every hide comes before Show<Form1>, so when the overview appears it is the only one of
    // these windows still showing.
    flow().Hide<Form12>();
    flow().Hide<Form2>();
    flow().Hide<Form4>();
    flow().Hide<Form5>();
    flow().Hide<Form7>();
    flow().Hide<Form8>();
    flow().Show<Form1>();
}

}  // namespace kivora
