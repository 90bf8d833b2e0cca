#include "screens/windows/WaterDoseIntro.h"

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.name = "Label3",
     .place = {480, 360},
     .text = "本プログラムでは　空気カーマ ≒ 空気衝突カーマ ≒ 空気吸収線量　とする",
     .font = {kRoundedGothic, 14.25}},
    {.name = "Label10",
     .place = {240, 915},
     .text = "(５) 空気吸収線量 d   ( E ) に，水と空気の質量エネルギー吸収係数比を乗じると",
     .font = {kRoundedGothic, 14.25},
     .colour = kBlue},
    {.name = "Label2",
     .place = {2840, 990},
     .text = "air",
     .font = {kMsPGothic, 11.25},
     .colour = kBlue},
    {.name = "Label1",
     .place = {840, 1440},
     .text = "その点に置かれた微小容積の水の吸収線量 d       ( E ) が計算できる",
     .font = {kRoundedGothic, 14.25},
     .colour = kBlue},
    {.name = "Label5",
     .place = {6615, 1515},
     .text = "water",
     .font = {kMsPGothic, 11.25},
     .colour = kBlue},
    {.kind = ControlKind::PictureArea,
     .name = "Picture1",
     .place = {2160, 1920, 6375, 1695},
     .picture = "formula-water-dose-spectrum.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {4800, 3960, 1455, 495},
     .text = "OK",
     .font = {kTimesNewRoman, 15.75}},
};

}  // namespace

WaterDoseIntro::WaterDoseIntro(Session& session)
    : TableWindow(
          session,
          {.name = kName, .caption = "Kivora", .outer = {11100, 4620}, .controls = kControls}) {}

}  // namespace kivora
