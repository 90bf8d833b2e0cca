#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// The note on how the ratio of the mass energy-absorption coefficients is found, opened from
// step 5.
class CoefficientRatioNote final : public TableWindow {
  public:
    static constexpr char kName[] = "Form13";
    explicit CoefficientRatioNote(Session& session);
};

}  // namespace kivora
