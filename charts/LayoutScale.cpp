#include "charts/LayoutScale.h"

#include <cmath>

namespace kivora {
namespace {

double& Scale() {
    static double scale = 1;
    return scale;
}

}  // namespace

double LayoutScale() { return Scale(); }

void SetLayoutScale(double scale) { Scale() = scale; }

int ScaledPixels(double pixels) { return static_cast<int>(std::lround(pixels * Scale())); }

}  // namespace kivora
