#include "Form1.h"

#include <QPushButton>

#include "FontStandIns.h"
#include "Form9.h"
#include "ScreenFlow.h"

namespace kivora {

Form1::Form1(ScreenFlow& flow)
    : FormBase(flow, {.name = kName, .caption = " Kivora-3", .outer = {14595, 12045}}) {
    connect(AddButton("Command1", "   プログラム　　スタート", {600, 2400, 2655, 1095},
                      PointFont(kRoundedGothic, 15.75)),
            &QPushButton::clicked, this, &Form1::Command1Click);
    QPushButton* cancel = AddButton("Command2", "キャンセル", {840, 3840, 2175, 615},
                                    PointFont(kRoundedGothic, 14.25));
    cancel->setToolTip(QStringLiteral("　バイバイ　"));
    connect(cancel, &QPushButton::clicked, this, &Form1::Command2Click);
}

void Form1::Command1Click() {
    flow().Show<Form9>();
    flow().Hide<Form1>();
}

void Form1::Command2Click() { flow().EndProgram(); }

// The overview has no close handler of its own. Closed, it would leave nothing on the screen to
// go on from, while the windows already visited stay hidden; so its close box ends the program,
// as "キャンセル" does.
void Form1::Unload() { flow().EndProgram(); }

}  // namespace kivora
