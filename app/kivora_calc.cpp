// kivora-calc: the numbers of the dosimetry chain for one set of exposure conditions, as JSON.
// The conditions are read as texts, exactly as the spectrum window reads its text boxes.
//
// Exit status: 0 computed; 1 a condition was rejected (its warning on stderr); 2 the
// coefficient table could not be read, or the command line is wrong.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/BeamQuality.h"
#include "core/Coefficients.h"
#include "core/NumberText.h"
#include "core/Spectrum.h"
#include "core/SummaryConversion.h"
#include "core/WholeChain.h"

namespace {

using nlohmann::json;
using namespace kivora;

struct Options {
    ConditionTexts typed;
    int waveform = 1;
    std::string coefficients = CoefficientFileName;
    std::vector<std::string> scale;
    bool bins = false;
    int repeat = 1;
};

const char* FieldName(ConditionField field) {
    return field == ConditionField::TubeVoltage ? "TubeVoltage" : "InherentFiltration";
}

json BinsJson(const Bins& bins) { return json(std::vector<double>(bins.begin() + 1, bins.end())); }

json Report(const Options& options, const ChainOutcome& outcome, const QuantityState& state) {
    const SpectrumConditions& c = outcome.Conditions;
    json out;
    out["conditions"] = {{"TubeVoltage", c.TubeVoltage},
                         {"TargetAngle", c.TargetAngle},
                         {"InherentFiltration", c.InherentFiltration},
                         {"AddedAluminium", c.AddedAluminium},
                         {"AddedCopper", c.AddedCopper},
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
                   {"HomogeneityCoefficient", quality.Homogeneity}};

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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"The dosimetry chain of a tungsten-target X-ray beam, as JSON.", "kivora-calc"};
    app.add_option("--kv", options.typed.TubeVoltage, "tube voltage text, kV")
        ->capture_default_str();
    app.add_option("--angle", options.typed.TargetAngle, "target angle text, degrees")
        ->capture_default_str();
    app.add_option("--inherent", options.typed.InherentFiltration,
                   "inherent filtration text, mm Al")
        ->capture_default_str();
    app.add_option("--al", options.typed.AddedAluminium, "added aluminium text, mm")
        ->capture_default_str();
    app.add_option("--cu", options.typed.AddedCopper, "added copper text, mm")
        ->capture_default_str();
    app.add_option("--waveform", options.waveform,
                   "1 constant potential, 2 three-phase 12-pulse, 3 single-phase full-wave")
        ->check(CLI::Range(1, 3))
        ->capture_default_str();
    app.add_option("--coefficients", options.coefficients, "coefficient table")
        ->capture_default_str();
    app.add_option("--scale", options.scale,
                   "K TEXT: the five totals rescaled from TEXT typed as quantity K "
                   "(1 fluence, 2 energy fluence, 3 air kerma, 4 exposure, 5 water dose)")
        ->expected(2);
    app.add_flag("--bins", options.bins, "print the 300 bins of each binned quantity");
    app.add_option("--repeat", options.repeat, "compute N times (for timing), print once")
        ->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
        if (!options.scale.empty()) {
            int k = 0;
            const std::string& text = options.scale[0];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), k);
            if (error != std::errc() || end != text.data() + text.size() || k < 1 || k > 5)
                throw CLI::ValidationError("--scale", "K must be 1, 2, 3, 4 or 5");
        }
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << error.what() << "\n\n" << app.help();
        return 2;
    }

    QuantityState state;
    if (const auto error = LoadCoefficients(state, options.coefficients)) {
        std::cerr << *error << '\n';
        return 2;
    }
    state.Rectification = options.waveform;

    ChainOutcome outcome;
    for (int run = 0; run < options.repeat; ++run) outcome = RunWholeChain(state, options.typed);
    if (outcome.Rejection) {
        std::cerr << *outcome.Rejection << '\n';
        return 1;
    }

    std::cout << Report(options, outcome, state).dump(2, ' ', false, json::error_handler_t::replace)
              << '\n';
    return 0;
}
