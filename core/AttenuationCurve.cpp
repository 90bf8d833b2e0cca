#include "core/AttenuationCurve.h"

#include <algorithm>
#include <cmath>

#include "core/BeamQuality.h"
#include "core/NumberText.h"

namespace kivora {
namespace {

// A reading read from its row; Row counts from 1.
struct Reading {
    int Row = 0;
    double Aluminium = 0;
    double Value = 0;
};

std::optional<double> FiniteNumber(const std::string& text) {
    const std::optional<double> value = ReadWholeNumber(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// The rows read, or the first that cannot be used.
std::optional<Message> ReadRows(const std::vector<TransmissionTexts>& rows,
                                std::vector<Reading>& readings) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double row = double(k + 1);
        if (rows[k].Aluminium.empty() && rows[k].Reading.empty()) continue;
        const std::optional<double> aluminium = FiniteNumber(rows[k].Aluminium);
        const std::optional<double> value = FiniteNumber(rows[k].Reading);
        if (!aluminium || !value) return Message{MessageCode::TransmissionNotNumber, {row}};
        if (*aluminium < 0) return Message{MessageCode::TransmissionAluminiumNegative, {row}};
        if (!(*value > 0)) return Message{MessageCode::TransmissionReadingNotPositive, {row}};
        readings.push_back({int(k + 1), *aluminium, *value});
    }
    return std::nullopt;
}

// Among readings in order of thickness, the first pair that breaks what aluminium does: the same
// thickness twice, or more air kerma behind more aluminium.
std::optional<Message> OrderFault(const std::vector<Reading>& sorted) {
    for (std::size_t k = 1; k < sorted.size(); ++k) {
        const Reading& thinner = sorted[k - 1];
        const Reading& thicker = sorted[k];
        if (thicker.Aluminium == thinner.Aluminium)
            return Message{MessageCode::TransmissionAluminiumTwice,
                           {double(std::min(thinner.Row, thicker.Row)),
                            double(std::max(thinner.Row, thicker.Row))}};
    }
    for (std::size_t k = 1; k < sorted.size(); ++k)
        if (sorted[k].Value > sorted[k - 1].Value)
            return Message{MessageCode::TransmissionRises,
                           {double(sorted[k].Row), double(sorted[k - 1].Row)}};
    return std::nullopt;
}

}  // namespace

double Transmission(const BeamSnapshot& beam, double aluminiumMm) {
    if (beam.Rejection) return 0;
    const double open = AirKermaBehindAluminium(beam.State, 0);
    if (!(open > 0)) return 0;
    return AirKermaBehindAluminium(beam.State, aluminiumMm) / open;
}

AttenuationCurve AttenuationOf(const BeamSnapshot& beam) {
    AttenuationCurve curve;
    if (beam.Rejection || !(AirKermaBehindAluminium(beam.State, 0) > 0)) return curve;
    curve.HVL1 = beam.Quality.HVL1;
    curve.HVL2 = beam.Quality.HVL2;
    std::vector<double> thicknesses;
    const int steps = int(std::lround(AttenuationThickest / AttenuationStep));
    for (int k = 0; k <= steps; ++k) thicknesses.push_back(k * AttenuationStep);
    for (const double marked : {curve.HVL1, curve.HVL1 + curve.HVL2})
        if (marked > 0 && marked < AttenuationThickest) thicknesses.push_back(marked);
    std::sort(thicknesses.begin(), thicknesses.end());
    thicknesses.erase(std::unique(thicknesses.begin(), thicknesses.end()), thicknesses.end());
    for (const double t : thicknesses) curve.Points.push_back({t, Transmission(beam, t)});
    return curve;
}

ReadingsEvaluation EvaluateReadings(std::shared_ptr<const CoefficientTable> table,
                                    const BeamConditions& tube,
                                    const std::vector<TransmissionTexts>& rows) {
    ReadingsEvaluation evaluation;
    std::vector<Reading> readings;
    if (auto fault = ReadRows(rows, readings)) {
        evaluation.Rejection = std::move(fault);
        return evaluation;
    }
    std::stable_sort(readings.begin(), readings.end(),
                     [](const Reading& a, const Reading& b) { return a.Aluminium < b.Aluminium; });
    if (auto fault = OrderFault(readings)) {
        evaluation.Rejection = std::move(fault);
        return evaluation;
    }
    if (readings.empty() || readings.front().Aluminium != 0) {
        evaluation.Rejection = Message{MessageCode::TransmissionOpenMissing};
        return evaluation;
    }
    const double open = readings.front().Value;
    std::vector<TransmissionPoint> points;
    for (const Reading& reading : readings)
        points.push_back({reading.Aluminium, reading.Value / open});
    const auto half = std::find_if(points.begin(), points.end(), [](const TransmissionPoint& p) {
        return p.Transmission <= 0.5;
    });
    if (half == points.end()) {
        evaluation.Rejection =
            Message{MessageCode::TransmissionAboveHalf, {points.back().Transmission}};
        return evaluation;
    }
    // The first point is the open reading at 1, so a point at or below half has one before it.
    const TransmissionPoint& before = *(half - 1);
    const TransmissionPoint& after = *half;
    const double fraction = (std::log(0.5) - std::log(before.Transmission)) /
                            (std::log(after.Transmission) - std::log(before.Transmission));
    evaluation.HVL1 = std::lerp(before.Aluminium, after.Aluminium, fraction);
    evaluation.Points = std::move(points);
    evaluation.Match = MatchHvl1(std::move(table), tube, evaluation.HVL1);
    return evaluation;
}

}  // namespace kivora
