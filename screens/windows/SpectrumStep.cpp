#include "screens/windows/SpectrumStep.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "charts/BarFill.h"
#include "charts/ChartSurface.h"
#include "charts/SpectrumChart.h"
#include "core/NumberText.h"
#include "core/Spectrum.h"
#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr FontSpec kRounded12{kRoundedGothic, 12};
constexpr FontSpec kRounded14{kRoundedGothic, 14.25};
constexpr FontSpec kTimes12{kTimesNewRoman, 12};
constexpr FontSpec kPhi{kMsMincho, 15.75, false, true};

constexpr ControlRow kControls[] = {
    {.kind = ControlKind::Chart,
     .name = "Picture3",
     .place = {360, 240, 9135, 6615},
     .font = {kMsPGothic, 15.75}},
    // The panel behind the exposure conditions.
    {.name = "Label22", .place = {9600, 1320, 4935, 5295}, .background = kPaleCyan, .border = true},
    {.name = "Label1(3)",
     .place = {9960, 480},
     .text = "Ｘ線スペクトルを近似計算する",
     .font = {kMeiryo, 15.75},
     .colour = kDarkBlue,
     .align = TextAlign::Centre},
    {.name = "Label1(2)",
     .place = {9840, 1560},
     .text = "以下の照射条件を設定して下さい",
     .font = kRounded14,
     .colour = kDarkBlue,
     .align = TextAlign::Centre},
    {.kind = ControlKind::OptionFrame,
     .name = "Frame2",
     .place = {10080, 2160, 4215, 855},
     .text = "整流方式",
     .font = kRounded12,
     .background = kPaleCyan},
    {.kind = ControlKind::OptionButton,
     .name = "Option7",
     .container = "Frame2",
     .place = {240, 360, 1335, 255},
     .text = "定電圧",
     .font = kRounded12,
     .selected = true},
    {.kind = ControlKind::OptionButton,
     .name = "Option8",
     .container = "Frame2",
     .place = {1440, 360, 1215, 255},
     .text = "三相12",
     .font = kRounded12},
    {.kind = ControlKind::OptionButton,
     .name = "Option9",
     .container = "Frame2",
     .place = {2760, 360, 1335, 255},
     .text = "単相全波",
     .font = kRounded12},
    {.name = "Label1(1)", .place = {10800, 3240}, .text = "Ｘ線管電圧", .font = kRounded12},
    {.kind = ControlKind::TextBox,
     .name = "Text1",
     .place = {12240, 3120, 975, 405},
     .font = kTimes12,
     .colour = kDarkBlue,
     .align = TextAlign::Centre},
    {.name = "Label6", .place = {13320, 3240}, .text = "kV", .font = kTimes12},
    {.name = "Label1(0)", .place = {10320, 3720}, .text = "ターゲット角度", .font = kRounded12},
    {.kind = ControlKind::TextBox,
     .name = "Text5",
     .place = {12240, 3600, 975, 420},
     .font = kTimes12,
     .colour = kBlue,
     .align = TextAlign::Centre},
    {.name = "Label5", .place = {13320, 3720}, .text = "degree", .font = kTimes12},
    {.name = "Label2(1)", .place = {10005, 4200}, .text = "固有ろ過（Al当量）", .font = kRounded12},
    {.kind = ControlKind::TextBox,
     .name = "Text2",
     .place = {12240, 4080, 975, 390},
     .font = kTimes12,
     .colour = kDarkBlue,
     .align = TextAlign::Centre},
    {.name = "Label7", .place = {13320, 4200}, .text = "mmAl eq.", .font = kTimes12},
    {.name = "Label3", .place = {9960, 4680}, .text = "アルミ付加フィルタ", .font = kRounded12},
    {.kind = ControlKind::TextBox,
     .name = "Text3",
     .place = {12240, 4560, 975, 405},
     .font = kTimes12,
     .colour = kDarkBlue,
     .align = TextAlign::Centre},
    {.name = "Label8", .place = {13320, 4680}, .text = "mm", .font = kTimes12},
    {.name = "Label4", .place = {10440, 5160}, .text = "銅付加フィルタ", .font = kRounded12},
    {.kind = ControlKind::TextBox,
     .name = "Text4",
     .place = {12240, 5040, 975, 405},
     .font = kTimes12,
     .colour = kDarkBlue,
     .align = TextAlign::Centre},
    {.name = "Label9", .place = {13320, 5160}, .text = "mm", .font = kTimes12},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {10440, 5880, 1575, 495},
     .text = "計算する",
     .font = kRounded14},
    {.kind = ControlKind::CommandButton,
     .name = "Command3",
     .place = {12600, 5880, 1575, 495},
     .text = "やり直す",
     .font = {kMeiryo, 14.25}},
    {.name = "Label11",
     .place = {1800, 7200},
     .text = "各光子エネルギー ( E ) のフルエンス（光子数）を φ( E )で表す",
     .font = kRounded14},
    {.name = "Label19",
     .place = {1920, 7680},
     .text = "φ( E )を E について積分すると",
     .font = kRounded14},
    // The two ideographic spaces leave room for the Φ of Label31.
    {.name = "Label10",
     .place = {2400, 8040},
     .text = "このX線束の全フルエンス\u3000\u3000が計算できる",
     .font = kRounded14},
    {.name = "Label31", .place = {5760, 8040}, .text = "Φ", .font = kPhi},
    {.kind = ControlKind::PictureArea,
     .name = "Picture1",
     .place = {8280, 7680, 2730, 735},
     .border = true,
     .picture = "formula-fluence.svg"},
    {.kind = ControlKind::PictureArea,
     .name = "Picture2",
     .place = {11160, 7800, 480, 480},
     .picture = "arrow-right.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command5",
     .place = {11760, 7680, 2655, 615},
     .text = "φ(E) を積分する",
     .font = kRounded14},
    {.kind = ControlKind::Shape,
     .name = "Shape1",
     .place = {2880, 8880, 7935, 1095},
     .colour = kRed,
     .shape = ShapeForm::RoundedRectangle,
     .lineWidth = 2},
    // Φ (Label32) stands in the run of blanks, and the exponent 2 (Label12) after the cm.
    {.name = "Label25",
     .place = {3480, 9000},
     .text = "本プログラムでは，この      を 1億個 /cm  と仮定する",
     .font = kRounded14},
    {.name = "Label32", .place = {6720, 9000}, .text = "Φ", .font = kPhi},
    {.name = "Label12", .place = {9000, 9000}, .text = "2", .font = {kRoundedGothic, 9}},
    {.name = "Label27",
     .place = {5640, 9480},
     .text = "Φ",
     .font = {kMsMincho, 18, false, true},
     .colour = kBlue},
    {.name = "Label26",
     .place = {6120, 9480},
     .text = "= 100,000,000  cm",
     .font = {kTimesNewRoman, 18},
     .colour = kDarkBlue},
    {.name = "Label28",
     .place = {8880, 9480},
     .text = "-2",
     .font = {kTimesNewRoman, 11.25},
     .colour = kBlue},
    {.kind = ControlKind::PictureArea,
     .name = "Picture4",
     .place = {11040, 9240, 480, 480},
     .picture = "arrow-right.svg"},
    {.kind = ControlKind::CommandButton,
     .name = "Command4",
     .place = {11640, 9120, 2775, 615},
     .text = "次のステップへ",
     .font = kRounded14},
    {.kind = ControlKind::CommandButton,
     .name = "Command2",
     .place = {360, 9240, 2295, 615},
     .text = "ここで終了する",
     .font = {kMeiryo, 12}},
};

