#include "screens/windows/ExposureStep.h"

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

// Japanese text is set in the rounded gothic, formula pieces in Times New Roman.
constexpr FontSpec kTextFont{kRoundedGothic, 14.25};
constexpr FontSpec kFormulaFont{kTimesNewRoman, 14.25};
constexpr FontSpec kValueFont{kTimesNewRoman, 15.75};

constexpr ControlRow Text(const char* name, TwipPoint at, const char* text, Rgb colour = {}) {
    return {.name = name, .place = {at.x, at.y}, .text = text, .font = kTextFont, .colour = colour};
}

constexpr ControlRow Formula(const char* name, TwipPoint at, const char* text, Rgb colour = kBlue) {
    return {
        .name = name, .place = {at.x, at.y}, .text = text, .font = kFormulaFont, .colour = colour};
}

// The multiplication signs and the exponent of 1.602 × 10⁻¹⁹ are small labels laid into the runs
// of blanks that the formula texts leave for them. The signs are meant to be in ＭＳ Ｐゴシック,
// whose × is 0.82 em wide (so is that of its stand-in); with the Times New Roman stand-in's
// unrounded advances the gaps come out narrower than the signs, which ran into the "1" of
// "1.602   10" and the "W" after it. The narrower Times × keeps them all in their gaps.
constexpr ControlRow Cross(const char* name, TwipPoint at) {
    return {.name = name,
            .place = {at.x, at.y},
            .text = "×",
            .font = {kTimesNewRoman, 11.25},
            .colour = kBlue};
}

constexpr ControlRow Exponent(const char* name, TwipPoint at) {
    return {.name = name,
            .place = {at.x, at.y},
            .text = "-19",
            .font = {kTimesNewRoman, 9.75},
            .colour = kBlue};
}

constexpr ControlRow Bullet(const char* name, int top) {
    return {.kind = ControlKind::Shape,
            .name = name,
            .place = {720, top, 135, 135},
            .colour = kRed,
            .background = kRed,
            .shape = ShapeForm::Circle};
}

constexpr ControlRow Value(const char* name, TwipRect place, const char* placeholder) {
    return {.kind = ControlKind::TextBox,
            .name = name,
            .place = place,
            .text = placeholder,
            .font = kValueFont,
            .colour = kBlue,
            .align = TextAlign::Centre};
}

