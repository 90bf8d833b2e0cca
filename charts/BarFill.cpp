#include "charts/BarFill.h"

#include <QPointer>
#include <QTimer>

#include "charts/ChartSeams.h"
#include "charts/SpectrumChart.h"

namespace kivora {
namespace {

int& FillCount() {
    static int running = 0;
    return running;
}

// A child of the chart, so that the fill and its timer go with a chart that is destroyed
// mid-fill (its window closed), and `finished`, which belongs to that window, never runs then.
class BarFill final : public QObject {
    Q_OBJECT

  public:
    BarFill(ChartSurface& surface, SpectrumQuantity quantity, const QuantityState& state,
            std::function<void()> finished)
        : QObject(&surface),
          surface_(surface),
          quantity_(quantity),
          state_(state),
          finished_(std::move(finished)) {
        ++FillCount();
        surface_.SetShownSpectrum(quantity_, BinsOf(state_, quantity_));
        surface_.SetLineWidth(1);
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(CurrentBarPace().interval);
        connect(&timer_, &QTimer::timeout, this, &BarFill::DrawNextBar);
        timer_.start();
    }
    ~BarFill() override { Stop(); }

    bool Running() const { return timer_.isActive(); }

    // Idempotent; the object goes once control is back in the event loop.
    void Stop() {
        if (!timer_.isActive()) return;
        timer_.stop();
        --FillCount();
        deleteLater();
    }

  private:
    void DrawNextBar() {
        const int bar = next_++;
        const Bins& values = BinsOf(state_, quantity_);
        if (ScalesChart(state_.PlotMax)) FillBinBar(surface_, bar, values[bar], state_.PlotMax);
        if (const auto& afterBar = CurrentBarPace().afterBar) {
            // What runs after a bar may stop this fill or end its window.
            const QPointer<BarFill> self(this);
            afterBar(bar);
            if (!self || !Running()) return;
        }
        if (bar == BinCount) Finish();
    }

    void Finish() {
        Stop();
        const Bins& values = BinsOf(state_, quantity_);
        surface_.SetShownSpectrum(quantity_, values);
        if (ScalesChart(state_.PlotMax))
            DrawBinOutline(surface_, values, state_.PlotMax, PaletteColour::LightCyan);
        DrawChartFrame(surface_);
        if (finished_) finished_();
    }

    ChartSurface& surface_;
    const SpectrumQuantity quantity_;
    const QuantityState& state_;
    const std::function<void()> finished_;
    int next_ = FirstDrawnBin;
    // A child, so that the chart's tests can find the timer that sets the pace.
    QTimer timer_{this};
};

BarFill* RunningFill(const ChartSurface& surface) {
    // A stopped fill lingers until it is deleted; only one fill runs at a time.
    for (BarFill* fill : surface.findChildren<BarFill*>(Qt::FindDirectChildrenOnly))
        if (fill->Running()) return fill;
    return nullptr;
}

}  // namespace

bool StartBarFill(ChartSurface& surface, SpectrumQuantity quantity, const QuantityState& state,
                  std::function<void()> finished) {
    if (RunningFill(surface)) return false;
    new BarFill(surface, quantity, state, std::move(finished));
    return true;
}

void StopBarFill(ChartSurface& surface) {
    if (BarFill* fill = RunningFill(surface)) fill->Stop();
}

bool IsFilling(const ChartSurface& surface) { return RunningFill(surface) != nullptr; }

int FillsRunning() { return FillCount(); }

}  // namespace kivora

#include "BarFill.moc"
