// kivora-calc: the numbers of the dosimetry chain for one set of exposure conditions, as JSON,
// or the bins alone as CSV for spreadsheets and shell tools; with --batch, for one set of
// conditions per line of a CSV file, in one process.
// Each condition must be wholly a number; --as-typed reads them as the spectrum window reads its
// text boxes instead.
//
// Exit status: see the Exit* constants below. The manual page kivora-calc.1 describes it all.

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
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
#include <sstream>
#include <string>
#include <vector>

#include "core/BeamQuality.h"
#include "core/BeamSnapshot.h"
#include "core/BinColumns.h"
#include "core/CoefficientFile.h"
#include "core/Coefficients.h"
#include "core/HvlMatch.h"
#include "core/MessageCatalogue.h"
#include "core/NumberText.h"
#include "core/ReferenceQualities.h"
#include "core/Sha256.h"
#include "core/Spectrum.h"
#include "core/SummaryConversion.h"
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
warning; with --strict it is refused instead.

The spectrum is normalised to a total fluence of 1x10^8 photons/cm^2. Bin n
(1..300) is at 0.5*n keV; --bins lists bins 1 to 300 in that order, and their
energies. A bin holds the photons of its 0.5 keV interval, all counted at that
energy: the model computes them there, attenuates them with the coefficients
of that energy and multiplies them by it for the energy fluence. --scale
gives five texts in the order fluence, energy fluence, air kerma, exposure,
water dose.

The coefficient table Mus2018.dat is looked for in the working directory, then
in the installed data folder, then beside this program; --coefficients names
another file. The JSON names the table and its SHA-256 under "provenance".

--format csv writes, instead of the JSON, one row per bin: the energy and the
four binned quantities, after a header row that names them with their units;
corrections of the conditions then go to stderr.

--batch FILE (- for standard input) reads a CSV whose header names some of
kv, angle, inherent, al, cu and waveform; each further line is one condition,
the options on the command line giving the columns it lacks. Each computed
line writes one JSON object on one line, or one CSV block after "# line N".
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

Exit status: 0 computed; 1 a condition was rejected (its warning on stderr)
or no aluminium reaches the HVL1; 2 the command line is wrong or a data file
(the coefficient table; with --rqr, the qualities) cannot be read; 3 the
output could not be written. A reader that closes the pipe early ends the
program quietly by SIGPIPE, as other tools. See also: man kivora-calc.)";

// The conditions of one computation as typed, on the command line or on a line of a batch.
struct Condition {
    ConditionTexts typed;
    std::string waveform = "1";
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

// What a result was computed with, so that it can be traced to its data.
struct Provenance {
    std::string version = KIVORA_VERSION;
    std::string table;   // absolute path
    std::string sha256;  // of the table's bytes
};

Provenance ProvenanceOf(const fs::path& table) {
    std::error_code ignored;
    std::ifstream file(table, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    return {KIVORA_VERSION, fs::absolute(table, ignored).lexically_normal().string(),
            Sha256Hex(bytes)};
}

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
                         {"table", provenance.table},
                         {"sha256", provenance.sha256}};
    return out;
}

// The provenance as comment lines, for a CSV reader that skips lines starting with '#'.
std::string ProvenanceCsv(const Provenance& provenance) {
    return "# version: " + provenance.version + "\n# table: " + provenance.table +
           "\n# sha256: " + provenance.sha256 + '\n';
}

// One row per bin after a header naming the columns with their units. Each number is the
// shortest text that reads back to the same double, in C-locale notation whatever the locale.
// The program's chart export names its columns the same way.
std::string BinsCsv(const QuantityState& state) {
    std::string out;
    for (const char* column :
         {EnergyColumn, FluenceColumn, EnergyFluenceColumn, AirKermaColumn, WaterDoseColumn})
        out += out.empty() ? column : std::string(",") + column;
    out += '\n';
    for (int i = 1; i <= BinCount; ++i) {
        out += ShortestText(BinEnergy(i));
        for (const Bins* column :
             {&state.Fluence, &state.EnergyFluence, &state.AirKerma, &state.WaterDose})
            out += ',' + ShortestText((*column)[i]);
        out += '\n';
    }
    return out;
}

// Computes conditions and writes each result on standard output (in CSV, the provenance before
// the first), or its refusals on standard error.
struct Computation {
    const Options& options;
    QuantityState& state;
    const Provenance& provenance;
    int repeat;
    std::optional<HvlTarget> target;
    bool provenanceWritten = false;

    // With a target, the added aluminium that reaches it, found on the conditions computed
    // (after the corrections), written into `typed`; false, with the reason on stderr, when no
    // aluminium reaches it.
    bool Match(ConditionTexts& typed, const ChainOutcome& bare, const std::string& where) {
        const HvlMatch match =
            MatchHvl1(state.Coefficients, {bare.Conditions, state.Rectification}, target->hvl1);
        if (const auto warning = MatchWarning(match)) {
            std::cerr << where << (target->quality ? "--rqr" : "--match-hvl1") << ": "
                      << Word(*warning) << '\n';
            return false;
        }
        typed.AddedAluminium = ShortestText(match.Aluminium);
        return true;
    }

