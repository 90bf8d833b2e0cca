#include "screens/windows/WaterDoseStep.h"

#include <QLineEdit>
#include <QPushButton>

#include "charts/BarFill.h"
#include "charts/ChartSurface.h"
#include "charts/SpectrumChart.h"
#include "core/NumberText.h"
#include "core/QuantityChain.h"
#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

// A "water" label lies over the blanks its label leaves after d or D: the subscript.
constexpr ControlRow kControls[] = {
    {.name = "Label16",
     .place = {600, 120},
     .text = "空気カーマ k(E) に 水/空気 質量エネルギー吸収係数比を乗じると",
     .font = {kMeiryo, 14.25},
     .colour = kBlue},
    {.name = "Label19",
     .place = {2685, 600},
     .text = "水吸収線量 d        (E) が算出される",
     .font = {kMeiryo, 14.25},
     .colour = kBlue},
    {.name = "Label21",
     .place = {4440, 705},
     .text = "water",
     .font = {kMeiryo, 11.25},
     .colour = kBlue},
    {.kind = ControlKind::Chart, .name = "Picture1", .place = {600, 1200, 4815, 3255}},
    {.name = "Label3", .place = {5520, 2400}, .text = "×", .font = {kMsPMincho, 48}},
    {.kind = ControlKind::PictureArea,
     .name = "Picture2",
     .place = {6480, 1200, 3495, 3255},
     .background = kWhite,
     .border = true,
     .picture = "chart-mu-en-ratio.svg"},
    {.name = "Label5",
     .place = {1560, 4560},
     .text = "空気カーマ  k(E) スペクトル",
     .font = {kMeiryo, 12}},
    {.name = "Label1",
     .place = {6360, 4560},
     .text = "水/空気 質量エネルギー吸収係数比",
     .font = {kMeiryo, 12}},
    {.kind = ControlKind::Shape,
     .name = "Shape2",
     .place = {10320, 480, 4695, 2175},
     .colour = kRed,
     .shape = ShapeForm::RoundedRectangle,
     .lineWidth = 2},
    {.name = "Label10",
     .place = {10560, 720},
     .text = "このプログラムは、診断領域",
     .font = {kRoundedGothic, 14.25}},
    {.name = "Label14",
     .place = {10560, 1200},
     .text = "Ｘ線を計算対象としているので",
     .font = {kRoundedGothic, 14.25}},
    {.name = "Label2",
     .place = {10560, 1680},
     .text = "空気カーマ，空気衝突カーマ，",
     .font = {kRoundedGothic, 14.25}},
    {.name = "Label15",
     .place = {10560, 2160},
     .text = "空気吸収線量は等しいものとする",
     .font = {kRoundedGothic, 14.25}},
    {.kind = ControlKind::PictureArea,
     .name = "Picture5",
     .place = {10080, 3600, 480, 480},
     .picture = "arrow-right.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command5",
     .place = {10680, 3480, 4095, 615},
     .text = "質量エネルギー吸収係数比の算出法",
     .font = {kMeiryo, 11.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {11160, 4800, 2895, 735},
     .text = "d water (E) を計算",
     .font = {kMeiryo, 12}},
    {.name = "Label4", .place = {600, 6960}, .text = "＝", .font = {kMsPMincho, 36}},
    {.kind = ControlKind::Chart,
     .name = "Picture3",
     .place = {1560, 5040, 8295, 5055},
     .font = {kMsPGothic, 15.75}},
    {.kind = ControlKind::Image,
     .name = "Image5",
     .place = {9960, 5040, 1080, 480},
     .picture = "arrow-left.svg"},
    {.name = "Label23",
     .place = {3960, 10200},
     .text = "水吸収線量 d         (E) スペクトル",
     .font = {kMeiryo, 12}},
    {.name = "Label22", .place = {5400, 10275}, .text = "water", .font = {kMeiryo, 11.25}},
    {.name = "Label7",
     .place = {11160, 5640},
     .text = "光子エネルギー E について",
     .font = {kRoundedGothic, 12}},
    {.name = "Label8",
     .place = {11280, 6000},
     .text = "d        (E) を積分すると",
     .font = {kRoundedGothic, 12}},
    {.name = "Label6", .place = {11475, 6045}, .text = "water", .font = {kMsPGothic, 11.25}},
    {.name = "Label9",
     .place = {11280, 6360},
     .text = "このＸ線束の水吸収線量",
     .font = {kRoundedGothic, 12}},
    {.name = "Label11",
     .place = {11280, 6720},
     .text = "D        [Gy] が得られる",
     .font = {kRoundedGothic, 12}},
    {.name = "Label12", .place = {11520, 6765}, .text = "water", .font = {kMsPGothic, 11.25}},
    {.kind = ControlKind::PictureArea,
     .name = "Picture4",
     .place = {10920, 7320, 3495, 795},
     .border = true,
     .picture = "formula-water-dose.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command3",
     .place = {11280, 8400, 2415, 495},
     .text = "d water (E) を積分",
     .font = {kMeiryo, 11.25}},
    {.name = "Label17",
     .place = {10920, 9120},
     .text = "D        = ",
     .font = {kTimesNewRoman, 14.25},
     .colour = kBlue},
    // A pixel right of its nominal 11115: the stand-in's "D" reaches that far.
    {.name = "Label13",
     .place = {11130, 9240},
     .text = "water",
     .font = {kTimesNewRoman, 11.25},
     .colour = kBlue},
    {.kind = ControlKind::TextBox,
     .name = "Text1",
     .place = {12000, 9120, 1575, 375},
     .font = {kTimesNewRoman, 14.25},
     .colour = kBlue,
     .align = TextAlign::Centre},
    {.name = "Label18",
     .place = {13680, 9120},
     .text = "[Gy]",
     .font = {kTimesNewRoman, 14.25},
     .colour = kBlue},
    // Three pixels below its place, clear of the box above it.
    {.name = "Label20", .place = {12120, 9525}, .text = "水吸収線量", .font = {kRoundedGothic, 12}},
    {.kind = ControlKind::CommandButton,
     .name = "Command4",
     .place = {10920, 10080, 3015, 615},
     .text = "まとめ へ進む",
     .font = {kMeiryo, 14.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {480, 10200, 2415, 495},
     .text = "ここで終了する",
     .font = {kMeiryo, 12}},
};

// The font sizes of the d_water(E) chart's caption: "water" is a subscript between "d" and
// "(E)"; the surface keeps the larger size for what the calculation writes later.
constexpr double kSubscriptPoints = 10;
constexpr double kWaterDoseChartPoints = 16;

}  // namespace

WaterDoseStep::WaterDoseStep(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = "Kivora - Water absorbed dose",
                            .outer = {15225, 10860},
                            .controls = kControls}),
      controls_(BindControls()) {
    OnClick(controls_.calculate, &WaterDoseStep::OnCalculate);
    OnClick(controls_.integrate, &WaterDoseStep::OnIntegrate);
    OnClick(controls_.openNote, &WaterDoseStep::OnOpenNote);
    OnClick(controls_.end, &WaterDoseStep::OnEnd);
    OnClick(controls_.nextStep, &WaterDoseStep::OnNextStep);
    // The computation: on every entry the step before has disabled integrate and summary.
    SetEntryControl(controls_.calculate);
    SetWayThrough({controls_.calculate, controls_.integrate, controls_.nextStep});
}

