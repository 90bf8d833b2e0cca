#pragma once
// The scale every window is laid out at, fonts, pictures, charts and positions alike: 1, or
// less on a screen too small for the windows. Set once as the program starts, before any window
// is made; a window made at one scale keeps its size.

namespace kivora {

double LayoutScale();
void SetLayoutScale(double scale);

// A length in pixels at the layout's scale, rounded to whole pixels.
int ScaledPixels(double pixels);

}  // namespace kivora
