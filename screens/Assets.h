#pragma once
// The stored pictures that come with the program (assets/kivora.qrc).

#include <QIcon>

namespace kivora {

// The 32 × 32 icon that every window carries.
QIcon WindowIcon();

}  // namespace kivora