    // `where` starts each message ("kivora-calc: " or "kivora-calc: line N: "); `line` is the
    // batch's line, 0 for the command line. False when refused.
    bool Run(const Condition& condition, Waveform waveform, const std::string& where, int line) {
        state.Rectification = waveform;
        ConditionTexts typed = condition.typed;
        ChainOutcome outcome;
        // A target is matched on the tube with no added aluminium, once its conditions pass.
        for (int run = 0; run < repeat; ++run) {
            if (target) {
                typed.AddedAluminium = "0";
                outcome = RunWholeChain(state, typed);
                if (!Refusals(outcome, options.strict).empty()) break;
                if (!Match(typed, outcome, where)) return false;
            }
            outcome = RunWholeChain(state, typed);
        }
        const std::vector<std::string> refusals = Refusals(outcome, options.strict);
        for (const std::string& message : refusals) std::cerr << where << message << '\n';
        if (!refusals.empty()) return false;

        if (options.format == "csv") {
            // The CSV has no place for them, and a spreadsheet would not show them.
            for (const ConditionCorrection& correction : outcome.Corrections)
                std::cerr << where << OptionName(correction.Field) << ": "
                          << Word(correction.Warning) << "; computed with "
                          << correction.Replacement << '\n';
            if (target)
                std::cerr << where << (target->quality ? "--rqr" : "--match-hvl1")
                          << ": computed with " << typed.AddedAluminium
                          << " mm of added aluminium\n";
            if (options.provenance && !provenanceWritten) std::cout << ProvenanceCsv(provenance);
            provenanceWritten = true;
            if (line > 0) std::cout << "# line " << line << '\n';
            std::cout << BinsCsv(state);
        } else {
            json report = Report(options, outcome, state, provenance, target);
            if (line > 0) report["line"] = line;
            std::cout << report.dump(line > 0 ? -1 : 2, ' ', false, json::error_handler_t::replace)
                      << '\n';
        }
        return true;
    }
};

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) {
        const auto first = field.find_first_not_of(" \t");
        const auto last = field.find_last_not_of(" \t");
        fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    }
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

// A line without its carriage return (a file saved on Windows) and, on the first line, without a
// byte order mark (a file saved by a spreadsheet).
std::string CleanLine(std::string line, int number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    return line;
}

// The option of each column of a batch's header, or why the header is wrong.
std::vector<std::string> BatchColumns(const std::string& header) {
    std::vector<std::string> columns;
    for (std::string name : SplitFields(header)) {
        if (name.rfind("--", 0) != 0) name = "--" + name;
        Condition probe;
        if (!ConditionText(probe, name))
            throw CLI::ValidationError("--batch",
                                       "line 1: '" + name.substr(2) +
                                           "' is not one of kv, angle, inherent, al, cu, waveform");
        for (const std::string& earlier : columns)
            if (earlier == name)
                throw CLI::ValidationError("--batch", "line 1: '" + name.substr(2) + "' twice");
        columns.push_back(name);
    }
    return columns;
}

// Each line after the header, computed in turn. The exit status: 0, or ExitRejected when some
// line was refused, ExitUsage when the input has no usable header or cannot be read.
int RunBatch(std::istream& input, const Options& options, Computation& computation) {
    std::string text;
    if (!std::getline(input, text)) {
        std::cerr << "kivora-calc: --batch: no header line naming the columns\n";
        return ExitUsage;
    }
    std::vector<std::string> columns;
    try {
        columns = BatchColumns(CleanLine(text, 1));
    } catch (const CLI::ValidationError& error) {
        std::cerr << "kivora-calc: " << error.what() << '\n';
        return ExitUsage;
    }
    bool refused = false;
    for (int number = 2; std::getline(input, text) && std::cout; ++number) {
        const std::string line = CleanLine(text, number);
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string where = "kivora-calc: line " + std::to_string(number) + ": ";
        const std::vector<std::string> fields = SplitFields(line);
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
        refused |= !computation.Run(condition, read.waveform, where, number);
    }
    if (input.bad()) {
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
    app.add_option("--format", options.format, "json: every figure; csv: the bins alone")
        ->type_name("json|csv")
        ->capture_default_str();
    app.add_flag("--provenance", options.provenance,
                 "with --format csv: the version and the table's path and SHA-256 as # lines "
                 "first (the JSON always has them)");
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
    Waveform waveform = Waveform::ConstantPotential;
    int repeat = 1;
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
        if (options.matchHvl1 && !ReadWholeNumber(*options.matchHvl1))
            throw CLI::ValidationError("--match-hvl1",
                                       "'" + *options.matchHvl1 + "' is not a number");
        if (options.rqr && !ReadCount(*options.rqr, FirstReferenceQuality, LastReferenceQuality))
            throw CLI::ValidationError("--rqr", "'" + *options.rqr + "' is not 2 to 10");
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
    const Provenance provenance = ProvenanceOf(table);

    Computation computation{options, state, provenance, repeat, std::nullopt};
    if (options.matchHvl1)
        computation.target = HvlTarget{*ReadWholeNumber(*options.matchHvl1), std::nullopt};
    if (options.rqr) {
        const ReferenceQualitiesLoad qualities =
            LoadReferenceQualities(DefaultDataFile(argv[0], ReferenceQualitiesFileName));
        if (qualities.Error) {
            std::cerr << Word(*qualities.Error) << '\n';
            return ExitUsage;
        }
        const ReferenceQuality& quality =
            *qualities.Find(*ReadCount(*options.rqr, FirstReferenceQuality, LastReferenceQuality));
        computation.target = HvlTarget{quality.HVL1, quality};
        options.condition.typed.TubeVoltage = ShortestText(quality.TubeVoltage);
    }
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
