#pragma once
// The animated bar fill of a spectrum chart: light cyan bars for bins 2 to 300, one bar per tick
// of a timer that the chart owns, then the outline in light cyan at width 1 and the frame. The
// pace is set in time, so that a fill lasts the same on every machine and a class can follow the
// integral being built up; between bars the program idles and handles input as usual.

#include <chrono>
#include <functional>

#include "charts/ChartSurface.h"
#include "core/QuantityState.h"
#include "core/SpectrumQuantity.h"

namespace kivora {

// One bar every 5 ms: the 299 bars of a fill take about 1.5 s.
inline constexpr std::chrono::milliseconds kBarInterval{5};

// Starts filling the chart and returns at once; `finished` runs after the last bar, the outline
// and the frame are drawn. The bars are those of the state's array for the quantity, each scaled
// by the PlotMax that the state holds when it is drawn: a step recomputed during the fill (a
// second calculation) rescales the bars still to come, as it redraws the outline. The copy of the
// array for saving is taken as the fill starts and again with the final outline. A chart that is
// already filling goes on with its fill, and the request is ignored: the result is false.
// The state must outlive the chart.
bool StartBarFill(ChartSurface& surface, SpectrumQuantity quantity, const QuantityState& state,
                  std::function<void()> finished);

// Stops the chart's fill where it stands, without its outline and without its `finished`; the
// bars drawn stay. Nothing happens on a chart that is not filling.
void StopBarFill(ChartSurface& surface);

bool IsFilling(const ChartSurface& surface);
// How many charts are filling now, in the whole program.
int FillsRunning();

}  // namespace kivora
