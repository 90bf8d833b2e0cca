// kivora-calc: the numbers of the dosimetry chain for one set of exposure conditions, as JSON,
// or the bins alone as CSV for spreadsheets and shell tools; with --batch, for one set of
// conditions per line of a CSV file, in one process.
// Each condition must be wholly a number; --as-typed reads them as the spectrum window reads its
// text boxes instead.
//
// Exit status: see the Exit* constants below. The manual page kivora-calc.1 describes it all.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/BeamQuality.h"
#include "core/BeamSnapshot.h"
#include "core/BinColumns.h"
#include "core/CoefficientFile.h"
#include "core/Coefficients.h"
#include "core/CsvReader.h"
#include "core/EntranceSurface.h"
#include "core/HvlMatch.h"
#include "core/MessageCatalogue.h"
#include "core/NumberText.h"
#include "core/ReferenceLevels.h"
#include "core/ReferenceQualities.h"
#include "core/Sha256.h"
#include "core/Spectrum.h"
#include "core/SummaryConversion.h"
#include "core/TubeOutput.h"
#include "core/WholeChain.h"

namespace {

using nlohmann::json;
using namespace kivora;

namespace fs = std::filesystem;

constexpr int ExitRejected = 1;  // also: a line of a batch was refused
constexpr int ExitUsage = 2;     // also: the coefficient table or the batch cannot be read
constexpr int ExitWriteFailed = 3;

constexpr const char* HelpFooter =
    R"(Units: --kv in kV, --angle in degrees, --inherent, --al and --cu in mm (the
inherent filtration as mm of aluminium). Each value must be wholly a number
(full-width digits too); with --as-typed the values are read as the spectrum
window reads its boxes: the number at the start counts, anything else gives 0.
A tube voltage or an inherent filtration out of range is corrected, with a
warning on stderr; with --strict it is refused instead. A value at a limit
(30 kV, 1.0 mm) is computed as it is.

The spectrum is normalised to a total fluence of 1x10^8 photons/cm^2. Bin n
(1..300) is at 0.5*n keV; --bins lists bins 1 to 300 in that order, and their
energies. A bin holds the photons of its 0.5 keV interval, all counted at that
energy: the model computes them there, attenuates them with the coefficients
of that energy and multiplies them by it for the energy fluence. --scale
gives five texts in the order fluence, energy fluence, air kerma, exposure,
water dose.

The coefficient table Mus2018.dat is looked for in the working directory, then
in the installed data folder, then beside this program; --coefficients names
another file. The JSON names the table and its SHA-256 under "provenance"
(with --rqr, rqr-qualities.tsv and its SHA-256 too).

--format csv writes, instead of the JSON, one row per bin: the energy and the
four binned quantities, after a header row that names them with their units.

--batch FILE (- for standard input) reads a comma-separated file whose header
names some of kv, angle, inherent, al, cu, waveform, mas, distance, fsd, field
and exam, in any case, quoted or not; each further line is one condition, the
options on the command line giving the columns it lacks (an empty mas,
distance, fsd, field or exam too). Each computed line writes one JSON object on one
line; with --format csv the output is one table under one header: a row for
each line, with its line number, its conditions, totals, beam figures and
output per mAs at 1 m (AirKermaPerMas_uGy); with an mAs (--mas or a mas column)
the mAs, the distance and the air kerma, exposure and dose to water there
(empty on a line without an mAs); with a focus-skin distance (--fsd or an fsd
column) FocusSkinDistance_cm, FieldSide_cm and the entrance dose's three
figures (empty on a line without one, the last three also where the backscatter
table does not reach the beam); with an examination (--exam or an exam column)
Exam, ReferenceLevel_mGy, ReferenceLevelRatio and AboveReferenceLevel (true or
false; empty where there is no level to judge against); with --bins, a row for each of its bins, with
the energy and the binned quantities.
A refused line is reported on stderr with its number; the others are computed.

--match-hvl1 MM finds the added aluminium (0 to 20 mm) that gives the beam of
the other conditions a first half-value layer of MM mm Al, to 0.001 mm, and
computes everything at it; the JSON gives it as beam.MatchedAluminium (with
--format csv, stderr does). --rqr N does the same for the standard radiation
quality RQRN (2 to 10) of rqr-qualities.tsv, looked for as Mus2018.dat is: at
its tube voltage, at constant potential, with the angle, the inherent
filtration and the copper given. An HVL1 that no such aluminium reaches is
refused (exit status 1). Neither goes with --al or --batch, nor --rqr with
--kv, --waveform or --match-hvl1.

The JSON's "output" gives the beam's air kerma per mAs at 1 m from the focus
(AirKermaPerMas_uGy, in uGy/mAs): the model's output per mAs times one tube
constant (TubeConstant), that of a typical tube fitted to a published survey of
measured outputs (TubeSource "typical") unless --tube-output UGY_PER_MAS and
--tube-output-kv KV give a reading of the same tube, filtration and waveform at
1 m at that tube voltage (TubeSource "reading"), which then holds for every
voltage. With --mas, it adds the air kerma free in air (AirKerma_Gy), the
exposure (Exposure_C_per_kg) and the dose to water (WaterDose_Gy) at --distance
CM from the focus (100 cm unless given) for that mAs, by the inverse square.
Per mAs, a single-phase tube's output is over its mean current, about 0.71 of
its peak current.

With --mas, --fsd CM adds the JSON's "entrance": the entrance surface air kerma
of a radiograph with CM cm from the focus to the skin, for a square field of
--field CM a side at the skin (5 to 35 cm; 25 cm unless given). The incident
air kerma, free in air at the skin (IncidentAirKerma_mGy, in mGy), is the
output at 1 m times the mAs, moved there by the inverse square; the entrance
surface air kerma (EntranceSurfaceAirKerma_mGy, in mGy) is it times the
backscatter factor of a water phantom (BackscatterFactor), interpolated by tube
voltage, HVL1 and field side in the Monte Carlo table of Benmakhlouf et al.,
Phys. Med. Biol. 56 (2011) 7179 (50 to 150 kV); a beam a little softer than the
table's softest (down to 80 % of its HVL1, as the default tube is) takes its
factor. The table does not reach a beam below 50 kV or above 150 kV, nor one
softer than that or harder than its hardest: then "entrance" gives the reason
as "code" and "text" (as a warning does) instead of the three figures, and the
message goes to stderr.

