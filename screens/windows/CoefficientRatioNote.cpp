#include "screens/windows/CoefficientRatioNote.h"

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr FontSpec kHeading{kMeiryo, 15.75};
constexpr FontSpec kOperator{kMeiryo, 48};

constexpr ControlRow Chart(const char* name, TwipRect place, const char* picture) {
    return {.kind = ControlKind::PictureArea,
            .name = name,
            .place = place,
            .background = kWhite,
            .border = true,
            .picture = picture};
}

// Read from left to right: the coefficient of water divided by that of air gives the ratio.
constexpr ControlRow kControls[] = {
    {.name = "Label1",
     .place = {480, 600},
     .text = "質量エネルギー吸収係数（水）",
     .font = kHeading,
     .colour = kBlue},
    {.name = "Label2",
     .place = {6120, 600},
     .text = "質量エネルギー吸収係数（空気）",
     .font = kHeading,
     .colour = kBlue},
    {.name = "Label16",
     .place = {12480, 600},
     .text = "水/空気 質量エネルギー吸収係数比",
     .font = kHeading,
     .colour = kBlue},
    Chart("Picture1", {360, 1200, 4935, 5415}, "chart-mu-en-water.svg"),
    {.name = "Label3", .place = {5400, 3000}, .text = "÷", .font = kOperator},
    Chart("Picture2", {6240, 1200, 4935, 5415}, "chart-mu-en-air.svg"),
    {.name = "Label7", .place = {11160, 3000}, .text = "＝", .font = kOperator},
    Chart("Picture3", {12120, 1200, 5655, 5415}, "chart-mu-en-ratio-note.svg"),
    {.name = "Label4",
     .place = {615, 6960},
     .text = "質量エネルギー吸収係数は、別ソフト",
     .font = {kMeiryo, 14.25},
     .align = TextAlign::Right},
    {.name = "Label6",
     .place = {5640, 6960},
     .text = "Kyrel",
     .font = {kTimesNewRoman, 18},
     .colour = kBlue},
    {.name = "Label5",
     .place = {6600, 6960},
     .text = "でデータを取得できる",
     .font = {kMeiryo, 14.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {14280, 6960, 2055, 615},
     .text = "閉じる",
     .font = {kMeiryo, 14.25}},
};

}  // namespace

CoefficientRatioNote::CoefficientRatioNote(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = "質量エネルギー吸収係数比の算出法",
                            .outer = {18120, 7890},
                            .controls = kControls}) {}

}  // namespace kivora
