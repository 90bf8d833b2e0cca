// The lesson model as the web page drives it, through embind in the same module as the core:
// presses in, the steps of each reaction out as plain JavaScript objects (enum values as their
// names), which web/src/lesson/model.ts describes.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "lesson/LessonModel.h"
#include "wasm/CoreBindings.h"

namespace kivora {
namespace {

using emscripten::val;

val Names(const std::vector<std::string>& names) {
    val out = val::array();
    for (const std::string& name : names) out.call<void>("push", name);
    return out;
}

val MoveObject(const Move& move) {
    val out = val::object();
    out.set("kind", MoveKindName(move.kind));
    out.set("window", move.window ? val(std::string(move.window)) : val::null());
    out.set("prepared", move.prepared ? val(std::string(move.prepared)) : val::null());
    return out;
}

val StepObject(const LessonStep& step) {
    val out = val::object();
    out.set("action", StepActionName(step.action));
    out.set("controls", Names(step.controls));
    out.set("text", step.text);
    if (step.message) out.set("message", MessageObject(*step.message));
    out.set("axes", ChartAxesName(step.axes));
    out.set("quantity", SpectrumQuantityName(step.quantity));
    out.set("plotMax", step.plotMax);
    out.set("flag", step.flag);
    if (step.action == StepAction::Go) out.set("move", MoveObject(step.move));
    return out;
}

val ReactionArray(const Reaction& reaction) {
    val out = val::array();
    for (const LessonStep& step : reaction) out.call<void>("push", StepObject(step));
    return out;
}

// {texts: {Text1: "100", …}, checked: ["Option7"]}; either may be missing.
FormInputs ReadInputs(const val& inputs) {
    FormInputs read;
    if (inputs.isUndefined() || inputs.isNull()) return read;
    const val texts = inputs["texts"];
    if (!texts.isUndefined() && !texts.isNull()) {
        const val keys = val::global("Object").call<val>("keys", texts);
        const int count = keys["length"].as<int>();
        for (int i = 0; i < count; ++i) {
            const std::string name = keys[i].as<std::string>();
            read.texts.emplace_back(name, texts[name].as<std::string>());
        }
    }
    const val checked = inputs["checked"];
    if (!checked.isUndefined() && !checked.isNull()) {
        const int count = checked["length"].as<int>();
        for (int i = 0; i < count; ++i) read.checked.push_back(checked[i].as<std::string>());
    }
    return read;
}

SpectrumQuantity QuantityNamed(const std::string& name) {
    for (const SpectrumQuantity quantity :
         {SpectrumQuantity::PhotonFluence, SpectrumQuantity::EnergyFluence,
          SpectrumQuantity::AirKerma, SpectrumQuantity::WaterDose})
        if (name == SpectrumQuantityName(quantity)) return quantity;
    val::global("RangeError").new_("no quantity " + name).throw_();
    return SpectrumQuantity::PhotonFluence;
}

// One walk through the lesson, with the coefficient table that loadData read.
class Lesson {
  public:
    Lesson() : model_(LoadedCoefficientTable()) {}

    val Load(const std::string& window) { return ReactionArray(model_.Load(window)); }
    val Prepare(const std::string& window) { return ReactionArray(model_.Prepare(window)); }
    val Press(const std::string& window, const std::string& control, const val& inputs) {
        return ReactionArray(model_.Press(window, control, ReadInputs(inputs)));
    }
    // Slot i holds bin i (slot 0 is unused), as the model's arrays do.
    val Bins(const std::string& quantity) const {
        const kivora::Bins& bins = BinsOf(model_.State(), QuantityNamed(quantity));
        return val(emscripten::typed_memory_view(bins.size(), bins.data())).call<val>("slice");
    }
    // What a fill's bars are scaled to as each is drawn.
    double PlotMax() const { return model_.State().PlotMax; }
    val LastConditions() const {
        const auto& computed = model_.LastComputedConditions();
        if (!computed) return val::null();
        val c = val::object();
        c.set("kv", computed->Conditions.TubeVoltage);
        c.set("angle", computed->Conditions.TargetAngle);
        c.set("inherent", computed->Conditions.InherentFiltration);
        c.set("al", computed->Conditions.AddedAluminium);
        c.set("cu", computed->Conditions.AddedCopper);
        c.set("waveform", static_cast<int>(computed->Rectification));
        return c;
    }

  private:
    LessonModel model_;
};

val EntryControl(const std::string& window) {
    const char* control = LessonModel::EntryControl(window);
    return control ? val(std::string(control)) : val::null();
}

val WayThrough(const std::string& window) {
    val out = val::array();
    for (const char* control : LessonModel::WayThrough(window))
        out.call<void>("push", std::string(control));
    return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(kivora_lesson) {
    emscripten::class_<Lesson>("Lesson")
        .constructor<>()
        .function("load", &Lesson::Load)
        .function("prepare", &Lesson::Prepare)
        .function("press", &Lesson::Press)
        .function("bins", &Lesson::Bins)
        .function("plotMax", &Lesson::PlotMax)
        .function("lastConditions", &Lesson::LastConditions);
    emscripten::function("lessonEntryControl", &EntryControl);
    emscripten::function("lessonWayThrough", &WayThrough);
    emscripten::constant("lessonCloseBox", std::string(kCloseBox));
}

}  // namespace kivora