With --fsd, --exam NAME sets the entrance surface air kerma beside the
diagnostic reference level of an examination of general radiography, as
published in Japan in 2020 (Japan DRLs 2020, J-RIME; entrance surface dose of a
standard-sized patient, backscatter included, in mGy): "entrance" gains
"ReferenceLevel" with Exam, Level_mGy, Ratio (the entrance surface air kerma
over the level) and Above (true only beyond the level). NAME is one of
chest-pa (0.4 mGy below 100 kV, 0.3 mGy at 100 kV and above), chest-screening
(0.2, at 100 kV and above only), abdomen-ap (2.5), skull-ap (2.5), cervical-ap
(0.8), thoracic-ap (3), thoracic-lat (5), lumbar-ap (3.5), lumbar-lat (9),
pelvis-ap (2.5), infant-hip (0.2), infant-chest (0.2) and child-chest (0.2). A
level is the 75th percentile of a national survey, a mark for optimising a
facility's typical dose, not a limit for one exposure. Where the level is not
set at the beam's voltage "ReferenceLevel" gives "code" and "text" instead and
the message goes to stderr.

Exit status: 0 computed; 1 a condition was rejected, or corrected under
--strict (its warning on stderr), or no aluminium reaches the HVL1 of
--match-hvl1 or --rqr, or the backscatter table does not reach the beam of
--fsd, or the level of --exam is not set at the beam's voltage (all else
written), or with --batch at least one line was refused (the
others computed); 2 the command line is wrong, a data file (the coefficient
table; with --rqr, the qualities) cannot be read, or the input of --batch
cannot be read or has a wrong header; 3 the output could not be written. A
reader that closes the pipe early ends the program quietly by SIGPIPE, as other tools. See also: man kivora-calc.)";

// The conditions of one computation as typed, on the command line or on a line of a batch.
struct Condition {
    ConditionTexts typed;
    std::string waveform = "1";
    // A batch's own mAs, distance, focus-skin distance and field for its line; empty or absent,
    // the options' hold.
    std::string mas;
    std::string distance;
    std::string fsd;
    std::string field;
    std::string exam;
};

struct Options {
    Condition condition;
    std::optional<std::string> coefficients;
    std::vector<std::string> scale;
    bool bins = false;
    bool asTyped = false;
    bool strict = false;
    bool provenance = false;
    std::string repeat = "1";
    std::string format = "json";
    std::optional<std::string> batch;
    std::optional<std::string> matchHvl1;
    std::optional<std::string> rqr;
    // The tube's output and the exposure it is asked for, as typed.
    std::optional<std::string> mas;
    std::optional<std::string> distance;
    std::optional<std::string> fsd;
    std::optional<std::string> field;
    std::optional<std::string> exam;
    std::optional<std::string> tubeOutput;
    std::optional<std::string> tubeOutputKv;
};

// A radiograph's field at the skin is commonly 20 to 30 cm a side; there the backscatter factor
// changes by well under 1 % with the side.
constexpr double DefaultFieldSide = 25;  // cm

// The same, read.
struct DoseOptions {
    std::optional<double> mas;
    double distance = OneMetre;        // cm
    std::optional<double> fsd;         // cm, the focus-skin distance: the entrance dose asked for
    double field = DefaultFieldSide;   // cm, the side of the square field at the skin
    std::string exam;                  // the examination whose reference level is asked, or none
    std::optional<double> tubeOutput;  // µGy/mAs at 1 m
    double tubeOutputKv = 0;
};

// The first half-value layer that the added aluminium is solved for, and the standard quality
// it comes from, if any.
struct HvlTarget {
    double hvl1 = 0;
    std::optional<ReferenceQuality> quality;
};

// The options that carry a number of the conditions, in the order the spectrum window shows them.
struct NumberOption {
    const char* name;
    std::string ConditionTexts::*text;
};
constexpr NumberOption NumberOptions[] = {
    {"--kv", &ConditionTexts::TubeVoltage},
    {"--angle", &ConditionTexts::TargetAngle},
    {"--inherent", &ConditionTexts::InherentFiltration},
    {"--al", &ConditionTexts::AddedAluminium},
    {"--cu", &ConditionTexts::AddedCopper},
};
constexpr const char* WaveformOption = "--waveform";

// Where a condition's text lives, by its option's name; nullptr for another name.
std::string* ConditionText(Condition& condition, std::string_view option) {
    if (option == WaveformOption) return &condition.waveform;
    if (option == "--mas") return &condition.mas;
    if (option == "--distance") return &condition.distance;
    if (option == "--fsd") return &condition.fsd;
    if (option == "--field") return &condition.field;
    if (option == "--exam") return &condition.exam;
    for (const NumberOption& number : NumberOptions)
        if (option == number.name) return &(condition.typed.*number.text);
    return nullptr;
}

