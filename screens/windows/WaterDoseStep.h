#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// Step 5: the absorbed dose to water, d_water(E) = k(E) × the water/air ratio of the mass
// energy-absorption coefficients, and its total D_water.
class WaterDoseStep final : public TableWindow {
  public:
    static constexpr char kName[] = "Form7";
    explicit WaterDoseStep(Session& session);
};

}  // namespace kivora
