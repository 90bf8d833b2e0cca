#include "screens/windows/OverviewWindow.h"

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr FontSpec kHeadingFont{kMeiryo, 20.25};
constexpr FontSpec kSubscriptFont{kMeiryo, 11.25};

// A quantity box: a pale cyan rectangle with a thin border, made before the texts that stand in
// it, so that it lies beneath them.
constexpr ControlRow Box(const char* name, TwipRect place) {
    return {.name = name, .place = place, .background = kPaleCyan, .border = true};
}

// The symbol and unit of a quantity, in a bordered area inside its box.
constexpr ControlRow Symbol(const char* name, TwipRect place, const char* picture,
                            Rgb background = kWhite) {
    return {.kind = ControlKind::PictureArea,
            .name = name,
            .place = place,
            .background = background,
            .border = true,
            .picture = picture};
}

constexpr ControlRow StepNumber(const char* name, TwipRect place, const char* text,
                                FontSpec font = {}) {
    return {.name = name, .place = place, .text = text, .font = font, .colour = kBlue};
}

// A grey arrow from one box to the next, stretched over its rectangle.
constexpr ControlRow Arrow(const char* name, TwipRect place, const char* picture) {
    return {.kind = ControlKind::Image, .name = name, .place = place, .picture = picture};
}

// A picture on the window's background: the factor beside an arrow, or a purple arrow that
// points from the diagram into a note.
constexpr ControlRow Picture(const char* name, TwipRect place, const char* picture) {
    return {.kind = ControlKind::PictureArea, .name = name, .place = place, .picture = picture};
}

constexpr ControlRow Note(const char* name, TwipRect place) {
    return {.kind = ControlKind::Shape,
            .name = name,
            .place = place,
            .colour = kRed,
            .shape = ShapeForm::RoundedRectangle};
}

constexpr ControlRow Subscript(const char* name, TwipRect place, const char* text) {
    return {.name = name, .place = place, .text = text, .font = kSubscriptFont};
}

