#include "core/MeasuredBeam.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/NumberText.h"

namespace kivora {
namespace {

// One entry of the measurement, read, or why it cannot be used.
struct Entry {
    std::optional<double> Value;  // nothing when left empty
    std::optional<Message> Rejection;
};

// The codes of one entry that cannot be used.
struct EntryFaults {
    MessageCode NotNumber;
    MessageCode NotPositive;
    std::optional<MessageCode> Missing{};  // set for an entry that is required
};

// Nothing but spaces, the ideographic space of a Japanese input method among them.
bool IsBlank(std::string_view text) {
    constexpr std::string_view IdeographicSpace = "\u3000";
    while (!text.empty()) {
        if (text.starts_with(IdeographicSpace))
            text.remove_prefix(IdeographicSpace.size());
        else if (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')
            text.remove_prefix(1);
        else
            return false;
    }
    return true;
}

// A blank text is an error when the entry is required, else no value.
Entry ReadEntry(std::string_view text, const EntryFaults& faults) {
    if (IsBlank(text)) {
        if (faults.Missing) return {std::nullopt, Message{*faults.Missing}};
        return {};
    }
    const std::optional<double> value = ReadWholeNumber(text);
    if (!value) return {std::nullopt, Message{faults.NotNumber}};
    if (!(*value > 0) || !std::isfinite(*value)) return {std::nullopt, Message{faults.NotPositive}};
    return {value, std::nullopt};
}

// The shortest text that ParseNumber reads back as this very value.
std::string ExactText(double value) {
    std::array<char, 32> text;
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific)
            .ptr;
    return std::string(text.data(), end);
}

}  // namespace

MeasurementFit FitMeasurement(std::shared_ptr<const CoefficientTable> table,
                              const BeamConditions& tube, const MeasurementTexts& measured) {
    MeasurementFit fit;
    if (IsBlank(measured.HVL1)) {
        fit.Rejection = Message{MessageCode::Hvl1Missing};
        return fit;
    }
    const std::optional<double> hvl1 = ReadWholeNumber(measured.HVL1);
    if (!hvl1) {
        fit.Rejection = Message{MessageCode::Hvl1NotNumber};
        return fit;
    }
    using enum MessageCode;
    const Entry hvl2 = ReadEntry(measured.HVL2, {Hvl2NotNumber, Hvl2NotPositive});
    const Entry kerma = ReadEntry(measured.AirKerma, {AirKermaNotNumber, AirKermaNotPositive});
    const bool perMas = kerma.Value && measured.Unit == KermaUnit::MicroGrayPerMas;
    const Entry mas =
        perMas ? ReadEntry(measured.Mas, {MasNotNumber, MasNotPositive, MasMissing}) : Entry{};
    const Entry distance =
        perMas ? ReadEntry(measured.Distance,
                           {DistanceNotNumber, DistanceNotPositive, DistanceMissing})
               : Entry{};
    for (const Entry* entry : {&hvl2, &kerma, &mas, &distance})
        if (entry->Rejection) {
            fit.Rejection = entry->Rejection;
            return fit;
        }

    HvlMatch match = MatchHvl1(std::move(table), tube, *hvl1);
    if (const auto warning = MatchWarning(match)) {
        fit.Rejection = warning;
        return fit;
    }
    fit.Match = std::move(match);
    fit.MeasuredHVL1 = *hvl1;
    const BeamQuality& model = fit.Match.Beam.Quality;
    if (hvl2.Value) {
        fit.MeasuredHVL2 = hvl2.Value;
        fit.MeasuredHomogeneity = *hvl1 / *hvl2.Value;
        fit.HVL2Difference = model.HVL2 - *hvl2.Value;
        fit.HomogeneityDifference = model.Homogeneity - *fit.MeasuredHomogeneity;
    }
    if (kerma.Value) {
        // The Gy typed goes to the summary's conversion as typed, as in the summary window.
        const std::string text =
            perMas ? ExactText(*kerma.Value * *mas.Value * 1e-6) : measured.AirKerma;
        fit.AirKerma = ParseNumber(text);
        fit.Distance = distance.Value;
        fit.Totals = ScaleTotals(fit.Match.Beam.State, 3, text);
    }
    return fit;
}

}  // namespace kivora
