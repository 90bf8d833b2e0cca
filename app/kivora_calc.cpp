// kivora-calc: the numbers of the dosimetry chain for one set of exposure conditions, as JSON,
// or the bins alone as CSV for spreadsheets and shell tools.
// Each condition must be wholly a number; --as-typed reads them as the spectrum window reads its
// text boxes instead.
//
// Exit status: see the Exit* constants below. The manual page kivora-calc.1 describes it all.

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/BeamQuality.h"
#include "core/CoefficientFile.h"
#include "core/Coefficients.h"
#include "core/NumberText.h"
#include "core/Spectrum.h"
#include "core/SummaryConversion.h"
#include "core/WholeChain.h"

namespace {

using nlohmann::json;
using namespace kivora;

namespace fs = std::filesystem;

constexpr int ExitRejected = 1;
constexpr int ExitUsage = 2;  // also: the coefficient table cannot be read
constexpr int ExitWriteFailed = 3;

constexpr const char* HelpFooter =
    R"(Units: --kv in kV, --angle in degrees, --inherent, --al and --cu in mm (the
inherent filtration as mm of aluminium). Each value must be wholly a number
(full-width digits too); with --as-typed the values are read as the spectrum
window reads its boxes: the number at the start counts, anything else gives 0.

The spectrum is normalised to a total fluence of 1x10^8 photons/cm^2. Bin n
(1..300) is at 0.5*n keV; --bins lists bins 1 to 300 in that order. --scale
gives five texts in the order fluence, energy fluence, air kerma, exposure,
water dose.

The coefficient table Mus2018.dat is looked for in the working directory, then
in the installed data folder, then beside this program; --coefficients names
another file.

--format csv writes, instead of the JSON, one row per bin: the energy and the
four binned quantities, after a header row that names them with their units;
corrections of the conditions then go to stderr.

Exit status: 0 computed; 1 a condition was rejected (its warning on stderr);
2 the command line is wrong or the coefficient table cannot be read; 3 the
output could not be written. See also: man kivora-calc.)";

struct Options {
    ConditionTexts typed;
    std::string waveform = "1";
    std::optional<std::string> coefficients;
    std::vector<std::string> scale;
    bool bins = false;
    bool asTyped = false;
    std::string repeat = "1";
    std::string format = "json";
};