// The shortest text that reads back to the same double, in C-locale notation whatever the locale.
std::string ShortestText(double value) {
    std::array<char, 32> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

// A whole decimal integer in [low, high], or nothing.
std::optional<int> ReadCount(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// The waveform of a condition, or why the condition cannot be read ("--al: 'abc' is not a
// number").
struct ConditionRead {
    Waveform waveform = Waveform::ConstantPotential;
    std::optional<std::string> error;
};
ConditionRead ReadCondition(const Condition& condition, bool asTyped) {
    if (!asTyped)
        for (const NumberOption& number : NumberOptions) {
            const std::string& text = condition.typed.*number.text;
            if (!ReadWholeNumber(text))
                return {Waveform::ConstantPotential,
                        std::string(number.name) + ": '" + text + "' is not a number"};
        }
    // 1, 2 and 3 are the values of the three Waveforms.
    if (const auto w = ReadCount(condition.waveform, 1, 3))
        return {static_cast<Waveform>(*w), std::nullopt};
    return {Waveform::ConstantPotential,
            std::string(WaveformOption) + ": '" + condition.waveform + "' is not 1, 2 or 3"};
}

// The data file `name` (Mus2018.dat, rqr-qualities.tsv) from the working directory, the installed
// data folder or the program's own folder; when none has one, the working directory's, so that
// the error names the likeliest place.
fs::path DefaultDataFile(const char* argv0, std::string_view name) {
    std::error_code ignored;
    fs::path program = fs::read_symlink("/proc/self/exe", ignored);
    if (program.empty()) program = fs::absolute(argv0, ignored);
    const fs::path programFolder = program.parent_path();
    const fs::path folders[] = {fs::current_path(ignored),
                                programFolder / KIVORA_DATADIR_FROM_BINDIR, programFolder};
    return FindDataFile(name, folders).value_or(folders[0] / name);
}

// A data file a result was computed with: its absolute path and the SHA-256 of its bytes.
struct TracedFile {
    std::string path;
    std::string sha256;
};

TracedFile Trace(const fs::path& file) {
    std::error_code ignored;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return {fs::absolute(file, ignored).lexically_normal().string(), Sha256Hex(bytes)};
}

// What a result was computed with, so that it can be traced to its data.
struct Provenance {
    std::string version = KIVORA_VERSION;
    TracedFile table;
    std::optional<TracedFile> qualities;  // with --rqr
};

// Japanese in a Japanese locale, English in any other.
std::string Word(const Message& message) {
    static const Language language =
        LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    return WordMessage(message, language);
}

const char* FieldName(ConditionField field) {
    return field == ConditionField::TubeVoltage ? "TubeVoltage" : "InherentFiltration";
}

const char* OptionName(ConditionField field) {
    return field == ConditionField::TubeVoltage ? "--kv" : "--inherent";
}

// The option or options a rejection is about: the angle, the negative filter, or every filter
// that has a thickness when together they let nothing through.
std::string RejectedOptions(const Message& rejection, const SpectrumConditions& c) {
    if (rejection.Code == MessageCode::TargetAngle || rejection.Code == MessageCode::SelfAbsorbed)
        return "--angle";
    if (rejection.Code == MessageCode::NegativeFilter)
        return c.AddedAluminium < 0 ? "--al" : "--cu";
    std::string names = "--inherent";
    if (c.AddedAluminium != 0) names += ", --al";
    if (c.AddedCopper != 0) names += ", --cu";
    return names;
}

// Why a computed condition is refused, one message for each reason, each naming its option: the
// rejection, and under --strict each correction too.
std::vector<std::string> Refusals(const ChainOutcome& outcome, bool strict) {
    std::vector<std::string> messages;
    if (strict)
        for (const ConditionCorrection& correction : outcome.Corrections)
            messages.push_back(std::string(OptionName(correction.Field)) + ": " +
                               Word(correction.Warning) + "; refused under --strict");
    if (outcome.Rejection)
        messages.push_back(RejectedOptions(*outcome.Rejection, outcome.Conditions) + ": " +
                           Word(*outcome.Rejection));
    return messages;
}

json BinsJson(const Bins& bins) { return json(std::vector<double>(bins.begin() + 1, bins.end())); }

// A number above 0 (and finite) of an option, or a usage error naming it.
double ReadPositive(const char* option, const std::string& text) {
    const std::optional<double> value = ReadWholeNumber(text);
    if (!value) throw CLI::ValidationError(option, "'" + text + "' is not a number");
    if (!(*value > 0) || !std::isfinite(*value))
        throw CLI::ValidationError(option, "'" + text + "' is not a number above 0");
    return *value;
}

// The field sides the table of backscatter factors has.
bool InFieldRange(double side) {
    return side >= BackscatterSmallestField && side <= BackscatterLargestField;
}
std::string FieldOutside(const std::string& text) {
    return "'" + text + "' is not " + ShortestText(BackscatterSmallestField) + " to " +
           ShortestText(BackscatterLargestField) + " cm, the sides of the backscatter table";
}

// An examination of the reference levels by its short name, or why it is none.
std::optional<std::string> UnknownExam(const std::string& exam) {
    const auto exams = ReferenceExams();
    if (std::any_of(exams.begin(), exams.end(),
                    [&](const ReferenceLevel* level) { return level->Exam == exam; }))
        return std::nullopt;
    std::string known;
    for (const ReferenceLevel* level : exams)
        known += (known.empty() ? "" : ", ") + std::string(level->Exam);
    return "'" + exam + "' is not one of " + known;
}

DoseOptions ReadDoseOptions(const Options& options) {
    DoseOptions dose;
    if (options.mas) dose.mas = ReadPositive("--mas", *options.mas);
    if (options.distance) {
        if (!options.mas) throw CLI::ValidationError("--distance", "needs --mas");
        dose.distance = ReadPositive("--distance", *options.distance);
    }
    if (options.fsd) {
        if (!options.mas) throw CLI::ValidationError("--fsd", "needs --mas");
        dose.fsd = ReadPositive("--fsd", *options.fsd);
    }
    if (options.field) {
        if (!options.fsd) throw CLI::ValidationError("--field", "needs --fsd");
        dose.field = ReadPositive("--field", *options.field);
        if (!InFieldRange(dose.field))
            throw CLI::ValidationError("--field", FieldOutside(*options.field));
    }
    if (options.exam) {
        if (!options.fsd) throw CLI::ValidationError("--exam", "needs --fsd");
        if (const auto unknown = UnknownExam(*options.exam))
            throw CLI::ValidationError("--exam", *unknown);
        dose.exam = *options.exam;
    }
    if (options.tubeOutput.has_value() != options.tubeOutputKv.has_value())
        throw CLI::ValidationError(
            options.tubeOutput ? "--tube-output" : "--tube-output-kv",
            options.tubeOutput ? "needs --tube-output-kv" : "needs --tube-output");
    if (options.tubeOutput) {
        dose.tubeOutput = ReadPositive("--tube-output", *options.tubeOutput);
        dose.tubeOutputKv = ReadPositive("--tube-output-kv", *options.tubeOutputKv);
        // The voltages the model computes without correcting them.
        if (dose.tubeOutputKv < 30 || dose.tubeOutputKv > 150)
            throw CLI::ValidationError("--tube-output-kv",
                                       "'" + *options.tubeOutputKv + "' is not 30 to 150");
    }
    return dose;
}

// The dose options of a batch's line: its own mAs, distance, focus-skin distance, field and
// examination where it has them, the options' elsewhere; or why they cannot be read.
std::variant<DoseOptions, std::string> LineDose(const Condition& condition, DoseOptions dose) {
    const auto positive = [](const std::string& text) -> std::optional<double> {
        const std::optional<double> value = ReadWholeNumber(text);
        return value && *value > 0 && std::isfinite(*value) ? value : std::nullopt;
    };
    if (!condition.mas.empty()) {
        dose.mas = positive(condition.mas);
        if (!dose.mas) return "mas: '" + condition.mas + "' is not a number above 0";
    }
    if (!condition.distance.empty()) {
        const std::optional<double> distance = positive(condition.distance);
        if (!distance) return "distance: '" + condition.distance + "' is not a number above 0";
        if (!dose.mas) return "distance: needs an mAs (a mas column or --mas)";
        dose.distance = *distance;
    }
    if (!condition.fsd.empty()) {
        dose.fsd = positive(condition.fsd);
        if (!dose.fsd) return "fsd: '" + condition.fsd + "' is not a number above 0";
        if (!dose.mas) return "fsd: needs an mAs (a mas column or --mas)";
    }
    if (!condition.field.empty()) {
        const std::optional<double> field = positive(condition.field);
        if (!field) return "field: '" + condition.field + "' is not a number above 0";
        if (!InFieldRange(*field)) return "field: " + FieldOutside(condition.field);
        if (!dose.fsd) return "field: needs a focus-skin distance (an fsd column or --fsd)";
        dose.field = *field;
    }
    if (!condition.exam.empty()) {
        if (const auto unknown = UnknownExam(condition.exam)) return "exam: " + *unknown;
        if (!dose.fsd) return "exam: needs a focus-skin distance (an fsd column or --fsd)";
        dose.exam = condition.exam;
    }
    return dose;
}

// The tube the output is computed with: the typical one, or one calibrated from the reading given
// on this beam's tube at the reading's voltage. Nothing when the reading's beam cannot be
// computed.
std::optional<TubeCalibration> TubeOf(const DoseOptions& dose, const QuantityState& state,
                                      const SpectrumConditions& conditions) {
    if (!dose.tubeOutput) return TypicalTube(state.Coefficients);
    BeamConditions measured{conditions, state.Rectification};
    measured.Conditions.TubeVoltage = dose.tubeOutputKv;
    return CalibrateTube(state.Coefficients, {measured, *dose.tubeOutput, OneMetre});
}

json OutputJson(const DoseOptions& dose, const TubeCalibration& tube, const BeamSnapshot& beam) {
    json out = {{"AirKermaPerMas_uGy", OutputAtOneMetre(tube, beam)},
                {"TubeConstant", tube.Constant},
                {"TubeSource", tube.Reading ? "reading" : "typical"}};
    if (tube.Reading)
        out["Reading"] = {{"AirKermaPerMas_uGy", tube.Reading->Output},
                          {"TubeVoltage_kV", tube.Reading->Beam.Conditions.TubeVoltage}};
    if (dose.mas)
        if (const std::optional<BeamDose> at = DoseAt(tube, beam, *dose.mas, dose.distance)) {
            out["mAs"] = *dose.mas;
            out["Distance_cm"] = dose.distance;
            out["AirKerma_Gy"] = at->AirKerma;
            out["Exposure_C_per_kg"] = at->Exposure;
            out["WaterDose_Gy"] = at->WaterDose;
        }
    return out;
}

constexpr double MilliGray = 1e3;  // mGy per Gy: entrance doses of radiographs are a few mGy

// The entrance dose asked for with a focus-skin distance, or why the table of backscatter
// factors gives none, coded and worded as a warning is.
json EntranceJson(const DoseOptions& dose, const EntranceDose& entrance,
                  const std::optional<ReferenceJudgement>& judged) {
    json out = {
        {"mAs", *dose.mas}, {"FocusSkinDistance_cm", *dose.fsd}, {"FieldSide_cm", dose.field}};
    if (entrance.Refusal) {
        out["code"] = MessageCodeName(entrance.Refusal->Code);
        out["text"] = Word(*entrance.Refusal);
        return out;
    }
    out["IncidentAirKerma_mGy"] = entrance.IncidentAirKerma * MilliGray;
    out["BackscatterFactor"] = entrance.Backscatter;
    out["EntranceSurfaceAirKerma_mGy"] = entrance.EntranceSurfaceAirKerma * MilliGray;
    if (judged) {
        json level = {{"Exam", dose.exam}};
        if (judged->Refusal) {
            level["code"] = MessageCodeName(judged->Refusal->Code);
            level["text"] = Word(*judged->Refusal);
        } else {
            level["Level_mGy"] = judged->Level->Level * MilliGray;
            level["Ratio"] = judged->Ratio;
            level["Above"] = judged->Above;
        }
        out["ReferenceLevel"] = level;
    }
    return out;
}

json Report(const Options& options, const ChainOutcome& outcome, const QuantityState& state,
            const Provenance& provenance, const std::optional<HvlTarget>& target) {
    const SpectrumConditions& c = outcome.Conditions;
    json out;
    // Adding 0.0 turns a typed -0 into 0: the conditions print as numbers, not as signed zeros.
    out["conditions"] = {{"TubeVoltage", c.TubeVoltage + 0.0},
                         {"TargetAngle", c.TargetAngle + 0.0},
                         {"InherentFiltration", c.InherentFiltration + 0.0},
                         {"AddedAluminium", c.AddedAluminium + 0.0},
                         {"AddedCopper", c.AddedCopper + 0.0},
                         {"Rectification", static_cast<int>(state.Rectification)}};
    out["warnings"] = json::array();
    for (const ConditionCorrection& correction : outcome.Corrections)
        out["warnings"].push_back({{"field", FieldName(correction.Field)},
                                   {"code", MessageCodeName(correction.Warning.Code)},
                                   {"text", Word(correction.Warning)},
                                   {"replacement", correction.Replacement}});
    out["totals"] = {
        {"TotalFluence", state.TotalFluence},     {"TotalEnergyFluence", state.TotalEnergyFluence},
        {"TotalAirKerma", state.TotalAirKerma},   {"Exposure", state.Exposure},
        {"TotalWaterDose", state.TotalWaterDose}, {"PlotMax", outcome.SpectrumPlotMax},
        {"NormFactor", state.NormFactor},
    };
    const char* names[] = {"TotalFluence", "TotalEnergyFluence", "TotalAirKerma", "Exposure",
                           "TotalWaterDose"};
    const auto totals = StoredTotals(state);
    for (int k = 0; k < SummaryQuantityCount; ++k)
        out["formatted"][names[k]] = FormatScientific(totals[k]);

    const BeamQuality quality = MeasureBeamQuality(state);
    out["beam"] = {{"MeanEnergy", quality.MeanEnergy},
                   {"HVL1", quality.HVL1},
                   {"HVL2", quality.HVL2},
                   {"HomogeneityCoefficient", quality.Homogeneity},
                   {"EffectiveEnergy", quality.EffectiveEnergy}};
    if (target) {
        out["beam"]["MatchedAluminium"] = c.AddedAluminium + 0.0;
        out["beam"]["TargetHVL1"] = target->hvl1;
        if (const auto& q = target->quality)
            out["quality"] = {{"Name", q->Name()},
                              {"TubeVoltage", q->TubeVoltage},
                              {"HVL1", q->HVL1},
                              {"HomogeneityCoefficient", q->Homogeneity}};
    }

    if (!options.scale.empty()) {
        const int k = std::stoi(options.scale[0]);
        const SummaryTexts texts = ScaleTotals(state, k, options.scale[1]);
        out["scaled"] = {{"quantity", k}, {"typed", options.scale[1]}, {"texts", texts}};
    }
    if (options.bins) {
        std::vector<double> energies;
        for (int i = 1; i <= BinCount; ++i) energies.push_back(BinEnergy(i));
        out["energies"] = energies;
        out["bins"] = {{"Fluence", BinsJson(state.Fluence)},
                       {"EnergyFluence", BinsJson(state.EnergyFluence)},
                       {"AirKerma", BinsJson(state.AirKerma)},
                       {"WaterDose", BinsJson(state.WaterDose)}};
    }
    out["provenance"] = {{"version", provenance.version},
                         {"table", provenance.table.path},
                         {"sha256", provenance.table.sha256}};
    if (const auto& q = provenance.qualities) {
        out["provenance"]["qualities"] = q->path;
        out["provenance"]["qualities_sha256"] = q->sha256;
    }
    return out;
}

// The provenance as comment lines, for a CSV reader that skips lines starting with '#'.
std::string ProvenanceCsv(const Provenance& provenance) {
    std::string out = "# version: " + provenance.version + "\n# table: " + provenance.table.path +
                      "\n# sha256: " + provenance.table.sha256 + '\n';
    if (const auto& q = provenance.qualities)
        out += "# qualities: " + q->path + "\n# qualities_sha256: " + q->sha256 + '\n';
    return out;
}

// In CSV each number is the shortest text that reads back to the same double, in C-locale
// notation whatever the locale; columns are named with their units, the bins' as the program's
// chart export names them.
constexpr const char* BinColumns[] = {EnergyColumn, FluenceColumn, EnergyFluenceColumn,
                                      AirKermaColumn, WaterDoseColumn};

// Bin i's energy and its four binned quantities, each after a comma.
std::string BinCells(const QuantityState& state, int i) {
    std::string out = ',' + ShortestText(BinEnergy(i));
    for (const Bins* column :
         {&state.Fluence, &state.EnergyFluence, &state.AirKerma, &state.WaterDose})
        out += ',' + ShortestText((*column)[i]);
    return out;
}

std::string JoinedColumns(const std::vector<std::span<const char* const>>& groups) {
    std::string out;
    for (const auto& group : groups)
        for (const char* column : group) out += out.empty() ? column : std::string(",") + column;
    return out + '\n';
}

// One condition: one row per bin after the header.
std::string BinsCsv(const QuantityState& state) {
    std::string out = JoinedColumns({BinColumns});
    for (int i = 1; i <= BinCount; ++i) out += BinCells(state, i).substr(1) + '\n';
    return out;
}

// A batch is one table: a row for each condition computed (with --bins, one for each of its
// bins), starting with the line of the input it comes from, then the conditions computed with,
// the totals and the beam's figures.
constexpr const char* ConditionColumns[] = {
    "line",
    "TubeVoltage_kV",
    "TargetAngle_deg",
    "InherentFiltration_mmAl",
    "AddedAluminium_mm",
    "AddedCopper_mm",
    "Rectification",
    "TotalFluence_photons_per_cm2",
    "TotalEnergyFluence_keV_per_cm2",
    "TotalAirKerma_Gy",
    "Exposure_C_per_kg",
    "TotalWaterDose_Gy",
    "MeanEnergy_keV",
    "HVL1_mmAl",
    "HVL2_mmAl",
    "HomogeneityCoefficient",
    "EffectiveEnergy_keV",
};

// The beam's output per mAs at 1 m; when an mAs is asked for (by --mas or a mas column), the
// air kerma, exposure and dose to water free in air at the distance, empty on a line without one.
constexpr const char* OutputColumns[] = {"AirKermaPerMas_uGy"};
constexpr const char* DoseColumns[] = {"mAs", "Distance_cm", "AirKermaAtDistance_Gy",
                                       "ExposureAtDistance_C_per_kg", "WaterDoseAtDistance_Gy"};
// When a focus-skin distance is asked for (by --fsd or an fsd column): it and the field on a line
// with one, and the entrance dose where the table of backscatter factors reaches the beam.
constexpr const char* EntranceColumns[] = {"FocusSkinDistance_cm", "FieldSide_cm",
                                           "IncidentAirKerma_mGy", "BackscatterFactor",
                                           "EntranceSurfaceAirKerma_mGy"};

// When an examination is asked for (by --exam or an exam column): it, its reference level, and
// the entrance surface air kerma over it and whether it is above, on a line where both are given.
constexpr const char* ReferenceColumns[] = {"Exam", "ReferenceLevel_mGy", "ReferenceLevelRatio",
                                            "AboveReferenceLevel"};

std::string BatchCsvHeader(bool bins, bool doses, bool entrances, bool references) {
    std::vector<std::span<const char* const>> groups{ConditionColumns, OutputColumns};
    if (doses) groups.push_back(DoseColumns);
    if (entrances) groups.push_back(EntranceColumns);
    if (references) groups.push_back(ReferenceColumns);
    if (bins) groups.push_back(BinColumns);
    return JoinedColumns(groups);
}

// What a batch's CSV row says of the beam's output.
struct OutputCells {
    double perMas = 0;  // µGy/mAs at 1 m
    DoseOptions asked;  // this line's
    bool doseColumns = false;
    bool entranceColumns = false;
    bool referenceColumns = false;
    std::optional<BeamDose> at;                // this line's doses, when it has an mAs
    std::optional<EntranceDose> entrance;      // this line's, when it has a focus-skin distance
    std::optional<ReferenceJudgement> judged;  // this line's, when it has an examination
};

std::string BatchCsvRows(int line, const ChainOutcome& outcome, const QuantityState& state,
                         bool bins, const OutputCells& output) {
    const SpectrumConditions& c = outcome.Conditions;
    const BeamQuality beam = MeasureBeamQuality(state);
    std::string row = std::to_string(line);
    // Adding 0.0 turns a typed -0 into 0.
    for (const double value : {c.TubeVoltage + 0.0, c.TargetAngle + 0.0, c.InherentFiltration + 0.0,
                               c.AddedAluminium + 0.0, c.AddedCopper + 0.0,
                               static_cast<double>(static_cast<int>(state.Rectification)),
                               state.TotalFluence, state.TotalEnergyFluence, state.TotalAirKerma,
                               state.Exposure, state.TotalWaterDose, beam.MeanEnergy, beam.HVL1,
                               beam.HVL2, beam.Homogeneity, beam.EffectiveEnergy, output.perMas})
        row += ',' + ShortestText(value);
    if (output.doseColumns) {
        if (output.at && output.asked.mas)
            for (const double value :
                 {*output.asked.mas, output.asked.distance, output.at->AirKerma,
                  output.at->Exposure, output.at->WaterDose})
                row += ',' + ShortestText(value);
        else
            row += std::string(std::size(DoseColumns), ',');
    }
    if (output.entranceColumns) {
        const std::optional<EntranceDose>& entrance = output.entrance;
        if (entrance)
            row += ',' + ShortestText(*output.asked.fsd) + ',' + ShortestText(output.asked.field);
        else
            row += ",,";
        if (entrance && !entrance->Refusal)
            for (const double value :
                 {entrance->IncidentAirKerma * MilliGray, entrance->Backscatter,
                  entrance->EntranceSurfaceAirKerma * MilliGray})
                row += ',' + ShortestText(value);
        else
            row += ",,,";
    }
    if (output.referenceColumns) {
        const std::optional<ReferenceJudgement>& judged = output.judged;
        row += ',' + (judged ? output.asked.exam : std::string());
        if (judged && !judged->Refusal)
            row += ',' + ShortestText(judged->Level->Level * MilliGray) + ',' +
                   ShortestText(judged->Ratio) + ',' + (judged->Above ? "true" : "false");
        else
            row += ",,,";
    }
    if (!bins) return row + '\n';
    std::string out;
    for (int i = 1; i <= BinCount; ++i) out += row + BinCells(state, i) + '\n';
    return out;
}

// The chain run on the conditions typed. A correction that leaves a value as it was typed (30 kV,
// the lowest voltage itself) changes nothing: it is not reported, nor refused under --strict.
ChainOutcome Compute(QuantityState& state, const ConditionTexts& typed) {
    ChainOutcome outcome = RunWholeChain(state, typed);
    const SpectrumConditions asTyped{.TubeVoltage = ParseNumber(typed.TubeVoltage),
                                     .InherentFiltration = ParseNumber(typed.InherentFiltration)};
    std::erase_if(outcome.Corrections, [&](const ConditionCorrection& correction) {
        return !ChangesValue(correction, asTyped, outcome.Conditions);
    });
    return outcome;
}

// Computes conditions and writes each result on standard output, or its refusals on standard
// error.
struct Computation {
    const Options& options;
    QuantityState& state;
    const Provenance& provenance;
    int repeat;
    std::optional<HvlTarget> target;
    DoseOptions dose;
    bool doseColumns = false;       // a batch's CSV has the columns of the doses at a distance
    bool entranceColumns = false;   // and those of the entrance dose
    bool referenceColumns = false;  // and those of the reference level

    const char* TargetOption() const { return target->quality ? "--rqr" : "--match-hvl1"; }

    // With a target, the added aluminium that reaches it, found on the conditions computed
    // (after the corrections), written into `typed`; false, with the reason on stderr, when no
    // aluminium reaches it.
    bool Match(ConditionTexts& typed, const ChainOutcome& bare, const std::string& where) {
        const HvlMatch match =
            MatchHvl1(state.Coefficients, {bare.Conditions, state.Rectification}, target->hvl1);
        if (const auto warning = MatchWarning(match)) {
            std::cerr << where << TargetOption() << ": " << Word(*warning) << '\n';
            return false;
        }
        typed.AddedAluminium = ShortestText(match.Aluminium);
        return true;
    }

    // `where` starts each message ("kivora-calc: " or "kivora-calc: line N: "); `line` is the
    // batch's line, 0 for the command line. False when refused, or when the entrance dose asked
    // for is refused (the rest still written).
    bool Run(const Condition& condition, Waveform waveform, const std::string& where, int line) {
        const std::variant<DoseOptions, std::string> lineDose = LineDose(condition, dose);
        if (const auto* error = std::get_if<std::string>(&lineDose)) {
            std::cerr << where << *error << '\n';
            return false;
        }
        const DoseOptions& asked = std::get<DoseOptions>(lineDose);
        state.Rectification = waveform;
        ConditionTexts typed = condition.typed;
        ChainOutcome outcome;
        // A target is matched on the tube with no added aluminium, once its conditions pass.
        for (int run = 0; run < repeat; ++run) {
            if (target) {
                typed.AddedAluminium = "0";
                outcome = Compute(state, typed);
                if (!Refusals(outcome, options.strict).empty()) break;
                if (!Match(typed, outcome, where)) return false;
            }
            outcome = Compute(state, typed);
        }
        const std::vector<std::string> refusals = Refusals(outcome, options.strict);
        for (const std::string& message : refusals) std::cerr << where << message << '\n';
        if (!refusals.empty()) return false;

        // In every format, so that the log of a sweep shows them.
        for (const ConditionCorrection& correction : outcome.Corrections)
            std::cerr << where << OptionName(correction.Field) << ": " << Word(correction.Warning)
                      << "; computed with " << correction.Replacement << '\n';
        const std::optional<TubeCalibration> tube = TubeOf(asked, state, outcome.Conditions);
        if (!tube) {
            std::cerr << where << "--tube-output-kv: the beam of the reading cannot be computed\n";
            return false;
        }
        const BeamSnapshot snapshot =
            SnapshotBeam(state.Coefficients, {outcome.Conditions, state.Rectification});
        std::optional<EntranceDose> entrance;
        // In every format, as the corrections are.
        if (asked.fsd) {
            entrance = EntranceAt(*tube, snapshot, *asked.mas, *asked.fsd, asked.field);
            if (entrance->Refusal)
                std::cerr << where << "--fsd: " << Word(*entrance->Refusal)
                          << "; no entrance surface air kerma\n";
        }
        // Judged only where there is an entrance surface air kerma to judge.
        std::optional<ReferenceJudgement> judged;
        if (entrance && !entrance->Refusal && !asked.exam.empty()) {
            judged = JudgeAgainstReferenceLevel(asked.exam, outcome.Conditions.TubeVoltage,
                                                entrance->EntranceSurfaceAirKerma);
            if (judged->Refusal) std::cerr << where << "--exam: " << Word(*judged->Refusal) << '\n';
        }
        if (options.format == "csv") {
            // The CSV has no column for it.
            if (target)
                std::cerr << where << TargetOption() << ": computed with " << typed.AddedAluminium
                          << " mm of added aluminium\n";
            if (line > 0) {
                const OutputCells output{
                    .perMas = OutputAtOneMetre(*tube, snapshot),
                    .asked = asked,
                    .doseColumns = doseColumns,
                    .entranceColumns = entranceColumns,
                    .referenceColumns = referenceColumns,
                    .at = asked.mas ? DoseAt(*tube, snapshot, *asked.mas, asked.distance)
                                    : std::nullopt,
                    .entrance = entrance,
                    .judged = judged,
                };
                std::cout << BatchCsvRows(line, outcome, state, options.bins, output);
            } else {
                if (options.provenance) std::cout << ProvenanceCsv(provenance);
                std::cout << BinsCsv(state);
            }
        } else {
            json report = Report(options, outcome, state, provenance, target);
            report["output"] = OutputJson(asked, *tube, snapshot);
            if (entrance) report["entrance"] = EntranceJson(asked, *entrance, judged);
            if (line > 0) report["line"] = line;
            std::cout << report.dump(line > 0 ? -1 : 2, ' ', false, json::error_handler_t::replace)
                      << '\n';
        }
        return !(entrance && entrance->Refusal) && !(judged && judged->Refusal);
    }
};

// The option of each column of a batch's header, or why the header is wrong. Names are read
// in any case, with or without their leading dashes, as spreadsheets may write them.
std::vector<std::string> BatchColumns(const std::vector<std::string>& names) {
    std::vector<std::string> columns;
    for (const std::string& name : names) {
        std::string option = name;
        std::transform(option.begin(), option.end(), option.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (option.rfind("--", 0) != 0) option = "--" + option;
        Condition probe;
        if (!ConditionText(probe, option))
            throw CLI::ValidationError("--batch",
                                       "line 1: '" + name +
                                           "' is not one of kv, angle, inherent, al, "
                                           "cu, waveform, mas, distance, fsd, field, exam");
        if (std::find(columns.begin(), columns.end(), option) != columns.end())
            throw CLI::ValidationError("--batch", "line 1: '" + option.substr(2) + "' twice");
        columns.push_back(option);
    }
    return columns;
}

// Each record after the header, computed in turn. The exit status: 0, or ExitRejected when some
// line was refused, ExitUsage when the input has no usable header or cannot be read.
int RunBatch(std::istream& input, const Options& options, Computation& computation) {
    CsvReader reader(input);
    const std::optional<CsvRecord> header = reader.Next();
    std::vector<std::string> columns;
    try {
        // No column's name has a semicolon: the file is one that a spreadsheet saved with
        // semicolons between its values, as where the comma is the decimal sign.
        if (header && header->Text.find(';') != std::string::npos)
            throw CLI::ValidationError("--batch",
                                       "line 1: the columns are separated by semicolons; "
                                       "kivora-calc reads comma-separated values");
        if (const auto& error = reader.Error())
            throw CLI::ValidationError("--batch", "line 1: " + error->Reason);
        if (!header) throw CLI::ValidationError("--batch", "no header line naming the columns");
        columns = BatchColumns(header->Fields);
    } catch (const CLI::ValidationError& error) {
        std::cerr << "kivora-calc: " << error.what() << '\n';
        return ExitUsage;
    }
    const auto hasColumn = [&columns](std::string_view option) {
        return std::find(columns.begin(), columns.end(), option) != columns.end();
    };
    computation.doseColumns = computation.dose.mas || hasColumn("--mas");
    computation.entranceColumns = computation.dose.fsd || hasColumn("--fsd");
    computation.referenceColumns = !computation.dose.exam.empty() || hasColumn("--exam");
    if (options.format == "csv") {
        if (options.provenance) std::cout << ProvenanceCsv(computation.provenance);
        std::cout << BatchCsvHeader(options.bins, computation.doseColumns,
                                    computation.entranceColumns, computation.referenceColumns);
    }
    bool refused = false;
    while (std::cout) {
        const std::optional<CsvRecord> record = reader.Next();
        if (const auto& error = reader.Error()) {
            std::cerr << "kivora-calc: line " << error->Line << ": " << error->Reason << '\n';
            refused = true;
        }
        if (!record) break;
        if (reader.Error() || record->Blank()) continue;
        const std::string where = "kivora-calc: line " + std::to_string(record->Line) + ": ";
        const std::vector<std::string>& fields = record->Fields;
        if (fields.size() != columns.size()) {
            std::cerr << where << fields.size() << " values for " << columns.size() << " columns\n";
            refused = true;
            continue;
        }
        Condition condition = options.condition;
        for (std::size_t k = 0; k < columns.size(); ++k)
            *ConditionText(condition, columns[k]) = fields[k];
        const ConditionRead read = ReadCondition(condition, options.asTyped);
        if (read.error) {
            std::cerr << where << *read.error << '\n';
            refused = true;
            continue;
        }
        refused |= !computation.Run(condition, read.waveform, where, record->Line);
    }
    if (reader.InputFailed()) {
        std::cerr << "kivora-calc: --batch: the input could not be read\n";
        return ExitUsage;
    }
    return refused ? ExitRejected : 0;
}

// Options that say the same thing twice, or contradict each other, named in one message.
void RefuseConflicts(const CLI::App& app) {
    constexpr std::pair<const char*, const char*> Conflicts[] = {
        {"--rqr", "--kv"},           {"--rqr", "--waveform"}, {"--rqr", "--match-hvl1"},
        {"--rqr", "--al"},           {"--rqr", "--batch"},    {"--match-hvl1", "--al"},
        {"--match-hvl1", "--batch"},
    };
    for (const auto& [first, second] : Conflicts)
        if (app.count(first) > 0 && app.count(second) > 0)
            throw CLI::ValidationError(first, std::string("cannot be used with ") + second);
}

}  // namespace

int main(int argc, char** argv) {
    // Killed quietly when the reader of a pipe goes away, as other tools are, even when started
    // from a program that ignores SIGPIPE (the ignoring is inherited).
    std::signal(SIGPIPE, SIG_DFL);

    Options options;
    CLI::App app{"The dosimetry chain of a tungsten-target X-ray beam, as JSON or CSV.",
                 "kivora-calc"};
    app.footer(HelpFooter);
    app.set_version_flag("--version", KIVORA_VERSION);
    ConditionTexts& typed = options.condition.typed;
    app.add_option("--kv", typed.TubeVoltage, "tube voltage, kV")
        ->type_name("KV")
        ->capture_default_str();
    app.add_option("--angle", typed.TargetAngle, "target angle, degrees")
        ->type_name("DEGREES")
        ->capture_default_str();
    app.add_option("--inherent", typed.InherentFiltration, "inherent filtration, mm Al")
        ->type_name("MM")
        ->capture_default_str();
    app.add_option("--al", typed.AddedAluminium, "added aluminium, mm")
        ->type_name("MM")
        ->capture_default_str();
    app.add_option("--cu", typed.AddedCopper, "added copper, mm")
        ->type_name("MM")
        ->capture_default_str();
    app.add_flag("--as-typed", options.asTyped,
                 "read the values above as the spectrum window reads its boxes");
    app.add_flag("--strict", options.strict,
                 "refuse a tube voltage or inherent filtration out of range instead of "
                 "correcting it");
    app.add_option("--waveform", options.condition.waveform,
                   "1 constant potential, 2 three-phase 12-pulse, 3 single-phase full-wave")
        ->type_name("1|2|3")
        ->capture_default_str();
    app.add_option("--coefficients", options.coefficients, "coefficient table")->type_name("PATH");
    app.add_option("--scale", options.scale,
                   "the five totals rescaled from VALUE typed as quantity K "
                   "(1 fluence, 2 energy fluence, 3 air kerma, 4 exposure, 5 water dose)")
        ->expected(2)
        ->option_text("K VALUE");
    app.add_flag("--bins", options.bins,
                 "print the 300 bins of each binned quantity and their energies");
    app.add_option("--repeat", options.repeat, "compute N times (for timing), print once")
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--format", options.format,
                   "json: every figure; csv: the bins (with --batch, a table of the lines)")
        ->type_name("json|csv")
        ->capture_default_str();
    app.add_flag("--provenance", options.provenance,
                 "with --format csv: the version and the table's path and SHA-256 (with --rqr, "
                 "the qualities' too) as # lines first (the JSON always has them)");
    app.add_option("--batch", options.batch,
                   "one condition per line of this CSV file (- for standard input)")
        ->type_name("FILE");
    app.add_option("--match-hvl1", options.matchHvl1,
                   "solve for the added aluminium that gives this first half-value layer")
        ->type_name("MM");
    app.add_option("--rqr", options.rqr,
                   "the standard radiation quality RQRN: its tube voltage at constant potential, "
                   "the added aluminium solved for its first half-value layer")
        ->type_name("N");
    app.add_option("--mas", options.mas,
                   "the air kerma, exposure and dose to water for this mAs (JSON \"output\")")
        ->type_name("MAS");
    app.add_option("--distance", options.distance,
                   "with --mas: at this distance from the focus, in cm (default 100)")
        ->type_name("CM");
    app.add_option("--fsd", options.fsd,
                   "with --mas: the entrance surface air kerma at this focus-skin distance, in cm "
                   "(JSON \"entrance\")")
        ->type_name("CM");
    app.add_option("--field", options.field,
                   "with --fsd: the side of the square field at the skin, in cm (5 to 35; "
                   "default 25)")
        ->type_name("CM");
    app.add_option("--exam", options.exam,
                   "with --fsd: the entrance surface air kerma against this examination's "
                   "diagnostic reference level (Japan 2020): chest-pa, lumbar-ap, ... (see below)")
        ->type_name("NAME");
    app.add_option(
           "--tube-output", options.tubeOutput,
           "the tube's air kerma per mAs measured at 1 m, in uGy/mAs, with --tube-output-kv")
        ->type_name("UGY_PER_MAS");
    app.add_option("--tube-output-kv", options.tubeOutputKv,
                   "the tube voltage of the --tube-output reading, in kV (30 to 150)")
        ->type_name("KV");
    Waveform waveform = Waveform::ConstantPotential;
    int repeat = 1;
    DoseOptions dose;
    try {
        app.parse(argc, argv);
        const ConditionRead read = ReadCondition(options.condition, options.asTyped);
        if (read.error) throw CLI::ValidationError(*read.error);
        waveform = read.waveform;
        if (const auto r = ReadCount(options.repeat, 1, std::numeric_limits<int>::max()))
            repeat = *r;
        else
            throw CLI::ValidationError(
                "--repeat", "'" + options.repeat + "' is not a whole number of 1 or more");
        const bool csv = options.format == "csv";
        if (!csv && options.format != "json")
            throw CLI::ValidationError("--format", "'" + options.format + "' is not json or csv");
        if (!options.scale.empty()) {
            if (csv) throw CLI::ValidationError("--scale", "has no column in --format csv");
            if (!ReadCount(options.scale[0], 1, 5))
                throw CLI::ValidationError("--scale",
                                           "K '" + options.scale[0] + "' is not 1, 2, 3, 4 or 5");
            if (!options.asTyped && !ReadWholeNumber(options.scale[1]))
                throw CLI::ValidationError("--scale", "'" + options.scale[1] + "' is not a number");
        }
        RefuseConflicts(app);
        if (options.matchHvl1) {
            const std::optional<double> hvl1 = ReadWholeNumber(*options.matchHvl1);
            if (!hvl1)
                throw CLI::ValidationError("--match-hvl1",
                                           "'" + *options.matchHvl1 + "' is not a number");
            if (!(*hvl1 > 0))
                throw CLI::ValidationError("--match-hvl1",
                                           "'" + *options.matchHvl1 + "' is not more than 0 mm");
        }
        if (options.rqr && !ReadCount(*options.rqr, FirstReferenceQuality, LastReferenceQuality))
            throw CLI::ValidationError("--rqr", "'" + *options.rqr + "' is not 2 to 10");
        dose = ReadDoseOptions(options);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return std::cout.flush() ? 0 : ExitWriteFailed;
    } catch (const CLI::CallForVersion&) {
        std::cout << "kivora-calc " << KIVORA_VERSION << '\n';
        return std::cout.flush() ? 0 : ExitWriteFailed;
    } catch (const CLI::ParseError& error) {
        std::cerr << "kivora-calc: " << error.what()
                  << "\nRun kivora-calc --help for the options.\n";
        return ExitUsage;
    }

    const fs::path table = options.coefficients ? fs::path(*options.coefficients)
                                                : DefaultDataFile(argv[0], CoefficientFileName);
    CoefficientLoad load = LoadCoefficients(table);
    if (load.Error) {
        std::cerr << Word(*load.Error) << '\n';
        return ExitUsage;
    }
    QuantityState state;
    state.Coefficients = std::move(load.Table);
    Provenance provenance{KIVORA_VERSION, Trace(table), std::nullopt};

    std::optional<HvlTarget> target;
    if (options.matchHvl1) target = HvlTarget{*ReadWholeNumber(*options.matchHvl1), std::nullopt};
    if (options.rqr) {
        const fs::path file = DefaultDataFile(argv[0], ReferenceQualitiesFileName);
        const ReferenceQualitiesLoad qualities = LoadReferenceQualities(file);
        if (qualities.Error) {
            std::cerr << Word(*qualities.Error) << '\n';
            return ExitUsage;
        }
        provenance.qualities = Trace(file);
        const ReferenceQuality& quality =
            *qualities.Find(*ReadCount(*options.rqr, FirstReferenceQuality, LastReferenceQuality));
        target = HvlTarget{quality.HVL1, quality};
        options.condition.typed.TubeVoltage = ShortestText(quality.TubeVoltage);
    }
    Computation computation{options, state, provenance, repeat, target, dose};
    int status = 0;
    if (!options.batch) {
        if (!computation.Run(options.condition, waveform, "kivora-calc: ", 0))
            status = ExitRejected;
    } else if (*options.batch == "-") {
        status = RunBatch(std::cin, options, computation);
    } else {
        std::ifstream input(*options.batch);
        if (!input) {
            std::cerr << "kivora-calc: --batch: '" << *options.batch << "' cannot be read\n";
            return ExitUsage;
        }
        status = RunBatch(input, options, computation);
    }
    // A closed standard output or a full disk shows only when the buffered text is written out.
    if (!std::cout.flush() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "kivora-calc: the output could not be written\n";
        return ExitWriteFailed;
    }
    return status;
}
