#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

class LineControl;
class OverlaidLabel;

// The note on the units of kerma, opened from the introduction to step 3.
class KermaUnitsNote final : public TableWindow {
  public:
    static constexpr char kName[] = "Form6";
    explicit KermaUnitsNote(Session& session);

  private:
    // The controls the underline is fitted to, bound once the table has made them.
    struct Controls {
        OverlaidLabel* factor;  // the line that turns 1 [keV/g] into 1.602×10⁻¹⁶ ×10³ [J/kg]
        QWidget* lastExponent;  // the ³ of that factor
        LineControl* underline;
    };
    Controls BindControls() const;

    void UnderlineFactor();

    const Controls controls_;
};

}  // namespace kivora