double NumberIn(const QLineEdit* box) { return ParseNumber(box->text().toStdString()); }

}  // namespace

SpectrumStep::SpectrumStep(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = " Kivora - Spectrum",
                            .outer = {14835, 10365},
                            .inTaskbar = true,
                            .controls = kControls}),
      controls_(BindControls()) {
    OnClick(controls_.calculate, &SpectrumStep::OnCalculate);
    OnClick(controls_.integrate, &SpectrumStep::OnIntegrate);
    OnClick(controls_.redo, &SpectrumStep::OnRedo);
    OnClick(controls_.nextStep, &SpectrumStep::OnNextStep);
    OnClick(controls_.end, &SpectrumStep::OnEnd);
    OnClick(controls_.constantPotential, &SpectrumStep::OnConstantPotential);
    OnClick(controls_.threePhase, &SpectrumStep::OnThreePhase);
    OnClick(controls_.singlePhase, &SpectrumStep::OnSinglePhase);
    // The conditions are what the student sets first, on a fresh window and on a later pass.
    SetEntryControl(controls_.tubeVoltage);
    QAction* beamQuality = controls_.chart->AddContextAction("線質を表示…");
    connect(beamQuality, &QAction::triggered, this, [this] { emit this->beamQualityRequested(); });
}

SpectrumStep::Controls SpectrumStep::BindControls() const {
    return {.chart = Find<ChartSurface>("Picture3"),
            .constantPotential = Find<QRadioButton>("Option7"),
            .threePhase = Find<QRadioButton>("Option8"),
            .singlePhase = Find<QRadioButton>("Option9"),
            .tubeVoltage = Find<QLineEdit>("Text1"),
            .targetAngle = Find<QLineEdit>("Text5"),
            .inherentFiltration = Find<QLineEdit>("Text2"),
            .addedAluminium = Find<QLineEdit>("Text3"),
            .addedCopper = Find<QLineEdit>("Text4"),
            .calculate = Find<QPushButton>("Command1"),
            .redo = Find<QPushButton>("Command3"),
            .integrate = Find<QPushButton>("Command5"),
            .nextStep = Find<QPushButton>("Command4"),
            .end = Find<QPushButton>("Command2"),
            .revealedByCalculating = Group(
                {"Label11", "Label19", "Label10", "Label31", "Picture1", "Picture2", "Command5"}),
            .revealedByIntegrating = Group({"Label12", "Label25", "Label32", "Label26", "Label27",
                                            "Label28", "Shape1", "Picture4", "Command4"})};
}

