#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// Step 2: the energy fluence spectrum ψ(E) = φ(E)·E and its total Ψ.
class EnergyFluenceStep final : public TableWindow {
  public:
    static constexpr char kName[] = "Form12";
    explicit EnergyFluenceStep(Session& session);
};

}  // namespace kivora
