#include "screens/windows/SpectrumIntro.h"

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr ControlRow kControls[] = {
    {.name = "Label10",
     .place = {720, 480},
     .text = "(1) Ｘ線スペクトル（フルエンス）φ( E ) [cm   ] を Tucker の近似式を用いて計算する",
     .font = {kRoundedGothic, 14.25}},
    {.name = "Label11", .place = {6750, 480}, .text = "-2", .font = {kMsGothic, 9.75}},
    {.name = "Label12",
     .place = {1560, 1080},
     .text = "本プログラムでは 0.5 keV間隔（0.5 keV幅）でφ( E )を求めることにする",
     .font = {kRoundedGothic, 14.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {5760, 1680, 1335, 495},
     .text = "OK",
     .font = {kTimesNewRoman, 15.75}},
};

}  // namespace

SpectrumIntro::SpectrumIntro(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = "Kivora step 1",
                            .outer = {13065, 2565},
                            .controls = kControls}) {}

}  // namespace kivora
