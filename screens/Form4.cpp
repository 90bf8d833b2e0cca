#include "Form4.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form11.h"
#include "Form3.h"
#include "Form5.h"
#include "Form7.h"
#include "ScreenFlow.h"

namespace kivora {

Form4::Form4(ScreenFlow& flow)
    : FormBase(flow, {.name = kName, .caption = "Air kerma - Exposure", .outer = {11820, 9810}}) {
    connect(AddButton("Command3", "基礎データを見る", {8640, 4680, 2295, 495},
                      PointFont(kRoundedGothic, 12)),
            &QPushButton::clicked, this, &Form4::Command3Click);
    command1_ = AddButton("Command1", "空気カーマから水吸収線量の計算へ進む",
                          {840, 8640, 5895, 615}, PointFont(kMeiryo, 14.25));
    connect(command1_, &QPushButton::clicked, this, &Form4::Command1Click);
    connect(
        AddButton("Command4", "ここで終了する", {8880, 8640, 2175, 615}, PointFont(kMeiryo, 12)),
        &QPushButton::clicked, this, &Form4::Command4Click);
}

void Form4::Load() { command1_->hide(); }

void Form4::Command1Click() {
    flow().Load<Form7>();
    flow().Show<Form11>();
    flow().Hide<Form4>();
}

void Form4::Command3Click() { flow().Show<Form3>(); }

void Form4::Command4Click() { flow().EndProgram(); }

void Form4::Unload() {
    flow().Show<Form5>();
    flow().Hide<Form4>();
}

}  // namespace kivora
