#pragma once
#include <array>

#include "core/SpectrumQuantity.h"
#include "core/SummaryConversion.h"
#include "screens/kit/TableWindow.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kivora {

class ChartSurface;

// The summary of the five totals: they are proportional, and a value typed for any one of them
// gives the other four; a chart of any of the four binned quantities.
class SummaryWindow final : public TableWindow {
  public:
    static constexpr char kName[] = "Form8";
    explicit SummaryWindow(Session& session);

    // On the way here from the water dose step: the photon fluence chart with its option
    // selected, the totals of the state in the display row, the input row empty.
    void PrepareEntry(const QuantityState& state);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // An option of the chart and the quantity it draws.
    struct ChartOption {
        QRadioButton* button;
        SpectrumQuantity quantity;
    };
    // The controls the handlers reach, bound once the table has made them. The rows of totals
    // and input boxes are in the order of the quantities: photon fluence, energy fluence, air
    // kerma, exposure, water absorbed dose.
    struct Controls {
        ChartSurface* chart;
        std::array<ChartOption, 4> chartOptions;  // the photon fluence first
        QPushButton* drawChart;
        QPushButton* end;
        std::array<QLabel*, SummaryQuantityCount> totals;
        std::array<QLineEdit*, SummaryQuantityCount> inputs;
    };
    Controls BindControls() const;

    void OnDrawChart();
    void OnEnd();
    // The five input boxes with the values of the beam scaled so that quantity k (1 to 5) has
    // the value typed into its box.
    void ScaleInto(int k);

    const Controls controls_;
    QAction* beamQualityItem_;  // in the chart's context menu
};

}  // namespace kivora
