#include "screens/windows/EnergyFluenceStep.h"

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr FontSpec kRounded12{kRoundedGothic, 12};
constexpr FontSpec kPsi{kMsMincho, 14.25, false, true};

constexpr ControlRow kControls[] = {
    // Upper part, always visible: φ(E) × E [keV] gives ψ(E).
    {.kind = ControlKind::Chart, .name = "Picture2", .place = {240, 240, 5535, 3975}},
    {.name = "Label3", .place = {5880, 2520}, .text = "×", .font = {kMsPGothic, 18}},
    {.name = "Label14", .place = {6360, 2460}, .text = "E [keV]", .font = {kTimesNewRoman, 20.25}},
    {.name = "Label30",
     .place = {8520, 600},
     .text = "(2)",
     .font = {kRoundedGothic, 14.25},
     .colour = kBlue},
    // The exponent -2 (Label15) stands in the blanks after cm.
    {.name = "Label13",
     .place = {9000, 600},
     .text = "フルエンス φ( E ) [cm   ] に光子",
     .font = kRounded12},
    {.name = "Label15", .place = {11580, 600}, .text = "-2", .font = {kMsGothic, 9}},
    {.name = "Label1",
     .place = {9000, 1080},
     .text = "エネルギー E [keV] を掛けると",
     .font = kRounded12},
    // The exponent 2 (Label2(0)) stands in the blanks after cm.
    {.name = "Label16",
     .place = {9000, 1560},
     .text = "エネルギーフルエンスψ( E ) [keV/cm  ]",
     .font = kRounded12},
    {.name = "Label2(0)", .place = {13280, 1560}, .text = "2", .font = {kMsGothic, 9}},
    {.name = "Label17", .place = {9000, 2040}, .text = "に変換される", .font = kRounded12},
    {.kind = ControlKind::PictureArea,
     .name = "Picture3",
     .place = {9720, 2520, 2640, 705},
     .border = true,
     .picture = "formula-energy-fluence-spectrum.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {10080, 3600, 2415, 615},
     .text = "ψ(E) に変換する",
     .font = kRounded12},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {10440, 10080, 2535, 615},
     .text = "ここで終了する",
     .font = {kMeiryo, 12}},
    // Lower part, revealed step by step.
    {.kind = ControlKind::PictureArea,
     .name = "Picture5",
     .place = {2640, 4320, 480, 480},
     .picture = "arrow-down.svg"},
    {.name = "Label6",
     .place = {3240, 4440},
     .text = "エネルギーフルエンス  スペクトル",
     .font = {kMeiryo, 14.25}},
    {.kind = ControlKind::Chart,
     .name = "Picture1",
     .place = {240, 4920, 9135, 5775},
     .font = {kMsPGothic, 15.75}},
    {.name = "Label21",
     .place = {9720, 4920},
     .text = "ψ( E )を E について積分したものが",
     .font = kRounded12},
    {.name = "Label23",
     .place = {9720, 5400},
     .text = "このX線束の全エネルギーフルエンス",
     .font = kRounded12},
    {.name = "Label29", .place = {10800, 5880}, .text = "Ψ", .font = kPsi},
    {.name = "Label24", .place = {11280, 5880}, .text = "である", .font = kRounded12},
    {.kind = ControlKind::PictureArea,
     .name = "Picture4",
     .place = {9720, 6360, 2865, 960},
     .border = true,
     .picture = "formula-energy-fluence.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command6",
     .place = {10440, 7440, 2415, 495},
     .text = "ψ(E) を積分する",
     .font = kRounded12},
    // The result row: Ψ= (the value) keV/cm² が得られる.
    {.name = "Label4", .place = {9960, 8160}, .text = "Ψ=", .font = kPsi},
    {.kind = ControlKind::TextBox,
     .name = "Text1",
     .place = {10560, 8040, 1815, 450},
     .text = "Text1",
     .font = {kTimesNewRoman, 15.75},
     .colour = kBlue,
     .align = TextAlign::Centre},
    {.name = "Label5", .place = {12480, 8160}, .text = "keV/cm", .font = {kTimesNewRoman, 12}},
    {.name = "Label2(1)", .place = {13230, 8160}, .text = "2", .font = {kTimesNewRoman, 9.75}},
    {.name = "Label10", .place = {11400, 8640}, .text = "が得られる", .font = kRounded12},
    {.kind = ControlKind::CommandButton,
     .name = "Command4",
     .place = {10440, 9240, 2535, 615},
     .text = "次のステップへ",
     .font = {kRoundedGothic, 14.25}},
};

}  // namespace

EnergyFluenceStep::EnergyFluenceStep(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = "Kivora step 2",
                            .outer = {14115, 10980},
                            .controls = kControls}) {}

}  // namespace kivora