constexpr ControlRow kControls[] = {
    // Why X follows from Ka: four bulleted rows.
    Bullet("Shape1", 1125),
    Bullet("Shape2", 2085),
    Bullet("Shape3", 3660),
    Bullet("Shape4", 4260),
    {.name = "Label38",
     .place = {720, 360},
     .text = "空気カーマ [Gy] から照射線量 X [C/kg] への変換",
     .font = {kRoundedGothic, 15.75},
     .colour = kBlue},
    Text("Label6", {1080, 1080}, "照射線量が X [C/kg] の時，空気 1kg 中に生成されるイオン対の数は"),
    Formula("Label1", {2520, 1560}, "X / e"),
    Text("Label2", {3240, 1560}, "で計算できる"),
    Text("Label3", {1080, 2040}, "空気中で1イオン対生成に要する平均エネルギー W は"),
    Text("Label4", {1080, 2520},
         "光子エネルギーに依存しないので，   　イオン対の生成に要するエネルギーは"),
    Formula("Label5", {5595, 2520}, "X / e"),
    Formula("Label7", {1080, 3000}, "X/e    W"),
    Cross("Label8", {1560, 3045}),
    Formula("Label9", {2160, 3000}, "[eV/kg]", kBlack),
    Text("Label10", {3120, 3000}, "であり，空気カーマ（≒空気衝突カーマ≒吸収線量）に等しい"),
    // The signs stand a few pixels right of their places as laid out, which were set for the
    // wider ＭＳ Ｐゴシック ×: so the narrower × has as much room either side as the text after
    // it closes up to, here and in the three formulas below.
    Text("Label11", {1080, 3600}, "単位を[J/kg]( Gy) に変換するためには　　　　　　を掛ければよい"),
    Formula("Label12", {6360, 3600}, "1.602   10"),
    Cross("Label13", {7050, 3645}),
    Exponent("Label14", {7515, 3570}),
    Text("Label15", {1080, 4200}, "したがって X [C/kg] は"),
    Formula("Label16", {4440, 4200}, "X/e    W"),
    Cross("Label18", {4920, 4245}),
    Cross("Label19", {5460, 4245}),
    Formula("Label17", {5640, 4200}, "1.602   10"),
    Cross("Label20", {6330, 4245}),
    Exponent("Label21", {6795, 4140}),
    // Two pixels right of their places: the exponent before them stands that much further right.
    Formula("Label22", {7110, 4200}, "[Gy]", kBlack),
    Text("Label23", {7710, 4200}, "の空気カーマに相当する"),
    {.kind = ControlKind::CommandButton,
     .name = "Command5",
     .place = {4440, 4680, 1455, 495},
     .text = "OK",
     .font = {kTimesNewRoman, 18}},
    {.kind = ControlKind::CommandButton,
     .name = "Command3",
     .place = {8640, 4680, 2295, 495},
     .text = "基礎データを見る",
     .font = {kRoundedGothic, 12}},
    {.kind = ControlKind::Line, .name = "Line1", .place = {720, 5400}, .to = {11400, 5400}},

    // The worked example with the Ka of step 3, revealed by "OK".
    Text("Label37", {840, 5760}, "(4)", kBlue),
    Text("Label24", {1440, 5760}, "先に算出された空気カーマが                    [Gy] であるので"),
    Value("Text1", {5280, 5685, 1575, 450}, "Text1"),
    Text("Label41", {1440, 6240}, "これに対応する照射線量 X [C/kg] は"),
    Formula("Label25", {1440, 7020}, "X/e    W"),
    Cross("Label27", {1920, 7065}),
    Cross("Label28", {2460, 7065}),
    Formula("Label26", {2640, 7020}, "1.602   10     ="),
    Cross("Label29", {3330, 7065}),
    Exponent("Label30", {3795, 6960}),
    // Ka six pixels left of its place, to stand a blank after "=" as "=" stands after 10⁻¹⁹.
    Formula("Label42", {4350, 7020}, "Label42"),
    Text("Label31", {6240, 7035}, "より"),
    Formula("Label32", {1440, 7680}, "X = (                     e) / (1.602   10       W) = "),
    // Ka six pixels left of its place, against "(" as 1.602 is against its "(".
    Formula("Label43", {2070, 7680}, "Label43"),
    Cross("Label33", {3330, 7740}),
    Cross("Label34", {4755, 7740}),
    // The exponent is set against "10" wherever it is placed, and the sign after it keeps its
    // distance from it as placed: both stand left of their places, the exponent further, so that
    // the sign has room before it and "W" (which closes up to the sign) after it.
    Exponent("Label35", {5190, 7680}),
    Cross("Label36", {5520, 7740}),
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {6480, 7560, 975, 495},
     .text = "計 算",
     .font = {kMeiryo, 14.25}},

    // The result, revealed by "計 算".
    Value("Text2", {7560, 7545, 1695, 510}, "Text2"),
    Formula("Label39", {9360, 7680}, "[C/kg]", kBlack),
    Text("Label40", {10200, 7680}, "となる"),
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {840, 8640, 5895, 615},
     .text = "空気カーマから水吸収線量の計算へ進む",
     .font = {kMeiryo, 14.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command4",
     .place = {8880, 8640, 2175, 615},
     .text = "ここで終了する",
     .font = {kMeiryo, 12}},
};

}  // namespace

ExposureStep::ExposureStep(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = "Air kerma - Exposure",
                            .outer = {11820, 9810},
                            .controls = kControls}) {}

}  // namespace kivora
