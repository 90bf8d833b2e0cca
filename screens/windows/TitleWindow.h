#pragma once
#include "screens/kit/TableWindow.h"

namespace kivora {

// The title window, the first window of the program.
class TitleWindow final : public TableWindow {
  public:
    static constexpr char kName[] = "Form14";
    explicit TitleWindow(Session& session);
};

}  // namespace kivora
