#include "screens/windows/KermaUnitsNote.h"

#include <cmath>

#include "screens/kit/FontStandIns.h"
#include "screens/kit/OverlaidLabel.h"
#include "screens/kit/ShapeControl.h"

namespace kivora {
namespace {

constexpr FontSpec kLine{kRoundedGothic, 14.25};
constexpr FontSpec kExponent{kMsPGothic, 9.75};

constexpr ControlRow kControls[] = {
    {.name = "Label10",
     .place = {480, 360},
     .text = "エネルギーフルエンスψ( E ) [keV/cm  ] と",
     .font = kLine},
    {.name = "Label25", .place = {5580, 360}, .text = "2", .font = kExponent},
    {.name = "Label1",
     .place = {360, 840},
     .text = "空気の質量エネルギー転移係数 (μ  /ρ)( E ) [cm  /g] を掛けると",
     .font = kLine},
    {.name = "Label2", .place = {4950, 930}, .text = "tr", .font = {kMsPGothic, 11.25}},
    {.name = "Label3", .place = {6800, 840}, .text = "2", .font = kExponent},
    {.name = "Label4", .place = {2640, 1320}, .text = "単位は [keV/g] となる", .font = kLine},
    {.kind = ControlKind::PictureArea,
     .name = "Picture1",
     .place = {3960, 1680, 480, 480},
     .background = kWhite,
     .picture = "arrow-down.svg"},
    {.name = "Label5",
     .place = {1560, 2160},
     .text = "これを [J/kg] ( Gy ) に変換するためには",
     .font = kLine},
    {.name = "Label6", .place = {2280, 2760}, .text = "1 keV ＝ 1.602×10    J", .font = kLine},
    // As high over its line as the same exponent is in the factor below (Label16).
    {.name = "Label7", .place = {5200, 2720}, .text = "-16", .font = kExponent},
    {.name = "Label8", .place = {2400, 3120}, .text = "1 g    ＝ 10   kg", .font = kLine},
    {.name = "Label14", .place = {2950, 3120}, .text = "-1", .font = kExponent},
    {.name = "Label9", .place = {4080, 3120}, .text = "3", .font = kExponent},
    {.name = "Label15", .place = {4680, 3120}, .text = "-1", .font = kExponent},
    {.name = "Label11",
     .place = {1440, 3720},
     .text = "[keV/g] 単位で得られた空気カーマ K( E ) に",
     .font = kLine},
    {.name = "Label12",
     .place = {1440, 4200},
     .text = "上の２つの換算係数を掛ければ [Gy] 単位の値になる",
     .font = kLine},
    {.kind = ControlKind::PictureArea,
     .name = "Picture2",
     .place = {3960, 4560, 480, 480},
     .background = kWhite,
     .picture = "arrow-down.svg"},
    {.name = "Label13",
     .place = {1440, 5040},
     .text = "1 [keV/g] ＝ 1.602×10    ×10   [J/kg] (Gy)",
     .font = kLine},
    {.name = "Label16", .place = {4980, 5000}, .text = "-16", .font = kExponent},
    {.name = "Label17", .place = {6050, 5000}, .text = "3", .font = kExponent},
    {.kind = ControlKind::Line,
     .name = "Line1",
     .place = {3360, 5400},
     .to = {6120, 5400},
     .colour = kRed,
     .lineWidth = 2},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {7320, 5520, 1455, 495},
     .text = "閉じる",
     .font = {kRoundedGothic, 12}},
};

}  // namespace

KermaUnitsNote::KermaUnitsNote(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = "Kerma",
                            .outer = {9150, 6315},
                            .frame = Frame::None,
                            .outline = {9135, 6240},
                            .controls = kControls}),
      controls_(BindControls()) {
    UnderlineFactor();
}

KermaUnitsNote::Controls KermaUnitsNote::BindControls() const {
    return {.factor = Find<OverlaidLabel>("Label13"),
            .lastExponent = Find("Label17"),
            .underline = Find<LineControl>("Line1")};
}

// The red line underlines the factor "1.602×10⁻¹⁶ ×10³", from its first digit to the end of its
// last exponent, where the stand-in fonts set them.
void KermaUnitsNote::UnderlineFactor() {
    const OverlaidLabel* factor = controls_.factor;
    const int first = factor->text().indexOf(u"1.602");
    const int left = factor->x() + factor->contentsRect().left() +
                     int(std::lround(factor->CharacterLeft(first)));
    const QRect exponent = controls_.lastExponent->geometry();
    LineControl* line = controls_.underline;
    const int y = line->Line().y1();
    line->SetLine({left, y}, {exponent.right(), y});
}

}  // namespace kivora