WaterDoseStep::Controls WaterDoseStep::BindControls() const {
    return {.airKermaChart = Find<ChartSurface>("Picture1"),
            .waterDoseChart = Find<ChartSurface>("Picture3"),
            .total = Find<QLineEdit>("Text1"),
            .calculate = Find<QPushButton>("Command1"),
            .integrate = Find<QPushButton>("Command3"),
            .openNote = Find<QPushButton>("Command5"),
            .nextStep = Find<QPushButton>("Command4"),
            .end = Find<QPushButton>("Command2"),
            .revealedByCalculating =
                Group({"Image5", "Label4", "Picture3", "Label23", "Label22", "Label7", "Label6",
                       "Label8", "Label9", "Label11", "Label12", "Picture4"}),
            .revealedByIntegrating = Group({"Label17", "Label13", "Text1", "Label18", "Label20"})};
}

void WaterDoseStep::Load() {
    const Controls& c = controls_;
    c.total->clear();
    Conceal(c.revealedByCalculating);
    c.integrate->hide();
    Conceal(c.revealedByIntegrating);
    c.nextStep->hide();
}

// The k(E) chart is drawn with the PlotMax that another step left: on the way from the air kerma
// step, the largest k(E) bin.
void WaterDoseStep::PrepareEntry(const QuantityState& state) {
    const Controls& c = controls_;
    ChartSurface& airKerma = *c.airKermaChart;
    airKerma.ClearSurface();
    DrawSpectrumAxes(
        airKerma,
        {{"Relative", 200, 300}, {"Air", 230, 475}, {"Dose", 230, 650}, {"dair(E)", 200, 850}});
    DrawStepOutline(airKerma, SpectrumQuantity::AirKerma, state.AirKerma, state.PlotMax);

    ChartSurface& waterDose = *c.waterDoseChart;
    const QString family = waterDose.font().family();
    waterDose.ClearSurface();
    DrawSpectrumAxes(waterDose, {{"Relative", 200, 300}, {"Water", 230, 475}, {"Dose", 230, 650}},
                     {.letter = "d",
                      .subscript = "water",
                      .rest = "(E)",
                      .x = 120,
                      .y = 850,
                      .subscriptY = 900,
                      .subscriptPixels = PointFont(family, kSubscriptPoints).pixelSize()});
    waterDose.setFont(PointFont(family, kWaterDoseChartPoints));

    c.calculate->setEnabled(true);
    c.end->setEnabled(true);
    c.integrate->setEnabled(false);
    c.nextStep->setEnabled(false);
    c.total->clear();
}

// The chart is not cleared: a second press draws the same outline over what is there, bars of
// an earlier integration included. The focus stays where it is.
void WaterDoseStep::OnCalculate() {
    QuantityState& state = session().State();
    ComputeWaterDose(state);
    DrawStepOutline(*controls_.waterDoseChart, SpectrumQuantity::WaterDose, state.WaterDose,
                    state.PlotMax);
    Reveal(controls_.revealedByCalculating);
    controls_.integrate->setEnabled(true);
    controls_.integrate->show();
}

// The total shown is the one the compute step summed; the animation only draws.
void WaterDoseStep::OnIntegrate() {
    StartBarFill(*controls_.waterDoseChart, SpectrumQuantity::WaterDose, session().State(), [this] {
        controls_.total->setText(
            QString::fromStdString(FormatScientific(session().State().TotalWaterDose)));
        Reveal(controls_.revealedByIntegrating);
        controls_.nextStep->show();
        controls_.nextStep->setEnabled(true);
        controls_.nextStep->setFocus();
    });
}

void WaterDoseStep::OnOpenNote() { emit noteRequested(); }

void WaterDoseStep::OnEnd() { emit endRequested(); }

void WaterDoseStep::OnNextStep() { emit nextRequested(); }

}  // namespace kivora
