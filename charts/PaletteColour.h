#pragma once
// The standard 16-colour palette through which every chart names its colours.

#include <QColor>

namespace kivora {

// Index into the palette; PaletteColour{12} and PaletteColour::LightRed are the same colour.
enum class PaletteColour : unsigned char {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    DarkYellow,
    LightGrey,
    Grey,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    LightYellow,
    White,
};

QColor PaletteRgb(PaletteColour colour);

}  // namespace kivora
