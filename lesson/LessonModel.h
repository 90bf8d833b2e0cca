#pragma once
// The lesson's behaviour, written once for every face: what each press on each window does —
// what is computed, which controls are revealed, concealed, enabled or disabled, which texts are
// written, which chart is cleared, drawn or filled, where the focus goes and which window comes
// next. A face (the desktop's windows, the web page) draws and animates; the model decides.
//
// Windows are named as the lesson describes them ("Form2"), controls by the names of their
// windows' control tables ("Command1", "Text1", "Label1(3)"). The close box of a window is the
// control kCloseBox.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Message.h"
#include "core/QuantityState.h"
#include "core/Spectrum.h"
#include "core/SpectrumQuantity.h"
#include "lesson/LessonRoute.h"

namespace kivora {

inline constexpr std::string_view kCloseBox = "close";

// The axes a step chart is drawn with (each face knows how to draw each).
enum class ChartAxes {
    PhotonFluence,  // φ(E)
    EnergyFluence,  // ψ(E)
    AirKerma,       // "Relative Air Kerma k(E)"
    AirDose,        // "Relative Air Dose dair(E)"
    WaterDose,      // "Relative Water Dose d water (E)", which leaves the chart's font at 16 pt
};

enum class StepAction {
    Warn,         // `message` in a modal box; the steps after it wait until it is dismissed
    SetText,      // `controls[0]` shows `text` (a label without a size of its own fits it)
    ClearText,    // every control in `controls` is emptied
    Reveal,       // every control in `controls` shows
    Conceal,      // every control in `controls` hides
    Enable,       // every control in `controls` is enabled
    Disable,      // every control in `controls` is disabled
    Check,        // the option button `controls[0]` becomes the chosen one (pressing nothing)
    Focus,        // `controls[0]` takes the focus
    FocusEntry,   // the window's entry control takes the focus
    ClearChart,   // the chart `controls[0]` is emptied; a fill under way on it goes on
    DrawAxes,     // the chart `controls[0]` gets the axes `axes`
    DrawOutline,  // the stepped outline of `quantity` on the chart, scaled to `plotMax`
    Fill,  // the chart's bars of `quantity` fill one by one at the lesson's pace, each scaled to
           // the state's PlotMax as it is drawn; the steps after it run once the last bar is
           // drawn (never, if the fill is stopped, or if the chart was already filling)
    StopFill,          // a fill under way on the chart `controls[0]` stops, its steps never run
    DrawSummary,       // the summary's chart of `quantity`, scaled to `plotMax` (its largest bin)
    OfferBeamQuality,  // the chart menu's beam quality item shown (`flag`) or hidden
    Go,                // `move`
};

struct LessonStep {
    StepAction action;
    std::vector<std::string> controls{};
    std::string text{};
    std::optional<Message> message{};
    ChartAxes axes = ChartAxes::PhotonFluence;
    SpectrumQuantity quantity = SpectrumQuantity::PhotonFluence;
    double plotMax = 0;
    bool flag = false;
    Move move{};
};

// What a face does in answer, in order.
using Reaction = std::vector<LessonStep>;

// What the student has typed and chosen on the window pressed: every text box's text by its
// name, and the option buttons chosen.
struct FormInputs {
    std::vector<std::pair<std::string, std::string>> texts{};
    std::vector<std::string> checked{};
};

// The conditions of a spectrum computed on the spectrum window (corrections made) and its waveform.
struct ComputedConditions {
    SpectrumConditions Conditions;
    Waveform Rectification = Waveform::ConstantPotential;
};

class LessonModel {
  public:
    // Without a coefficient table the spectrum is refused (NoCoefficients) until State() gets one.
    LessonModel() = default;
    explicit LessonModel(std::shared_ptr<const CoefficientTable> coefficients);

    // When a face creates the window (first time, or after its close box discarded it).
    Reaction Load(std::string_view window);
    // What a move prepares on a window before it is shown (PrepareAndGoOn's `prepared`).
    Reaction Prepare(std::string_view window);
    // A button, an option button, Enter in a box that converts (the summary's), or kCloseBox.
    // The close box's reaction ends with its route move; the face then discards the window.
    Reaction Press(std::string_view window, std::string_view control, const FormInputs& inputs);

    // Where the focus goes on creation and on every arrival going on; null for a window the
    // lesson does not know.
    static const char* EntryControl(std::string_view window);
    // The buttons a student presses on the window, in the order of its work (the focus goes to
    // the furthest one shown and enabled after a note closes); empty where the entry control is
    // all there is.
    static std::vector<const char*> WayThrough(std::string_view window);

    const QuantityState& State() const { return state_; }
    QuantityState& State() { return state_; }  // the desktop's charts read and scale it
    const std::optional<ComputedConditions>& LastComputedConditions() const {
        return computedConditions_;
    }
    // Counts the spectra computed: a face that follows them compares it across a press.
    std::uint64_t SpectraComputed() const { return spectraComputed_; }

  private:
    Reaction CalculateSpectrum(const FormInputs& inputs);
    Reaction DrawSummaryChart(const FormInputs& inputs);
    Reaction ConvertSummary(int column, const FormInputs& inputs);

    QuantityState state_;
    std::optional<ComputedConditions> computedConditions_;
    std::uint64_t spectraComputed_ = 0;
    // What the summary's chart shows: nothing until it is first drawn.
    std::optional<SpectrumQuantity> summaryShown_;
};

// The stable names of the enums ("Reveal", "AirKerma", "WaterDose"), as the web page reads them.
const char* StepActionName(StepAction action);
const char* ChartAxesName(ChartAxes axes);
const char* SpectrumQuantityName(SpectrumQuantity quantity);

}  // namespace kivora