void SpectrumStep::Load() {
    const Controls& c = controls_;
    DrawFluenceAxes(*c.chart);
    c.tubeVoltage->setText("100");
    c.inherentFiltration->setText("2.5");
    c.addedAluminium->setText("0");
    c.addedCopper->setText("0");
    c.targetAngle->setText("12");
    c.constantPotential->setChecked(true);
    session().State().Rectification = Waveform::ConstantPotential;
    Conceal(c.revealedByCalculating);
    Conceal(c.revealedByIntegrating);
}

void SpectrumStep::OnCalculate() {
    const Controls& c = controls_;
    const SpectrumConditions typed{.TubeVoltage = NumberIn(c.tubeVoltage),
                                   .TargetAngle = NumberIn(c.targetAngle),
                                   .InherentFiltration = NumberIn(c.inherentFiltration),
                                   .AddedAluminium = NumberIn(c.addedAluminium),
                                   .AddedCopper = NumberIn(c.addedCopper)};
    const ValidatedConditions validated = ValidateConditions(typed);
    // Each corrected box is rewritten once its warning has been dismissed.
    for (const ConditionCorrection& correction : validated.Corrections) {
        session().Warn(this, JapaneseText(correction.Warning));
        QLineEdit* box =
            correction.Field == ConditionField::TubeVoltage ? c.tubeVoltage : c.inherentFiltration;
        box->setText(QString::fromStdString(correction.Replacement));
    }
    if (validated.Rejection) {
        session().Warn(this, JapaneseText(*validated.Rejection));
        return;
    }
    QuantityState& state = session().State();
    if (const auto failure = ComputeSpectrum(state, validated.Conditions)) {
        session().Warn(this, JapaneseText(*failure));
        return;
    }
    session().RecordComputedConditions(
        {.Conditions = validated.Conditions, .Rectification = state.Rectification});
    // Over whatever the chart holds: spectra accumulate until redo clears them.
    DrawStepOutline(*c.chart, SpectrumQuantity::PhotonFluence, state.Fluence, state.PlotMax);
    Reveal(c.revealedByCalculating);
    c.integrate->setFocus();
}

void SpectrumStep::OnIntegrate() {
    StartBarFill(*controls_.chart, SpectrumQuantity::PhotonFluence, session().State(), [this] {
        Reveal(controls_.revealedByIntegrating);
        controls_.nextStep->setFocus();
    });
}

// The computed arrays stay as they are; a fill under way stops with the chart it drew on.
void SpectrumStep::OnRedo() {
    StopBarFill(*controls_.chart);
    controls_.chart->ClearSurface();
    Load();
    DrawFluenceAxes(*controls_.chart);
    FocusEntryControl();
}

void SpectrumStep::OnNextStep() { emit nextRequested(); }

void SpectrumStep::OnEnd() { emit endRequested(); }

void SpectrumStep::OnConstantPotential() {
    session().State().Rectification = Waveform::ConstantPotential;
}
void SpectrumStep::OnThreePhase() { session().State().Rectification = Waveform::ThreePhase12Pulse; }
void SpectrumStep::OnSinglePhase() {
    session().State().Rectification = Waveform::SinglePhaseFullWave;
}

}  // namespace kivora