constexpr ControlRow kControls[] = {
    {.name = "Label1",
     .place = {720, 240},
     .text = "診断X線の フルエンス・空気カーマ・照射線量・吸収線量 には",
     .font = kHeadingFont,
     .colour = kBlue},
    {.name = "Label2",
     .place = {4320, 960},
     .text = "下図に示す相互関係があります",
     .font = kHeadingFont,
     .colour = kBlue},
    {.name = "Label16",
     .place = {3720, 1800},
     .text = "ステップ (1) から (5) まで順を追って考えていこう",
     .font = {kRoundedGothic, 15.75},
     .colour = kBlue},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {600, 2400, 2655, 1095},
     .text = "   プログラム　　スタート",
     .font = {kRoundedGothic, 15.75}},
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {840, 3840, 2175, 615},
     .text = "キャンセル",
     .font = {kRoundedGothic, 14.25},
     .tooltip = "　バイバイ　"},

    // The quantity boxes.
    Box("Label6", {4320, 2520, 7080, 585}),
    {.name = "Label4", .place = {4560, 2640}, .text = "Ｘ線スペクトル ・ フルエンス（光子数）"},
    Symbol("Picture12", {9960, 2595, 1200, 480}, "symbol-fluence.svg"),
    StepNumber("Label55", {3720, 2640}, "(1)"),
    Box("Label9", {4320, 3840, 5655, 615}),
    {.name = "Label7", .place = {4680, 3960}, .text = "エネルギーフルエンス"},
    Symbol("Picture13", {8040, 3915, 1695, 480}, "symbol-energy-fluence.svg"),
    StepNumber("Label56", {3720, 3960}, "(2)"),
    Box("Label17", {1200, 6120, 2295, 975}),
    {.name = "Label14", .place = {1320, 6195}, .text = "空気放射カーマ"},
    Symbol("Picture8", {1680, 6600, 1425, 435}, "symbol-radiative-kerma.svg"),
    Box("Label13", {4680, 6120, 2055, 975}),
    {.name = "Label11", .place = {5040, 6195}, .text = "空気カーマ"},
    Symbol("Picture9", {5160, 6600, 1095, 450}, "symbol-air-kerma.svg"),
    StepNumber("Label57", {4680, 5640}, "(3)"),
    Box("Label21", {7920, 6120, 2415, 975}),
    {.name = "Label18", .place = {8160, 6195}, .text = "空気衝突カーマ"},
    Symbol("Picture10", {8400, 6600, 1425, 465}, "symbol-collision-kerma.svg"),
    Box("Label37", {12120, 6120, 1935, 975}),
    {.name = "Label35", .place = {12480, 6195}, .text = "照射線量"},
    Symbol("Picture11", {12480, 6600, 1200, 480}, "symbol-exposure.svg", kPaleCyan),
    StepNumber("Label65", {12120, 5640}, "(4)"),
    Box("Label34", {7920, 8760, 2415, 855}),
    // Two pixels above the box's top (the label's ink starts lower), so that the name clears
    // the symbol below it; so too the name of the water dose.
    {.name = "Label32", .place = {8160, 8730}, .text = "空気吸収線量"},
    Symbol("Picture14", {8400, 9120, 1290, 435}, "symbol-air-dose.svg"),
    Box("Label47", {7920, 10560, 2415, 855}),
    {.name = "Label42", .place = {8280, 10530}, .text = "水吸収線量"},
    Symbol("Picture15", {8400, 10920, 1515, 435}, "symbol-water-dose.svg"),
    StepNumber("Label66", {8040, 10200}, "(5)",
               {.family = kMsPGothic, .points = 14.25, .bold = true}),

    // The arrows from box to box, with the operations beside them.
    Arrow("Image2", {5400, 3120, 480, 720}, "arrow-grey-down.svg"),
    {.name = "Label10", .place = {5880, 3240}, .text = "× 光子エネルギー E [keV]"},
    Arrow("Image1", {5400, 4440, 480, 1680}, "arrow-grey-down.svg"),
    {.name = "Label22", .place = {5880, 4680}, .text = "× 質量エネルギー"},
    {.name = "Label23", .place = {6360, 5040}, .text = "転移係数（空気）"},
    Picture("Picture5", {6240, 5400, 1785, 450}, "symbol-mu-tr.svg"),
    Arrow("Image9", {8640, 4440, 480, 1680}, "arrow-grey-down.svg"),
    {.name = "Label71", .place = {9120, 4680}, .text = "× 質量エネルギー吸収係数（空気）"},
    Picture("Picture6", {9720, 5040, 1785, 450}, "symbol-mu-en.svg"),
    Arrow("Image5", {3480, 6360, 1200, 480}, "arrow-grey-left.svg"),
    {.name = "Label38", .place = {3720, 6840}, .text = "× g"},
    Arrow("Image6", {6720, 6360, 1215, 495}, "arrow-grey-right.svg"),
    {.name = "Label39", .place = {6840, 6840}, .text = "×(1-g)"},
    Arrow("Image10", {10320, 6360, 1800, 360}, "arrow-grey-left.svg"),
    Picture("Picture7", {10560, 5760, 1290, 495}, "symbol-w-air.svg"),
    Arrow("Image3", {10320, 6720, 1815, 375}, "arrow-grey-right.svg"),
    Arrow("Image4", {8640, 7080, 480, 1680}, "arrow-grey-down.svg"),
    Arrow("Image7", {8640, 9600, 480, 960}, "arrow-grey-down.svg"),
    {.name = "Label27", .place = {9120, 9720}, .text = "× 質量エネルギー吸収係数比"},
    Picture("Picture3", {10800, 10080, 1530, 1035}, "symbol-mu-en-ratio.svg"),

    // The notes: what the radiative fraction g means, and when collision kerma and absorbed
    // dose in air agree. Subscripts stand in the blanks their lines leave.
    Note("Shape1", {1560, 7680, 5775, 2055}),
    {.name = "Label31", .place = {1920, 7920}, .text = "g は２次電子に付与されたエネルギーの"},
    {.name = "Label58", .place = {1920, 8280}, .text = "うち、制動放射で失われる割合を表す"},
    {.name = "Label53", .place = {1920, 8640}, .text = "E＜1 MeV の光子に対しては  g ≒ 0"},
    {.name = "Label12", .place = {2160, 9120}, .text = "したがって　K   ≒ K       である"},
    Subscript("Label15", {4080, 9240}, "a"),
    Subscript("Label72", {4920, 9240}, "a,col"),
    Picture("Picture1", {3840, 7320, 480, 480}, "arrow-purple-down.svg"),
    Note("Shape2", {9480, 7200, 4575, 1455}),
    {.name = "Label59", .place = {9720, 7320}, .text = "２次電子平衡が成立している時"},
    {.name = "Label44", .place = {9840, 7680}, .text = "K       と D    は等しい"},
    Subscript("Label60", {10080, 7800}, "a,col"),
    Subscript("Label61", {11280, 7800}, "air"),
    {.name = "Label62", .place = {9840, 8160}, .text = "診断領域では K  　  ≒ D"},
    Subscript("Label5", {11880, 8280}, "a,col"),
    Subscript("Label8", {13080, 8280}, "air"),
    Picture("Picture2", {9015, 7560, 480, 480}, "arrow-purple-right.svg"),

    {.name = "Label3",
     .place = {3120, 10200},
     .text = "Kivora",
     .font = {.family = kTimesNewRoman, .points = 26.25, .italic = true},
     .colour = {64, 64, 64}},
};

}  // namespace

OverviewWindow::OverviewWindow(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = " Kivora-3",
                            .outer = {14595, 12045},
                            // The diagram's texts, unless a row names another font.
                            .font = {kMeiryo, 14.25},
                            .controls = kControls}) {}

}  // namespace kivora
