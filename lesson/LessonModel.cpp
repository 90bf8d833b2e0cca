#include "lesson/LessonModel.h"

#include <algorithm>
#include <array>

#include "core/NumberText.h"
#include "core/QuantityChain.h"
#include "core/SummaryConversion.h"

namespace kivora {
namespace {

using Names = std::vector<const char*>;

// The controls of a window that the route and the lesson's order reach.
struct WindowRow {
    const char* window;
    const char* entry;  // focused on creation and on every arrival going on
    Names wayThrough{};
    const char* next = nullptr;  // the forward button
    const char* note = nullptr;  // the button that opens the window's note
    const char* end = nullptr;   // the button that ends the program
    const char* back = nullptr;  // a note's own button
    Names charts{};
};

const std::vector<WindowRow>& Windows() {
    static const std::vector<WindowRow> windows = {
        {.window = "Form14", .entry = "Command1", .next = "Command1", .end = "Command2"},
        {.window = "Form1", .entry = "Command1", .next = "Command1", .end = "Command2"},
        {.window = "Form9", .entry = "Command1", .next = "Command1"},
        // The conditions are what the student sets first, on a fresh window and on a later pass.
        {.window = "Form2",
         .entry = "Text1",
         .next = "Command4",
         .end = "Command2",
         .charts = {"Picture3"}},
        // The conversion, also on a later pass: it draws ψ(E) of the spectrum computed last.
        {.window = "Form12",
         .entry = "Command2",
         .next = "Command4",
         .end = "Command1",
         .charts = {"Picture2", "Picture1"}},
        {.window = "Form10",
         .entry = "Command1",
         .wayThrough = {"Command1"},
         .next = "Command1",
         .note = "Command2"},
        // The computation: every entry empties the k(E) chart.
        {.window = "Form5",
         .entry = "Command1",
         .next = "Command4",
         .end = "Command7",
         .charts = {"Picture1", "Picture3"}},
        // "OK", which leads on to "計 算": on a later pass X is still that of the Ka before.
        {.window = "Form4",
         .entry = "Command5",
         .wayThrough = {"Command5", "Command2", "Command1"},
         .next = "Command1",
         .note = "Command3",
         .end = "Command4"},
        {.window = "Form11", .entry = "Command1", .next = "Command1"},
        // The computation: on every entry the preparation has disabled integrate and summary.
        {.window = "Form7",
         .entry = "Command1",
         .wayThrough = {"Command1", "Command3", "Command4"},
         .next = "Command4",
         .note = "Command5",
         .end = "Command2",
         .charts = {"Picture1", "Picture3"}},
        {.window = "Form8", .entry = "Command1", .end = "Command7", .charts = {"Picture3"}},
        {.window = "Form3", .entry = "Command1", .back = "Command1"},
        {.window = "Form6", .entry = "Command1", .back = "Command1"},
        {.window = "Form13", .entry = "Command1", .back = "Command1"},
    };
    return windows;
}

const WindowRow* WindowOf(std::string_view window) {
    for (const WindowRow& row : Windows())
        if (window == row.window) return &row;
    return nullptr;
}

bool Is(const char* name, std::string_view control) { return name && control == name; }

// The four steps along the spectrum's chain share one shape: a button computes the quantity and
// draws its outline, revealing the integral's introduction; a second fills the outline bar by
// bar, and once it is full the total is shown and the way on revealed.
struct ChartStep {
    const char* window;
    const char* chart;
    SpectrumQuantity quantity;
    void (*compute)(QuantityState&);  // null: the spectrum, computed from the conditions typed
    const char* computeButton;
    const char* integrateButton;
    const char* totalBox;  // null: the spectrum's total is the one assumed, shown all along
    double QuantityState::*total;
    Names revealedByComputing{};
    Names revealedByIntegrating{};
    // Where preparing the window disables them: enabled as they are revealed, and the focus
    // stays where it is after computing.
    bool gated = false;
    const char* next = nullptr;
};

const std::vector<ChartStep>& ChartSteps() {
    static const std::vector<ChartStep> steps = {
        {.window = "Form2",
         .chart = "Picture3",
         .quantity = SpectrumQuantity::PhotonFluence,
         .compute = nullptr,
         .computeButton = "Command1",
         .integrateButton = "Command5",
         .totalBox = nullptr,
         .total = nullptr,
         // The integral's introduction and its button; then the total assumed, and the way on.
         .revealedByComputing = {"Label11", "Label19", "Label10", "Label31", "Picture1", "Picture2",
                                 "Command5"},
         .revealedByIntegrating = {"Label12", "Label25", "Label32", "Label26", "Label27", "Label28",
                                   "Shape1", "Picture4", "Command4"},
         .next = "Command4"},
        {.window = "Form12",
         .chart = "Picture1",
         .quantity = SpectrumQuantity::EnergyFluence,
         .compute = ComputeEnergyFluence,
         .computeButton = "Command2",
         .integrateButton = "Command6",
         .totalBox = "Text1",
         .total = &QuantityState::TotalEnergyFluence,
         .revealedByComputing = {"Picture1", "Picture5", "Label6", "Label21", "Label23", "Label24",
                                 "Label29", "Picture4", "Command6"},
         .revealedByIntegrating = {"Label4", "Label5", "Label2(1)", "Label10", "Text1", "Command4"},
         .next = "Command4"},
        {.window = "Form5",
         .chart = "Picture3",
         .quantity = SpectrumQuantity::AirKerma,
         .compute = ComputeAirKerma,
         .computeButton = "Command1",
         .integrateButton = "Command3",
         .totalBox = "Text1",
         .total = &QuantityState::TotalAirKerma,
         .revealedByComputing = {"Label4", "Picture3", "Image5", "Label7", "Label8", "Label11",
                                 "Picture5", "Command3"},
         .revealedByIntegrating = {"Command4", "Text1", "Label17", "Label18"},
         .next = "Command4"},
        {.window = "Form7",
         .chart = "Picture3",
         .quantity = SpectrumQuantity::WaterDose,
         .compute = ComputeWaterDose,
         .computeButton = "Command1",
         .integrateButton = "Command3",
         .totalBox = "Text1",
         .total = &QuantityState::TotalWaterDose,
         .revealedByComputing = {"Image5", "Label4", "Picture3", "Label23", "Label22", "Label7",
                                 "Label6", "Label8", "Label9", "Label11", "Label12", "Picture4",
                                 "Command3"},
         .revealedByIntegrating = {"Label17", "Label13", "Text1", "Label18", "Label20", "Command4"},
         .gated = true,
         .next = "Command4"},
    };
    return steps;
}

const ChartStep* ChartStepOf(std::string_view window) {
    for (const ChartStep& step : ChartSteps())
        if (window == step.window) return &step;
    return nullptr;
}

// The exposure step's worked example, revealed by "OK", and what its calculation reveals.
const Names kWorkedExample = {"Label37", "Label24", "Text1",   "Label41", "Label25",
                              "Label26", "Label42", "Label31", "Label27", "Label28",
                              "Label29", "Label30", "Label32", "Label33", "Label34",
                              "Label35", "Label36", "Label43", "Command2"};
const Names kRevealedByExposure = {"Text2", "Label39", "Label40", "Command1"};

// The summary's chart options and the quantities they draw; its five totals and the boxes that
// convert them, in the order of the quantities (Φ, Ψ, Ka, X, D_water).
struct ChartOption {
    const char* name;
    SpectrumQuantity quantity;
};
constexpr ChartOption kChartOptions[] = {{"Option1", SpectrumQuantity::PhotonFluence},
                                         {"Option2", SpectrumQuantity::EnergyFluence},
                                         {"Option3", SpectrumQuantity::AirKerma},
                                         {"Option4", SpectrumQuantity::WaterDose}};
constexpr std::array<const char*, SummaryQuantityCount> kTotalLabels = {
    "Label20", "Label21", "Label22", "Label23", "Label24"};
constexpr std::array<const char*, SummaryQuantityCount> kInputBoxes = {"Text6", "Text7", "Text8",
                                                                       "Text9", "Text10"};

// The spectrum window's boxes, and the waveform of each option.
struct ConditionBox {
    const char* name;
    double SpectrumConditions::*field;
    const char* initial;
};
constexpr ConditionBox kConditionBoxes[] = {
    {"Text1", &SpectrumConditions::TubeVoltage, "100"},
    {"Text2", &SpectrumConditions::InherentFiltration, "2.5"},
    {"Text3", &SpectrumConditions::AddedAluminium, "0"},
    {"Text4", &SpectrumConditions::AddedCopper, "0"},
    {"Text5", &SpectrumConditions::TargetAngle, "12"},
};
struct WaveformOption {
    const char* name;
    Waveform waveform;
};
constexpr WaveformOption kWaveformOptions[] = {{"Option7", Waveform::ConstantPotential},
                                               {"Option8", Waveform::ThreePhase12Pulse},
                                               {"Option9", Waveform::SinglePhaseFullWave}};

LessonStep On(StepAction action, const Names& controls) {
    LessonStep step{.action = action};
    step.controls.assign(controls.begin(), controls.end());
    return step;
}
LessonStep On(StepAction action, const char* control) { return On(action, Names{control}); }
LessonStep Text(const char* control, std::string text) {
    LessonStep step = On(StepAction::SetText, control);
    step.text = std::move(text);
    return step;
}
LessonStep Warning(Message message) {
    return {.action = StepAction::Warn, .message = std::move(message)};
}
LessonStep Axes(const char* chart, ChartAxes axes) {
    LessonStep step = On(StepAction::DrawAxes, chart);
    step.axes = axes;
    return step;
}
LessonStep Outline(const char* chart, SpectrumQuantity quantity, double plotMax) {
    LessonStep step = On(StepAction::DrawOutline, chart);
    step.quantity = quantity;
    step.plotMax = plotMax;
    return step;
}
LessonStep Go(Move move) { return {.action = StepAction::Go, .move = move}; }

std::string TextOf(const FormInputs& inputs, std::string_view name) {
    for (const auto& [box, text] : inputs.texts)
        if (box == name) return text;
    return {};
}

bool Checked(const FormInputs& inputs, std::string_view name) {
    return std::find(inputs.checked.begin(), inputs.checked.end(), name) != inputs.checked.end();
}

void Append(Reaction& reaction, Reaction more) {
    reaction.insert(reaction.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
}

// What computing a chart step shows: the outline over whatever the chart holds, the integral's
// introduction, and the focus on integrating (unless the button was gated).
void ShowComputed(Reaction& reaction, const ChartStep& step, const QuantityState& state) {
    reaction.push_back(Outline(step.chart, step.quantity, state.PlotMax));
    reaction.push_back(On(StepAction::Reveal, step.revealedByComputing));
    if (step.gated)
        reaction.push_back(On(StepAction::Enable, step.integrateButton));
    else
        reaction.push_back(On(StepAction::Focus, step.integrateButton));
}

// Integrating computes nothing: it fills the outline that computing drew and shows the total
// that computing stored.
Reaction Integrate(const ChartStep& step, const QuantityState& state) {
    LessonStep fill = On(StepAction::Fill, step.chart);
    fill.quantity = step.quantity;
    Reaction reaction{fill};
    if (step.totalBox) reaction.push_back(Text(step.totalBox, FormatScientific(state.*step.total)));
    reaction.push_back(On(StepAction::Reveal, step.revealedByIntegrating));
    if (step.gated) reaction.push_back(On(StepAction::Enable, step.next));
    reaction.push_back(On(StepAction::Focus, step.next));
    return reaction;
}

}  // namespace

LessonModel::LessonModel(std::shared_ptr<const CoefficientTable> coefficients) {
    state_.Coefficients = std::move(coefficients);
}

Reaction LessonModel::Load(std::string_view window) {
    Reaction reaction;
    if (window == "Form2") {
        reaction.push_back(Axes("Picture3", ChartAxes::PhotonFluence));
        for (const ConditionBox& box : kConditionBoxes)
            reaction.push_back(Text(box.name, box.initial));
        reaction.push_back(On(StepAction::Check, "Option7"));
        state_.Rectification = Waveform::ConstantPotential;
    } else if (window == "Form12") {
        // Both charts afresh; φ(E) with the PlotMax that another step left (the spectrum's, on
        // the way from the spectrum step).
        reaction.push_back(On(StepAction::ClearChart, "Picture1"));
        reaction.push_back(Axes("Picture1", ChartAxes::EnergyFluence));
        reaction.push_back(On(StepAction::ClearChart, "Picture2"));
        reaction.push_back(Axes("Picture2", ChartAxes::PhotonFluence));
        reaction.push_back(Outline("Picture2", SpectrumQuantity::PhotonFluence, state_.PlotMax));
        reaction.push_back(On(StepAction::ClearText, "Text1"));
    } else if (window == "Form7") {
        reaction.push_back(On(StepAction::ClearText, "Text1"));
    } else if (window == "Form4") {
        reaction.push_back(On(StepAction::Conceal, kWorkedExample));
        reaction.push_back(On(StepAction::Conceal, kRevealedByExposure));
    } else if (window == "Form8") {
        summaryShown_.reset();
    }
    if (const ChartStep* step = ChartStepOf(window)) {
        reaction.push_back(On(StepAction::Conceal, step->revealedByComputing));
        reaction.push_back(On(StepAction::Conceal, step->revealedByIntegrating));
    }
    return reaction;
}

Reaction LessonModel::Prepare(std::string_view window) {
    Reaction reaction;
    if (window == "Form5") {
        // ψ(E) with the PlotMax that another step left: on the way from the energy fluence step,
        // the largest ψ(E) bin.
        reaction.push_back(On(StepAction::ClearChart, "Picture1"));
        reaction.push_back(Axes("Picture1", ChartAxes::EnergyFluence));
        reaction.push_back(Outline("Picture1", SpectrumQuantity::EnergyFluence, state_.PlotMax));
        reaction.push_back(On(StepAction::ClearChart, "Picture3"));
        reaction.push_back(Axes("Picture3", ChartAxes::AirKerma));
        reaction.push_back(On(StepAction::ClearText, "Text1"));
    } else if (window == "Form4") {
        const std::string airKerma = FormatScientific(state_.TotalAirKerma);
        for (const char* control : {"Text1", "Label42", "Label43"})
            reaction.push_back(Text(control, airKerma));
    } else if (window == "Form7") {
        // k(E) with the PlotMax that another step left: on the way from the air kerma step, the
        // largest k(E) bin.
        reaction.push_back(On(StepAction::ClearChart, "Picture1"));
        reaction.push_back(Axes("Picture1", ChartAxes::AirDose));
        reaction.push_back(Outline("Picture1", SpectrumQuantity::AirKerma, state_.PlotMax));
        reaction.push_back(On(StepAction::ClearChart, "Picture3"));
        reaction.push_back(Axes("Picture3", ChartAxes::WaterDose));
        reaction.push_back(On(StepAction::Enable, Names{"Command1", "Command2"}));
        reaction.push_back(On(StepAction::Disable, Names{"Command3", "Command4"}));
        reaction.push_back(On(StepAction::ClearText, "Text1"));
    } else if (window == "Form8") {
        reaction.push_back(On(StepAction::Check, kChartOptions[0].name));
        Append(reaction, DrawSummaryChart({.checked = {kChartOptions[0].name}}));
        const auto totals = StoredTotals(state_);
        for (int column = 0; column < SummaryQuantityCount; ++column) {
            reaction.push_back(Text(kTotalLabels[column], FormatScientific(totals[column])));
            reaction.push_back(On(StepAction::ClearText, kInputBoxes[column]));
        }
    }
    return reaction;
}

Reaction LessonModel::Press(std::string_view window, std::string_view control,
                            const FormInputs& inputs) {
    const WindowRow* row = WindowOf(window);
    const RouteRow* route = RouteOf(window);
    if (!row || !route) return {};

    if (control == kCloseBox) {
        // What the window would do once a fill is complete must not run on a window on its way
        // out.
        Reaction reaction;
        for (const char* chart : row->charts) reaction.push_back(On(StepAction::StopFill, chart));
        if (window == "Form8") summaryShown_.reset();
        if (route->closeBox.kind != MoveKind::None) reaction.push_back(Go(route->closeBox));
        return reaction;
    }
    if (Is(row->next, control)) return {Go(route->next)};
    if (Is(row->note, control)) return {Go(route->note)};
    if (Is(row->end, control)) return {Go({MoveKind::EndProgram})};
    if (Is(row->back, control)) return {Go({MoveKind::HideNote})};

    if (const ChartStep* step = ChartStepOf(window)) {
        if (Is(step->integrateButton, control)) return Integrate(*step, state_);
        if (Is(step->computeButton, control)) {
            if (!step->compute) return CalculateSpectrum(inputs);
            step->compute(state_);
            Reaction reaction;
            ShowComputed(reaction, *step, state_);
            return reaction;
        }
    }
    if (window == "Form2") {
        for (const WaveformOption& option : kWaveformOptions)
            if (control == option.name) {
                state_.Rectification = option.waveform;
                return {};
            }
        if (control == "Command3") {
            // Redo: the boxes and the chart as loaded; the computed arrays stay as they are, and a
            // fill under way stops with the chart it drew on.
            Reaction reaction{On(StepAction::StopFill, "Picture3"),
                              On(StepAction::ClearChart, "Picture3")};
            Append(reaction, Load(window));
            reaction.push_back(Axes("Picture3", ChartAxes::PhotonFluence));
            reaction.push_back({.action = StepAction::FocusEntry});
            return reaction;
        }
    } else if (window == "Form4") {
        if (control == "Command5")
            return {On(StepAction::Reveal, kWorkedExample), On(StepAction::Focus, "Command2")};
        if (control == "Command2") {
            // X from the stored Ka; the texts that show Ka are never read.
            ComputeExposure(state_);
            return {Text("Text2", FormatScientific(state_.Exposure)),
                    On(StepAction::Reveal, kRevealedByExposure), On(StepAction::Focus, "Command1")};
        }
    } else if (window == "Form8") {
        if (control == "Command1") return DrawSummaryChart(inputs);
        for (int column = 0; column < SummaryQuantityCount; ++column)
            if (control == kInputBoxes[column]) return ConvertSummary(column, inputs);
    }
    return {};
}

Reaction LessonModel::CalculateSpectrum(const FormInputs& inputs) {
    SpectrumConditions typed;
    for (const ConditionBox& box : kConditionBoxes)
        typed.*box.field = ParseNumber(TextOf(inputs, box.name));
    const ValidatedConditions validated = ValidateConditions(typed);
    Reaction reaction;
    // Each corrected box is rewritten once its warning has been dismissed.
    for (const ConditionCorrection& correction : validated.Corrections) {
        reaction.push_back(Warning(correction.Warning));
        reaction.push_back(Text(correction.Field == ConditionField::TubeVoltage ? "Text1" : "Text2",
                                correction.Replacement));
    }
    if (validated.Rejection) {
        reaction.push_back(Warning(*validated.Rejection));
        return reaction;
    }
    if (const auto failure = ComputeSpectrum(state_, validated.Conditions)) {
        reaction.push_back(Warning(*failure));
        return reaction;
    }
    computedConditions_ = {.Conditions = validated.Conditions,
                           .Rectification = state_.Rectification};
    ++spectraComputed_;
    // Over whatever the chart holds: spectra accumulate until redo clears them.
    ShowComputed(reaction, *ChartStepOf("Form2"), state_);
    return reaction;
}

// Draws the quantity of the option chosen; choosing an option alone draws nothing. The beam
// quality is offered only beside the photon fluence, the spectrum it describes.
Reaction LessonModel::DrawSummaryChart(const FormInputs& inputs) {
    Reaction reaction;
    for (const ChartOption& option : kChartOptions)
        if (Checked(inputs, option.name)) {
            state_.PlotMax = LargestBin(BinsOf(state_, option.quantity));
            LessonStep draw = On(StepAction::DrawSummary, "Picture3");
            draw.quantity = option.quantity;
            draw.plotMax = state_.PlotMax;
            reaction.push_back(std::move(draw));
            summaryShown_ = option.quantity;
        }
    LessonStep offer = On(StepAction::OfferBeamQuality, "Picture3");
    offer.flag = summaryShown_ == SpectrumQuantity::PhotonFluence;
    reaction.push_back(std::move(offer));
    return reaction;
}

Reaction LessonModel::ConvertSummary(int column, const FormInputs& inputs) {
    const SummaryTexts texts = ScaleTotals(state_, column + 1, TextOf(inputs, kInputBoxes[column]));
    Reaction reaction;
    for (int other = 0; other < SummaryQuantityCount; ++other)
        reaction.push_back(Text(kInputBoxes[other], texts[other]));
    return reaction;
}

const char* LessonModel::EntryControl(std::string_view window) {
    const WindowRow* row = WindowOf(window);
    return row ? row->entry : nullptr;
}

std::vector<const char*> LessonModel::WayThrough(std::string_view window) {
    const WindowRow* row = WindowOf(window);
    return row ? row->wayThrough : Names{};
}

const char* StepActionName(StepAction action) {
    constexpr const char* kNames[] = {
        "Warn",        "SetText", "ClearText", "Reveal",      "Conceal",          "Enable",
        "Disable",     "Check",   "Focus",     "FocusEntry",  "ClearChart",       "DrawAxes",
        "DrawOutline", "Fill",    "StopFill",  "DrawSummary", "OfferBeamQuality", "Go"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(StepAction::Go) + 1);
    return kNames[static_cast<int>(action)];
}

const char* ChartAxesName(ChartAxes axes) {
    constexpr const char* kNames[] = {"PhotonFluence", "EnergyFluence", "AirKerma", "AirDose",
                                      "WaterDose"};
    return kNames[static_cast<int>(axes)];
}

const char* SpectrumQuantityName(SpectrumQuantity quantity) {
    constexpr const char* kNames[] = {"PhotonFluence", "EnergyFluence", "AirKerma", "WaterDose"};
    return kNames[static_cast<int>(quantity)];
}

}  // namespace kivora
