#include "Form7.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form13.h"
#include "Form4.h"
#include "Form8.h"
#include "ScreenFlow.h"

namespace kivora {

Form7::Form7(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora - Water absorbed dose",
                      .outer = {15225, 10860},
                      // Command2 and Command4 end at 10695.
                      .reach = {0, 10695}}) {
    connect(AddButton("Command5", "質量エネルギー吸収係数比の算出法", {10680, 3480, 4095, 615},
                      PointFont(kMeiryo, 11.25)),
            &QPushButton::clicked, this, &Form7::Command5Click);
    command4_ = AddButton("Command4", "まとめ へ進む", {10920, 10080, 3015, 615},
                          PointFont(kMeiryo, 14.25));
    connect(command4_, &QPushButton::clicked, this, &Form7::Command4Click);
    connect(
        AddButton("Command2", "ここで終了する", {480, 10200, 2415, 495}, PointFont(kMeiryo, 12)),
        &QPushButton::clicked, this, &Form7::Command2Click);
}

void Form7::Load() { command4_->hide(); }

void Form7::Command4Click() {
    flow().Show<Form8>();
    flow().Hide<Form7>();
}

void Form7::Command5Click() { flow().Show<Form13>(); }

void Form7::Command2Click() { flow().EndProgram(); }

void Form7::Unload() {
    flow().Show<Form4>();
    flow().Hide<Form7>();
}

}  // namespace kivora
