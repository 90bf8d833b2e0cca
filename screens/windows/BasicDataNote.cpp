#include "screens/windows/BasicDataNote.h"

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.name = "Label1", .place = {3840, 360}, .text = "基礎データ", .font = {kRoundedGothic, 15.75}},
    {.kind = ControlKind::Line, .name = "Line2", .place = {120, 840}, .to = {8520, 840}},
    {.name = "Label3",
     .place = {480, 1080},
     .text = "e = 1.602   10    [C]",
     .font = {kTimesNewRoman, 18}},
    {.name = "Label4", .place = {1850, 1150}, .text = "×", .font = {kMsPGothic, 14.25}},
    {.name = "Label5", .place = {2480, 1040}, .text = "-19", .font = {kTimesNewRoman, 12}},
    {.name = "Label11",
     .place = {3840, 1120},
     .text = "電子素量（電子１個の電荷）",
     .font = {kRoundedGothic, 15.75}},
    {.name = "Label7",
     .place = {480, 1800},
     .text = "1 [eV] = 1.602   10    [J]",
     .font = {kTimesNewRoman, 18}},
    {.name = "Label8", .place = {2640, 1850}, .text = "×", .font = {kMsPGothic, 14.25}},
    {.name = "Label9", .place = {3240, 1750}, .text = "-19", .font = {kTimesNewRoman, 12}},
    {.name = "Label10",
     .place = {480, 2520},
     .text = "W    = 33.97 [eV]",
     .font = {kTimesNewRoman, 18}},
    // The bar over W: the mean energy per ion pair.
    {.kind = ControlKind::Line, .name = "Line1", .place = {480, 2520}, .to = {840, 2520}},
    {.name = "Label2", .place = {820, 2595}, .text = "air", .font = {kTimesNewRoman, 12}},
    {.name = "Label12",
     .place = {960, 3000},
     .text = "光子が空気中に１イオン対（電子＋陽電荷イオン）を",
     .font = {kRoundedGothic, 15.75}},
    {.name = "Label6",
     .place = {3120, 3480},
     .text = "生成するために要する平均エネルギー",
     .font = {kRoundedGothic, 15.75}},
    {.kind = ControlKind::Line, .name = "Line3", .place = {120, 4080}, .to = {8640, 4080}},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {7440, 4320, 1215, 495},
     .text = "閉じる",
     .font = {kMeiryo, 12}},
};

}  // namespace

BasicDataNote::BasicDataNote(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = "基礎データ",
                            .outer = {9015, 5055},
                            .frame = Frame::None,
                            .outline = {9000, 5040},
                            .controls = kControls}) {}

}  // namespace kivora
