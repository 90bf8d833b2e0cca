#pragma once
// The explorer's attenuation curve: the air kerma transmitted behind 0–20 mm of extra aluminium
// on a logarithmic axis for the live beam and the pinned ones, each marked where it falls to a
// half (HVL1) and a quarter (HVL1 + HVL2); and a table where the student types their own
// transmission readings, drawn against the curves, with the HVL1 they give and the added
// aluminium the model needs to match it on the live beam's tube.

#include <QChartView>
#include <QColor>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/AttenuationCurve.h"

class QLabel;
class QLineSeries;
class QLogValueAxis;
class QScatterSeries;
class QTableWidget;
class QValueAxis;

namespace kivora {

class AttenuationPanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kReadingRows = 8;

    struct Beam {
        QString label;  // its series' name
        QColor colour;
        BeamSnapshot beam;
    };

    explicit AttenuationPanel(std::shared_ptr<const CoefficientTable> table,
                              QWidget* parent = nullptr);
    ~AttenuationPanel() override;

    // The beams drawn, the live one first; the readings are matched on the first one's tube.
    // While the panel is hidden nothing is computed until it is shown.
    void Show(std::vector<Beam> beams);

    // Types a row of the readings table (from 0) as the student does.
    void SetReading(int row, const QString& aluminium, const QString& reading);
    const ReadingsEvaluation& Evaluation() const { return evaluation_; }
    // The curves as drawn, in the order given to Show.
    const std::vector<AttenuationCurve>& Curves() const { return curves_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Redraw();
    void Evaluate();
    void ShowEvaluation();
    void SetTransmissionRange();

    std::shared_ptr<const CoefficientTable> coefficients_;
    std::vector<Beam> beams_;
    std::vector<AttenuationCurve> curves_;
    ReadingsEvaluation evaluation_;
    bool stale_ = false;

    QChartView* chart_ = nullptr;
    QValueAxis* aluminiumAxis_ = nullptr;
    QLogValueAxis* transmissionAxis_ = nullptr;
    std::vector<QLineSeries*> lines_;
    std::vector<QScatterSeries*> layers_;  // each curve's half and quarter
    QScatterSeries* readings_ = nullptr;
    QScatterSeries* readingsHalf_ = nullptr;
    QTableWidget* readingsTable_ = nullptr;
    QLabel* result_ = nullptr;
};

}  // namespace kivora
