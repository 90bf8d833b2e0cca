#include "charts/PaletteColour.h"

#include <array>

namespace kivora {

QColor PaletteRgb(PaletteColour colour) {
    static constexpr std::array<QRgb, 16> palette = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
    };
    // An index past 15 can only come from a cast; it wraps rather than read outside the table.
    return QColor(palette[static_cast<std::size_t>(colour) % palette.size()]);
}

}  // namespace kivora
