// The core as the web pages see it: JavaScript values in, plain JavaScript objects out, through
// embind. Each function builds the object that web/src/core/api.ts describes, so that the
// TypeScript side only checks its arguments and passes the objects on.

#include "wasm/CoreBindings.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AttenuationCurve.h"
#include "core/BeamSnapshot.h"
#include "core/Coefficients.h"
#include "core/EntranceSurface.h"
#include "core/HvlMatch.h"
#include "core/MeasuredBeam.h"
#include "core/MessageCatalogue.h"
#include "core/NumberText.h"
#include "core/ReferenceLevels.h"
#include "core/ReferenceQualities.h"
#include "core/Spectrum.h"
#include "core/TubeOutput.h"

namespace kivora {
namespace {

using emscripten::val;

// The tube CalibrateTube set from the last reading a page named, or nothing when it refused it.
struct CalibratedReading {
    TubeReading reading;
    std::optional<TubeCalibration> tube;
};

// Read once by LoadData; every later call computes with them.
struct Loaded {
    std::shared_ptr<const CoefficientTable> table;
    std::vector<ReferenceQuality> qualities;
    std::optional<TubeCalibration> typical;
    // A page names its tube with every beam it draws; calibrating computes a beam, so the last
    // one is kept (with the table it was computed from).
    std::optional<CalibratedReading> calibrated;
};
Loaded& Data() {
    static Loaded data;
    return data;
}

}  // namespace

std::shared_ptr<const CoefficientTable> LoadedCoefficientTable() { return Data().table; }

val MessageObject(const Message& message, const char* field) {
    val out = val::object();
    out.set("code", MessageCodeName(message.Code));
    val numbers = val::array();
    for (const double number : message.Numbers) numbers.call<void>("push", number);
    out.set("values", numbers);
    val texts = val::array();
    for (const std::string& text : message.Texts) texts.call<void>("push", text);
    out.set("texts", texts);
    out.set("ja", WordMessage(message, Language::Japanese));
    out.set("en", WordMessage(message, Language::English));
    if (field) out.set("field", field);
    return out;
}

namespace {

val OptionalMessage(const std::optional<Message>& message) {
    return message ? MessageObject(*message) : val::null();
}

// The condition a correction changed.
const char* CorrectedField(const Message& correction) {
    return correction.Code == MessageCode::MinInherent ? "inherent" : "kv";
}

// The condition a refusal is about, when it is one.
const char* RefusedField(const Message& refusal, const SpectrumConditions& c) {
    switch (refusal.Code) {
        case MessageCode::TargetAngle:
        case MessageCode::SelfAbsorbed:
            return "angle";
        case MessageCode::NegativeFilter:
            return c.AddedAluminium < 0 ? "al" : "cu";
        default:
            return nullptr;
    }
}

val OptionalNumber(const std::optional<double>& value) { return value ? val(*value) : val::null(); }

// A Float64Array of its own (not a view of the module's memory, which may move).
val Copy(const double* first, std::size_t count) {
    return val(emscripten::typed_memory_view(count, first)).call<val>("slice");
}

val BinArray(const Bins& bins) { return Copy(bins.data() + 1, BinCount); }

val EmptyArray() { return val::global("Float64Array").new_(0); }

const Bins& BinEnergies() {
    static const Bins energies = [] {
        Bins e{};
        for (int i = 1; i <= BinCount; ++i) e[i] = BinEnergy(i);
        return e;
    }();
    return energies;
}

BeamConditions ReadConditions(const val& c) {
    return {{c["kv"].as<double>(), c["angle"].as<double>(), c["inherent"].as<double>(),
             c["al"].as<double>(), c["cu"].as<double>()},
            static_cast<Waveform>(c["waveform"].as<int>())};
}

val ConditionsObject(const BeamConditions& b) {
    val c = val::object();
    c.set("kv", b.Conditions.TubeVoltage);
    c.set("angle", b.Conditions.TargetAngle);
    c.set("inherent", b.Conditions.InherentFiltration);
    c.set("al", b.Conditions.AddedAluminium);
    c.set("cu", b.Conditions.AddedCopper);
    c.set("waveform", static_cast<int>(b.Rectification));
    return c;
}

// A reading as the pages pass it: {conditions, output (µGy/mAs), distance (cm)}.
TubeReading ReadTubeReading(const val& r) {
    return {ReadConditions(r["conditions"]), r["output"].as<double>(), r["distance"].as<double>()};
}

val TubeReadingObject(const TubeReading& reading) {
    val r = val::object();
    r.set("conditions", ConditionsObject(reading.Beam));
    r.set("output", reading.Output);
    r.set("distance", reading.Distance);
    return r;
}

bool SameReading(const TubeReading& a, const TubeReading& b) {
    const SpectrumConditions& x = a.Beam.Conditions;
    const SpectrumConditions& y = b.Beam.Conditions;
    return x.TubeVoltage == y.TubeVoltage && x.TargetAngle == y.TargetAngle &&
           x.InherentFiltration == y.InherentFiltration && x.AddedAluminium == y.AddedAluminium &&
           x.AddedCopper == y.AddedCopper && a.Beam.Rectification == b.Beam.Rectification &&
           a.Output == b.Output && a.Distance == b.Distance;
}

// The tube a page names: the typical one for null, else the one CalibrateTube sets from the
// reading, as the desktop explorer calibrates from a fit. Nothing when the reading cannot
// calibrate a tube.
const std::optional<TubeCalibration>& NamedTube(const val& reading) {
    if (reading.isNull() || reading.isUndefined()) return Data().typical;
    const TubeReading read = ReadTubeReading(reading);
    std::optional<CalibratedReading>& last = Data().calibrated;
    if (!last || !SameReading(last->reading, read))
        last = CalibratedReading{read, CalibrateTube(Data().table, read)};
    return last->tube;
}

// The tube the figures are given for: the one named, or the typical one in place of a reading it
// cannot calibrate from; null without a typical tube.
const TubeCalibration* TubeInUse(const val& reading) {
    const std::optional<TubeCalibration>& named = NamedTube(reading);
    if (named) return &*named;
    return Data().typical ? &*Data().typical : nullptr;
}

val BeamObject(const BeamSnapshot& beam) {
    val out = val::object();
    out.set("computed", ConditionsObject(beam.Computed));
    val corrections = val::array();
    for (const Message& c : beam.Corrections)
        corrections.call<void>("push", MessageObject(c, CorrectedField(c)));
    out.set("corrections", corrections);
    if (beam.Rejection) {
        out.set("refusal", MessageObject(*beam.Rejection,
                                         RefusedField(*beam.Rejection, beam.Computed.Conditions)));
        for (const char* name : {"energy", "fluence", "energyFluence", "airKerma", "waterDose"})
            out.set(name, EmptyArray());
        out.set("figures", val::null());
        out.set("totals", val::null());
        out.set("airKermaPerMas", 0.0);
        return out;
    }
    out.set("refusal", val::null());
    out.set("energy", BinArray(BinEnergies()));
    out.set("fluence", BinArray(beam.State.Fluence));
    out.set("energyFluence", BinArray(beam.State.EnergyFluence));
    out.set("airKerma", BinArray(beam.State.AirKerma));
    out.set("waterDose", BinArray(beam.State.WaterDose));
    val figures = val::object();
    figures.set("MeanEnergy", beam.Quality.MeanEnergy);
    figures.set("HVL1", beam.Quality.HVL1);
    figures.set("HVL2", beam.Quality.HVL2);
    figures.set("HomogeneityCoefficient", beam.Quality.Homogeneity);
    figures.set("EffectiveEnergy", beam.Quality.EffectiveEnergy);
    out.set("figures", figures);
    val totals = val::object();
    const char* names[] = {"TotalFluence", "TotalEnergyFluence", "TotalAirKerma", "Exposure",
                           "TotalWaterDose"};
    for (int k = 0; k < SummaryQuantityCount; ++k) totals.set(names[k], beam.Totals[k]);
    out.set("totals", totals);
    out.set("airKermaPerMas", beam.AirKermaPerMas);
    return out;
}

val QualityObject(const ReferenceQuality& q) {
    val row = val::object();
    row.set("name", q.Name());
    row.set("kv", q.TubeVoltage);
    row.set("hvl1", q.HVL1);
    row.set("homogeneity", q.Homogeneity);
    return row;
}

// --- what the module exports ---

// Reads the coefficient table and the standard qualities from the module's file system; on
// success nothing (null), else the reader's message. A failed load leaves nothing loaded.
val LoadData(const std::string& coefficientFile, const std::string& qualitiesFile) {
    Data() = {};
    CoefficientLoad table = LoadCoefficients(coefficientFile);
    if (table.Error) return MessageObject(*table.Error);
    ReferenceQualitiesLoad qualities = LoadReferenceQualities(qualitiesFile);
    if (qualities.Error) return MessageObject(*qualities.Error);
    std::optional<TubeCalibration> typical = TypicalTube(table.Table);
    Data() = {std::move(table.Table), std::move(qualities.Qualities), std::move(typical),
              std::nullopt};
    return val::null();
}

val ComputeBeam(const val& conditions) {
    return BeamObject(SnapshotBeam(Data().table, ReadConditions(conditions)));
}

double RelativeOutputOf(double airKermaPerMas, double referenceAirKermaPerMas) {
    BeamSnapshot beam, reference;
    beam.AirKermaPerMas = airKermaPerMas;
    reference.AirKermaPerMas = referenceAirKermaPerMas;
    return RelativeOutput(beam, reference);
}

val WaveformCurveOf(int waveform, int samples) {
    const std::vector<double> curve = WaveformCurve(static_cast<Waveform>(waveform), samples);
    return Copy(curve.data(), curve.size());
}

val Qualities() {
    val rows = val::array();
    for (const ReferenceQuality& q : Data().qualities) rows.call<void>("push", QualityObject(q));
    return rows;
}

// `number`: n of RQRn, 2..10.
val MatchQuality(int number, const val& tube) {
    const ReferenceQuality* quality = nullptr;
    for (const ReferenceQuality& q : Data().qualities)
        if (q.Number == number) quality = &q;
    if (!quality) return val::null();
    const HvlMatch match =
        MatchReferenceQuality(Data().table, ReadConditions(tube).Conditions, *quality);
    val out = val::object();
    out.set("quality", QualityObject(*quality));
    out.set("aluminium", match.Reach == HvlReach::Matched ? val(match.Aluminium) : val::null());
    out.set("beam", BeamObject(match.Beam));
    out.set("message", OptionalMessage(MatchWarning(match)));
    return out;
}

val FitMeasurementOf(const val& tube, const val& measured) {
    MeasurementTexts texts;
    texts.HVL1 = measured["hvl1"].as<std::string>();
    texts.HVL2 = measured["hvl2"].as<std::string>();
    texts.AirKerma = measured["airKerma"].as<std::string>();
    texts.Unit = measured["unit"].as<std::string>() == "uGyPerMas" ? KermaUnit::MicroGrayPerMas
                                                                   : KermaUnit::Gray;
    texts.Mas = measured["mas"].as<std::string>();
    texts.Distance = measured["distance"].as<std::string>();
    const MeasurementFit fit = FitMeasurement(Data().table, ReadConditions(tube), texts);

    val out = val::object();
    out.set("rejection", OptionalMessage(fit.Rejection));
    const bool fitted = !fit.Rejection;
    out.set("aluminium", fitted ? val(fit.Match.Aluminium) : val::null());
    out.set("beam", fitted ? BeamObject(fit.Match.Beam) : val::null());
    out.set("measuredHVL1", fitted ? val(fit.MeasuredHVL1) : val::null());
    out.set("measuredHVL2", OptionalNumber(fit.MeasuredHVL2));
    out.set("measuredHomogeneity", OptionalNumber(fit.MeasuredHomogeneity));
    out.set("hvl2Difference", OptionalNumber(fit.HVL2Difference));
    out.set("homogeneityDifference", OptionalNumber(fit.HomogeneityDifference));
    out.set("airKerma", OptionalNumber(fit.AirKerma));
    out.set("reading", fit.Reading ? TubeReadingObject(*fit.Reading) : val::null());
    if (fit.Totals) {
        val totals = val::array();
        for (const std::string& text : *fit.Totals) totals.call<void>("push", text);
        out.set("totals", totals);
    } else {
        out.set("totals", val::null());
    }
    return out;
}

// The typical tube: its constant, and the survey's output at the beam it is fitted at, as the
// pages label it; null without a coefficient table.
val TypicalTubeOf() {
    if (!Data().typical) return val::null();
    val out = val::object();
    out.set("constant", Data().typical->Constant);
    out.set("kv", TypicalTubeVoltage);
    out.set("output", SurveyOutput(TypicalTubeVoltage));
    return out;
}

// The tube a page names (null: the typical tube; else a reading) as the figures use it: its
// constant, the reading it was calibrated from (null for the typical tube), and whether a reading
// was named that no tube can be calibrated from, when the typical tube stands in. Null without a
// typical tube.
val TubeOf(const val& reading) {
    const TubeCalibration* tube = TubeInUse(reading);
    if (!tube) return val::null();
    val out = val::object();
    out.set("constant", tube->Constant);
    out.set("reading", tube->Reading ? TubeReadingObject(*tube->Reading) : val::null());
    out.set("refused", !NamedTube(reading).has_value());
    return out;
}

// The named tube's air kerma per mAs at 1 m (µGy/mAs) of a beam with this output in the model's
// units; 0 without a typical tube.
double OutputOf(double airKermaPerMas, const val& reading) {
    const TubeCalibration* tube = TubeInUse(reading);
    if (!tube) return 0;
    BeamSnapshot beam;
    beam.AirKermaPerMas = airKermaPerMas;
    return OutputAtOneMetre(*tube, beam);
}

// Doses in mGy are converted as the calculator converts them, so that the two agree to the bit.
constexpr double MilliGray = 1e3;

// Where the entrance surface air kerma lies against the reference level of `exam`, as
// kivora-calc's --exam gives it in "entrance": the level that applies at the beam's tube voltage
// (mGy), the ratio and whether above it, with the examination's names and the voltages the level
// is set for; or why there is none, and then the figures are null. The names are given whenever
// the examination is one of the table's.
val ReferenceObject(const std::string& exam, const BeamSnapshot& beam,
                    const EntranceDose& entrance) {
    const ReferenceJudgement judgement = JudgeAgainstReferenceLevel(
        exam, beam.Computed.Conditions.TubeVoltage, entrance.EntranceSurfaceAirKerma);
    const ReferenceLevel* named = nullptr;
    for (const ReferenceLevel* first : ReferenceExams())
        if (first->Exam == exam) {
            named = first;
            break;
        }
    const ReferenceLevel* level = judgement.Level;
    val out = val::object();
    out.set("exam", exam);
    out.set("level_mGy", level ? val(level->Level * MilliGray) : val::null());
    out.set("ratio", level ? val(judgement.Ratio) : val::null());
    out.set("above", level ? val(judgement.Above) : val::null());
    out.set("japanese", named ? val(std::string(named->Japanese)) : val::null());
    out.set("english", named ? val(std::string(named->English)) : val::null());
    out.set("lowestVoltage", level ? val(level->LowestVoltage) : val::null());
    out.set("voltageBelow",
            level && std::isfinite(level->VoltageBelow) ? val(level->VoltageBelow) : val::null());
    out.set("refusal", OptionalMessage(judgement.Refusal));
    return out;
}

// What the named tube (null: the typical one; else a reading) gives the beam of these conditions
// for one exposure, as kivora-calc's JSON "output" and "entrance" name it, with the tube's source
// as its "TubeSource" does ("reading", or "typical" also for a reading refused): the air kerma,
// exposure and dose to water at `distance` cm from the focus (null when DoseAt gives none), and the
// entrance surface air kerma at the focus–skin distance for a square field of side `field` cm, or
// why there is none; with an examination `exam` (a short name; absent or empty for none) and an
// entrance dose, where that dose lies against the examination's reference level. Null without a
// typical tube.
val DoseOf(const val& conditions, const val& setting, const val& reading) {
    const TubeCalibration* named = TubeInUse(reading);
    if (!named) return val::null();
    const TubeCalibration& tube = *named;
    const BeamSnapshot beam = SnapshotBeam(Data().table, ReadConditions(conditions));
    const double mas = setting["mas"].as<double>();
    val out = val::object();
    out.set("tubeSource", tube.Reading ? "reading" : "typical");
    if (const std::optional<BeamDose> at =
            DoseAt(tube, beam, mas, setting["distance"].as<double>())) {
        val output = val::object();
        output.set("AirKerma_Gy", at->AirKerma);
        output.set("Exposure_C_per_kg", at->Exposure);
        output.set("WaterDose_Gy", at->WaterDose);
        out.set("output", output);
    } else {
        out.set("output", val::null());
    }
    const EntranceDose entrance = EntranceAt(
        tube, beam, mas, setting["focusSkinDistance"].as<double>(), setting["field"].as<double>());
    const auto figure = [&entrance](double value) {
        return entrance.Refusal ? val::null() : val(value);
    };
    val at = val::object();
    at.set("refusal", OptionalMessage(entrance.Refusal));
    at.set("IncidentAirKerma_mGy", figure(entrance.IncidentAirKerma * MilliGray));
    at.set("BackscatterFactor", figure(entrance.Backscatter));
    at.set("EntranceSurfaceAirKerma_mGy", figure(entrance.EntranceSurfaceAirKerma * MilliGray));
    const val exam = setting["exam"];
    if (!entrance.Refusal && exam.isString() && !exam.as<std::string>().empty())
        at.set("reference", ReferenceObject(exam.as<std::string>(), beam, entrance));
    out.set("entrance", at);
    return out;
}

// The examinations that have reference levels, in the table's order: [{exam, japanese, english}].
val ReferenceExamsOf() {
    val rows = val::array();
    for (const ReferenceLevel* first : ReferenceExams()) {
        val row = val::object();
        row.set("exam", std::string(first->Exam));
        row.set("japanese", std::string(first->Japanese));
        row.set("english", std::string(first->English));
        rows.call<void>("push", row);
    }
    return rows;
}

val PointsObject(const std::vector<TransmissionPoint>& points) {
    std::vector<double> aluminium, transmission;
    for (const TransmissionPoint& p : points) {
        aluminium.push_back(p.Aluminium);
        transmission.push_back(p.Transmission);
    }
    val out = val::object();
    out.set("aluminium", Copy(aluminium.data(), aluminium.size()));
    out.set("transmission", Copy(transmission.data(), transmission.size()));
    return out;
}

val AttenuationOfBeam(const val& conditions) {
    const AttenuationCurve curve =
        AttenuationOf(SnapshotBeam(Data().table, ReadConditions(conditions)));
    val out = PointsObject(curve.Points);
    out.set("hvl1", curve.HVL1);
    out.set("hvl2", curve.HVL2);
    return out;
}

// `rows`: [{aluminium, reading}] as typed, each text trimmed.
val EvaluateReadingsOf(const val& tube, const val& rows) {
    std::vector<TransmissionTexts> texts;
    const int count = rows["length"].as<int>();
    for (int k = 0; k < count; ++k)
        texts.push_back(
            {rows[k]["aluminium"].as<std::string>(), rows[k]["reading"].as<std::string>()});
    const ReadingsEvaluation evaluation =
        EvaluateReadings(Data().table, ReadConditions(tube), texts);
    val out = PointsObject(evaluation.Points);
    out.set("rejection", OptionalMessage(evaluation.Rejection));
    const bool read = !evaluation.Rejection;
    out.set("hvl1", read ? val(evaluation.HVL1) : val::null());
    const bool matched = read && evaluation.Match.Reach == HvlReach::Matched;
    out.set("addedAluminium", matched ? val(evaluation.Match.Aluminium) : val::null());
    out.set("matchMessage", read ? OptionalMessage(MatchWarning(evaluation.Match)) : val::null());
    return out;
}

val ReadWholeNumberOf(const std::string& text) { return OptionalNumber(ReadWholeNumber(text)); }

}  // namespace
}  // namespace kivora

EMSCRIPTEN_BINDINGS(kivora_core) {
    using namespace kivora;
    emscripten::function("loadData", &LoadData);
    emscripten::function("computeBeam", &ComputeBeam);
    emscripten::function("relativeOutput", &RelativeOutputOf);
    emscripten::function("waveformCurve", &WaveformCurveOf);
    emscripten::function("qualities", &Qualities);
    emscripten::function("matchQuality", &MatchQuality);
    emscripten::function("fitMeasurement", &FitMeasurementOf);
    emscripten::function("formatScientific", &FormatScientific);
    emscripten::function("parseNumber", emscripten::optional_override([](const std::string& text) {
                             return ParseNumber(text);
                         }));
    emscripten::function("readWholeNumber", &ReadWholeNumberOf);
    emscripten::function("typicalTube", &TypicalTubeOf);
    emscripten::function("tube", &TubeOf);
    emscripten::function("outputPerMas", &OutputOf);
    emscripten::function("dose", &DoseOf);
    emscripten::function("referenceExams", &ReferenceExamsOf);
    emscripten::function("attenuation", &AttenuationOfBeam);
    emscripten::function("evaluateReadings", &EvaluateReadingsOf);
}