// A whole decimal integer in [low, high], or nothing.
std::optional<int> ReadCount(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

void RequireNumber(const char* option, const std::string& text) {
    if (!ReadWholeNumber(text))
        throw CLI::ValidationError(option, "'" + text + "' is not a number");
}

// Mus2018.dat from the working directory, the installed data folder or the program's own folder;
// when none has one, the working directory's, so that the error names the likeliest place.
fs::path DefaultCoefficientFile(const char* argv0) {
    std::error_code ignored;
    fs::path program = fs::read_symlink("/proc/self/exe", ignored);
    if (program.empty()) program = fs::absolute(argv0, ignored);
    const fs::path programFolder = program.parent_path();
    const fs::path folders[] = {fs::current_path(ignored),
                                programFolder / KIVORA_DATADIR_FROM_BINDIR, programFolder};
    return FindCoefficientFile(folders).value_or(folders[0] / CoefficientFileName);
}

const char* FieldName(ConditionField field) {
    return field == ConditionField::TubeVoltage ? "TubeVoltage" : "InherentFiltration";
}

const char* OptionName(ConditionField field) {
    return field == ConditionField::TubeVoltage ? "--kv" : "--inherent";
}

json BinsJson(const Bins& bins) { return json(std::vector<double>(bins.begin() + 1, bins.end())); }

json Report(const Options& options, const ChainOutcome& outcome, const QuantityState& state) {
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
                                   {"text", correction.Warning},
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

    if (!options.scale.empty()) {
        const int k = std::stoi(options.scale[0]);
        const SummaryTexts texts = ScaleTotals(state, k, options.scale[1]);
        out["scaled"] = {{"quantity", k}, {"typed", options.scale[1]}, {"texts", texts}};
    }
    if (options.bins)
        out["bins"] = {{"Fluence", BinsJson(state.Fluence)},
                       {"EnergyFluence", BinsJson(state.EnergyFluence)},
                       {"AirKerma", BinsJson(state.AirKerma)},
                       {"WaterDose", BinsJson(state.WaterDose)}};
    return out;
}

// One row per bin after a header naming the columns with their units. Each number is the
// shortest text that reads back to the same double, in C-locale notation whatever the locale.
std::string BinsCsv(const QuantityState& state) {
    std::string out =
        "Energy_keV,Fluence_photons_per_cm2,EnergyFluence_keV_per_cm2,AirKerma_Gy,WaterDose_Gy\n";
    const auto append = [&out](double value) {
        std::array<char, 32> text;
        const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
        out.append(text.data(), end);
    };
    for (int i = 1; i <= BinCount; ++i) {
        append(BinEnergy(i));
        for (const Bins* column :
             {&state.Fluence, &state.EnergyFluence, &state.AirKerma, &state.WaterDose}) {
            out += ',';
            append((*column)[i]);
        }
        out += '\n';
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"The dosimetry chain of a tungsten-target X-ray beam, as JSON or CSV.",
                 "kivora-calc"};
    app.footer(HelpFooter);
    app.set_version_flag("--version", KIVORA_VERSION);
    app.add_option("--kv", options.typed.TubeVoltage, "tube voltage, kV")->capture_default_str();
    app.add_option("--angle", options.typed.TargetAngle, "target angle, degrees")
        ->capture_default_str();
    app.add_option("--inherent", options.typed.InherentFiltration, "inherent filtration, mm Al")
        ->capture_default_str();
    app.add_option("--al", options.typed.AddedAluminium, "added aluminium, mm")
        ->capture_default_str();
    app.add_option("--cu", options.typed.AddedCopper, "added copper, mm")->capture_default_str();
    app.add_flag("--as-typed", options.asTyped,
                 "read the values above as the spectrum window reads its boxes");
    app.add_option("--waveform", options.waveform,
                   "1 constant potential, 2 three-phase 12-pulse, 3 single-phase full-wave")
        ->capture_default_str();
    app.add_option("--coefficients", options.coefficients, "coefficient table");
    app.add_option("--scale", options.scale,
                   "K TEXT: the five totals rescaled from TEXT typed as quantity K "
                   "(1 fluence, 2 energy fluence, 3 air kerma, 4 exposure, 5 water dose)")
        ->expected(2);
    app.add_flag("--bins", options.bins, "print the 300 bins of each binned quantity");
    app.add_option("--repeat", options.repeat, "compute N times (for timing), print once")
        ->capture_default_str();
    app.add_option("--format", options.format, "json: every figure; csv: the bins alone")
        ->capture_default_str();
    int waveform = 1;
    int repeat = 1;
    try {
        app.parse(argc, argv);
        if (!options.asTyped) {
            const ConditionTexts& t = options.typed;
            RequireNumber("--kv", t.TubeVoltage);
            RequireNumber("--angle", t.TargetAngle);
            RequireNumber("--inherent", t.InherentFiltration);
            RequireNumber("--al", t.AddedAluminium);
            RequireNumber("--cu", t.AddedCopper);
        }
        if (const auto w = ReadCount(options.waveform, 1, 3))
            waveform = *w;
        else
            throw CLI::ValidationError("--waveform", "'" + options.waveform + "' is not 1, 2 or 3");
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

    QuantityState state;
    const fs::path table =
        options.coefficients ? fs::path(*options.coefficients) : DefaultCoefficientFile(argv[0]);
    if (const auto error = LoadCoefficients(state, table)) {
        std::cerr << *error << '\n';
        return ExitUsage;
    }
    state.Rectification = waveform;

    ChainOutcome outcome;
    for (int run = 0; run < repeat; ++run) outcome = RunWholeChain(state, options.typed);
    if (outcome.Rejection) {
        std::cerr << *outcome.Rejection << '\n';
        return ExitRejected;
    }

    if (options.format == "csv") {
        // The CSV has no place for them, and a spreadsheet would not show them.
        for (const ConditionCorrection& correction : outcome.Corrections)
            std::cerr << "kivora-calc: " << OptionName(correction.Field) << ": "
                      << correction.Warning << "; computed with " << correction.Replacement << '\n';
        std::cout << BinsCsv(state);
    } else {
        std::cout
            << Report(options, outcome, state).dump(2, ' ', false, json::error_handler_t::replace)
            << '\n';
    }
    // A closed standard output or a full disk shows only when the buffered text is written out.
    if (!std::cout.flush() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "kivora-calc: the output could not be written\n";
        return ExitWriteFailed;
    }
    return 0;
}
