#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// The overview diagram, from which the walk through the five steps starts.
class OverviewWindow final : public TableWindow {
  public:
    static constexpr char kName[] = "Form1";
    explicit OverviewWindow(Session& session);
};

}  // namespace kivora
