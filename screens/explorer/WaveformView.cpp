#include "screens/explorer/WaveformView.h"

#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <cmath>
#include <numbers>

#include "charts/PaletteColour.h"
#include "core/BeamSnapshot.h"
#include "core/Spectrum.h"

namespace kivora {

double FirstReached(const std::vector<double>& curve, double voltage) {
    const double degreesPerSample = 360.0 / curve.size();
    // Within rounding of the curve's own sines.
    constexpr double tolerance = 1e-9;
    for (std::size_t k = 0; k < curve.size(); ++k) {
        if (curve[k] < voltage - tolerance) continue;
        if (k == 0 || curve[k] - curve[k - 1] <= 0) return k * degreesPerSample;
        const double fraction = (voltage - curve[k - 1]) / (curve[k] - curve[k - 1]);
        return (k - 1 + std::clamp(fraction, 0.0, 1.0)) * degreesPerSample;
    }
    return 0;
}

WaveformView::WaveformView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    QChart& chart = *this->chart();
    chart.setMargins(QMargins(2, 2, 2, 2));
    // Beside the plot rather than under it: on a small screen the window has more room across
    // than down, and a plot squeezed in height elides its axes' texts.
    chart.legend()->setAlignment(Qt::AlignRight);

    auto* curve = new QLineSeries;
    curve->setName(tr("管電圧"));
    curve->setPen(QPen(PaletteRgb(PaletteColour::Blue), 2));
    auto* phases = new QScatterSeries;
    phases->setName(tr("平均する位相"));
    phases->setMarkerSize(6);
    phases->setColor(PaletteRgb(PaletteColour::LightRed));
    phases->setBorderColor(PaletteRgb(PaletteColour::Red));
    chart.addSeries(curve);
    chart.addSeries(phases);

    auto* phase = new QValueAxis;
    phase->setRange(0, 360);
    phase->setTickCount(5);
    phase->setLabelFormat("%.0f");
    phase->setTitleText(tr("電源の位相 [度]"));
    auto* voltage = new QValueAxis;
    voltage->setRange(0, 1.05);
    // Ticks at round steps from 0, not at thirds of the range.
    voltage->setTickType(QValueAxis::TicksDynamic);
    voltage->setTickAnchor(0);
    voltage->setTickInterval(0.5);
    voltage->setLabelFormat("%.1f");
    voltage->setTitleText(tr("管電圧 / ピーク"));
    QFont labels = font();
    labels.setPointSizeF(labels.pointSizeF() * 0.85);
    for (QValueAxis* axis : {phase, voltage}) {
        axis->setTitleFont(labels);
        axis->setLabelsFont(labels);
    }
    chart.legend()->setFont(labels);
    chart.addAxis(phase, Qt::AlignBottom);
    chart.addAxis(voltage, Qt::AlignLeft);
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(phase);
        series->attachAxis(voltage);
    }
}

void WaveformView::Show(Waveform waveform) {
    const std::vector<double> samples = WaveformCurve(waveform, kSamples);
    QList<QPointF> curve;
    for (std::size_t k = 0; k < samples.size(); ++k)
        curve.append({360.0 * k / samples.size(), samples[k]});
    curve.append({360.0, samples.front()});  // the period closes where it began
    QList<QPointF> phases;
    for (const WaveformPhase& phase : WaveformPhases(waveform)) {
        const double voltage = std::sin(phase.Angle * std::numbers::pi / 180);
        phases.append({FirstReached(samples, voltage), voltage});
    }
    const QList<QAbstractSeries*> series = chart()->series();
    static_cast<QLineSeries*>(series[0])->replace(curve);
    static_cast<QScatterSeries*>(series[1])->replace(phases);
}

}  // namespace kivora
