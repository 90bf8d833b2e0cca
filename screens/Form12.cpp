#include "Form12.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form1.h"
#include "Form10.h"
#include "Form5.h"
#include "ScreenFlow.h"

namespace kivora {

Form12::Form12(ScreenFlow& flow)
    : FormBase(flow, {.name = kName,
                      .caption = "Kivora step 2",
                      .outer = {14115, 10980},
                      // Picture1, the energy fluence chart, and Command1 end at 10695.
                      .reach = {0, 10695}}) {
    command4_ = AddButton("Command4", "次のステップへ", {10440, 9240, 2535, 615},
                          PointFont(kRoundedGothic, 14.25));
    connect(command4_, &QPushButton::clicked, this, &Form12::Command4Click);
    connect(
        AddButton("Command1", "ここで終了する", {10440, 10080, 2535, 615}, PointFont(kMeiryo, 12)),
        &QPushButton::clicked, this, &Form12::Command1Click);
}

void Form12::Load() { command4_->hide(); }

void Form12::Command4Click() {
    flow().Load<Form5>();
    flow().Show<Form10>();
    flow().Hide<Form12>();
}

void Form12::Command1Click() { flow().EndProgram(); }

void Form12::Unload() {
    flow().Show<Form1>();
    flow().Hide<Form12>();
}

}  // namespace kivora
