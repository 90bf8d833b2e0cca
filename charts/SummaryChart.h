#pragma once
// The summary's spectrum chart: one of the four binned quantities, scaled to its own largest bin
// and drawn in one go.

#include "charts/ChartSurface.h"
#include "core/QuantityState.h"
#include "core/SpectrumQuantity.h"

namespace kivora {

// Clears the surface and draws the axes with the quantity's y-axis captions; sets PlotMax to the
// largest of bins 1 to 300 (0 when none is positive) and leaves it so; then, without pause, the
// light cyan bars of bins 2 to 300, over them the light red step outline 1 pixel wide, and the
// frame. Without a positive bin the chart keeps only its axes and frame. The water dose captions
// leave the surface's font at 16 pt, which later charts on the surface write with. The surface
// keeps a copy of the array for saving as data.
void DrawSummarySpectrum(ChartSurface& surface, QuantityState& state, SpectrumQuantity quantity);

}  // namespace kivora
