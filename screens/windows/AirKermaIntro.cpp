#include "screens/windows/AirKermaIntro.h"

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.name = "Label10",
     .place = {360, 555},
     .text = "(3) エネルギーフルエンスψ( E ) [keV/cm  ] に、"
             "空気の質量エネルギー転移係数 (μ  /ρ)( E ) [cm  /g] を乗じると",
     .font = {kRoundedGothic, 14.25}},
    {.name = "Label25", .place = {6000, 555}, .text = "2", .font = {kMsPGothic, 9.75}},
    {.name = "Label1", .place = {11400, 600}, .text = "tr", .font = {kMsPGothic, 11.25}},
    {.name = "Label5", .place = {13350, 555}, .text = "2", .font = {kMsPGothic, 9.75}},
    {.name = "Label2",
     .place = {4920, 1200},
     .text = "空気カーマ k( E ) [Gy] を求めることができる",
     .font = {kRoundedGothic, 14.25}},
    // The formula picture is laid out so that the line underlines its factor 1.602 × 10⁻¹³.
    {.kind = ControlKind::PictureArea,
     .name = "Picture1",
     .place = {4920, 1800, 5550, 675},
     .picture = "formula-air-kerma-spectrum.svg"},
    {.kind = ControlKind::Line,
     .name = "Line1",
     .container = "Picture1",
     .place = {1080, 600},
     .to = {2640, 600},
     .colour = kRed,
     .lineWidth = 2},
    // Below the formula's white box, which ends at 2475, and clear of Command2.
    {.kind = ControlKind::PictureArea,
     .name = "Picture2",
     .place = {6480, 2490, 480, 480},
     .picture = "arrow-purple-down.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {5640, 3000, 2175, 615},
     .text = "この数値の解説",
     .font = {kMeiryo, 11.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {8280, 3000, 1695, 615},
     .text = "OK",
     .font = {kTimesNewRoman, 14.25}},
};

}  // namespace

AirKermaIntro::AirKermaIntro(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = "Kivora step 3",
                            .outer = {15915, 4035},
                            .controls = kControls}) {}

}  // namespace kivora
