#pragma once
// The explorer's spectrum chart: one quantity per bin over 0–150 keV for several beams, the last
// drawn on top; the value under the pointer; a linear or logarithmic value axis; a context menu
// that copies the chart, saves it as a PNG at twice its resolution, or saves every spectrum shown
// as CSV.

#include <QChartView>
#include <QColor>
#include <optional>
#include <vector>

#include "charts/ChartExport.h"
#include "core/SpectrumQuantity.h"
#include "screens/explorer/RoundScale.h"

class QAbstractAxis;
class QLineSeries;
class QMenu;

namespace kivora {

// The quantity's symbol and unit, as the value axis is titled: "φ(E) [1/cm² /0.5 keV]",
// each bin holding what falls in its 0.5 keV.
QString QuantityAxisTitle(SpectrumQuantity quantity);
// The quantity as the explorer's choice names it.
QString QuantityName(SpectrumQuantity quantity);

class SpectrumView : public QChartView {
    Q_OBJECT

  public:
    struct Curve {
        QString label;           // in the legend
        NamedSpectrum spectrum;  // its name heads its column in the CSV
        QColor colour;
    };

    explicit SpectrumView(QWidget* parent = nullptr);

    // Draws the curves, each in its colour, the first on top; the pointer's readout follows the
    // first.
    void Show(SpectrumQuantity quantity, std::vector<Curve> curves);
    void SetLogarithmic(bool logarithmic);
    bool Logarithmic() const { return logarithmic_; }

    // The energy and value under the pointer, empty while it is off the plot.
    QString Readout() const;
    // Reads out the bin nearest to `energy` (keV), as if the pointer stood there.
    void PointAt(std::optional<double> energy);

    // The context menu, owned by the caller.
    QMenu* CreateContextMenu();
    // What the menu's items do.
    void CopyImage();
    void SaveImage();
    void SaveData();

  signals:
    void ReadoutChanged(const QString& readout);

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // Draws curves_, replacing the points of those that differ from `previous` (all of them when
    // it is empty).
    void Redraw(const std::vector<Curve>& previous);
    void SetValueRange(double largest, double smallest);
    void StyleAxis(QAbstractAxis& axis) const;
    void UpdateReadout();

    SpectrumQuantity quantity_ = SpectrumQuantity::PhotonFluence;
    std::vector<Curve> curves_;
    std::vector<QLineSeries*> lines_;  // one per curve
    QAbstractAxis* energyAxis_ = nullptr;
    QAbstractAxis* valueAxis_ = nullptr;
    bool logarithmic_ = false;
    // The linear axis's scale, held while the largest value stays within it.
    std::optional<RoundScale> heldScale_;
    std::optional<double> pointed_;  // keV
};

}  // namespace kivora
