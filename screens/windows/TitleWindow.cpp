#include "screens/windows/TitleWindow.h"

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr FontSpec kTitleFont{.family = kTimesNewRoman, .points = 36, .italic = true};
constexpr FontSpec kLeadFont{kRoundedGothic, 20.25};

constexpr ControlRow kControls[] = {
    {.name = "Label3",
     .place = {6300, 105},
     .text = "Kivora-3",
     .font = kTitleFont,
     .colour = kRed},
    // The same title in yellow, beneath the red one and offset from it: its shadow.
    {.name = "Label1",
     .place = {6360, 120},
     .text = "Kivora-3",
     .font = kTitleFont,
     .colour = kYellow,
     .sendToBack = true},
    {.name = "Label11",
     .place = {11400, 1200},
     .text = "ver.3",
     .font = {.family = kTimesNewRoman, .points = 20.25, .italic = true}},
    {.name = "Label4",
     .place = {1320, 2400},
     .text = "医療 ( 診断領域 ) で使用される 連続スペクトル分布を持つ X線の“量”",
     .font = kLeadFont,
     .colour = kBlue},
    {.name = "Label5",
     .place = {600, 3120},
     .text = "（フルエンス・エネルギーフルエンス・空気カーマ・照射線量・吸収線量） の",
     .font = kLeadFont,
     .colour = kBlue},
    {.name = "Label6",
     .place = {4440, 3840},
     .text = "相互関係を順を追って調べてみよう",
     .font = kLeadFont,
     .colour = kBlue},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {5400, 4800, 1935, 615},
     .text = "OK",
     .font = {kTimesNewRoman, 18}},
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {8520, 4800, 1935, 615},
     .text = "Exit",
     .font = {kTimesNewRoman, 18}},
    {.kind = ControlKind::PictureArea,
     .name = "Picture4",
     .place = {8880, 5880, 480, 480},
     .background = kWhite,
     .tooltip = "　触るな！　",
     .picture = "small-picture.svg"},
};

}  // namespace

TitleWindow::TitleWindow(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = " Kivora",
                            .outer = {15540, 6600},
                            .font = {kRoundedGothic, 14.25},
                            .controls = kControls}) {}

}  // namespace kivora
