#pragma once
#include <array>

#include "core/SummaryConversion.h"
#include "screens/kit/TableWindow.h"

class QAction;
class QLineEdit;

namespace kivora {

// The summary of the five totals: they are proportional, and a value typed for any one of them
// gives the other four; a chart of any of the four binned quantities.
class SummaryWindow final : public TableWindow {
  public:
    static constexpr char kName[] = "Form8";
    explicit SummaryWindow(Session& session);

    using TableWindow::PrepareEntry;
    // The same, for a caller that holds the state: it is the session's, which the lesson reads.
    void PrepareEntry(const QuantityState&) { PrepareEntry(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OfferBeamQuality(bool offered) override;

  private:
    std::array<QLineEdit*, SummaryQuantityCount> inputs_;  // in the order of the quantities
    QAction* beamQualityItem_;                             // in the chart's context menu
};

}  // namespace kivora
