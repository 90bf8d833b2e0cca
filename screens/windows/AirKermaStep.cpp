#include "screens/windows/AirKermaStep.h"

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr FontSpec kMeiryo12{kMeiryo, 12};
constexpr FontSpec kRounded12{kRoundedGothic, 12};
constexpr FontSpec kResultFont{kTimesNewRoman, 15.75};

// A text on the window's own background; the labels laid over others are transparent.
constexpr ControlRow Caption(const char* name, TwipPoint at, const char* text, FontSpec font,
                             Rgb colour = {}) {
    return {.name = name,
            .place = {at.x, at.y},
            .text = text,
            .font = font,
            .colour = colour,
            .opaque = true};
}

// The screen reads as an equation: the ψ(E) chart × the coefficient chart, then ＝ the k(E)
// chart, with the integration explained on the right.
constexpr ControlRow kControls[] = {
    Caption("Label6", {600, 120},
            "(3) エネルギーフルエンス Ψ(E) に空気の質量エネルギー転移係数を乗じると、空気カーマ "
            "k(E) が算出される",
            kMeiryo12, kBlue),
    {.kind = ControlKind::Chart, .name = "Picture1", .place = {480, 600, 6015, 3975}},
    {.name = "Label3", .place = {6720, 2040}, .text = "×", .font = {kMsPMincho, 48}},
    {.kind = ControlKind::PictureArea,
     .name = "Picture2",
     .place = {7920, 600, 5175, 3975},
     .background = kWhite,
     .picture = "chart-mu-tr-air.svg"},
    Caption("Label1", {1560, 4560}, "エネルギーフルエンス Ψ(E) スペクトル", kMeiryo12),
    Caption("Label2", {8640, 4560}, "空気の質量エネルギー転移係数", kMeiryo12),
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {9720, 5280, 2535, 615},
     .text = "k(E) を計算する",
     .font = kMeiryo12},
    Caption("Label5", {3600, 10080}, "空気カーマ  k(E) スペクトル", kMeiryo12),
    {.kind = ControlKind::CommandButton,
     .name = "Command7",
     .place = {240, 10200, 2655, 495},
     .text = "ここで終了する",
     .font = kRounded12},

    // Revealed by "k(E) を計算する".
    {.name = "Label4", .place = {120, 7200}, .text = "＝", .font = {kMsPMincho, 36}},
    {.kind = ControlKind::Chart,
     .name = "Picture3",
     .place = {840, 5040, 7935, 4935},
     .font = {kMsPGothic, 15.75}},
    {.kind = ControlKind::Image,
     .name = "Image5",
     .place = {8760, 5400, 945, 480},
     .picture = "arrow-left.svg"},
    Caption("Label7", {9000, 6240}, "光子エネルギー E について K( E ) を", kRounded12),
    Caption("Label8", {9000, 6600}, "積分すると、このＸ線束の空気カーマ", kRounded12),
    Caption("Label11", {9000, 6960}, "Ka [Gy] が得られる", kRounded12),
    {.kind = ControlKind::PictureArea,
     .name = "Picture5",
     .place = {9840, 7320, 2760, 825},
     .border = true,
     .picture = "formula-air-kerma.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command3",
     .place = {9840, 8280, 2535, 615},
     .text = "k(E) を積分する",
     .font = kRounded12},

    // Revealed by "k(E) を積分する": the result row and the way on.
    {.name = "Label17",
     .place = {9720, 9120},
     .text = "Ka = ",
     .font = kResultFont,
     .colour = kBlue},
    {.kind = ControlKind::TextBox,
     .name = "Text1",
     .place = {10440, 9120, 1695, 375},
     .text = "Text1",
     .font = kResultFont,
     .colour = kBlue,
     .align = TextAlign::Centre},
    {.name = "Label18",
     .place = {12240, 9120},
     .text = "[Gy]",
     .font = kResultFont,
     .colour = kBlue},
    {.kind = ControlKind::CommandButton,
     .name = "Command4",
     .place = {9000, 9960, 4335, 735},
     .text = "照射線量 Ｘ[C/kg] の計算へ進む",
     .font = kMeiryo12},
};

}  // namespace

AirKermaStep::AirKermaStep(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = " Kivora Air Kerma",
                            .outer = {13620, 10860},
                            .controls = kControls}) {}

}  // namespace kivora
