#pragma once
// The steps that draw every spectrum chart on a ChartSurface: the empty axes and the stepped
// outline of a 300-bin array; charts/BarFill.h animates the bar fill with their pieces.
//
// Chart geometry in user units: the frame is the box (1000, 100)–(5500, 2100); photon energy
// E keV lies at x = 1000 + 30·E, so bin i spans 1000 + 15·(i − 1) + 7.5 to 1000 + 15·i + 7.5;
// a bin value v lies at y = 2100 − 2000·v / PlotMax. Bin 1 is never drawn. Each step scales by
// the PlotMax it is given and changes none; a PlotMax of 0 or one that is not finite leaves the
// chart without curve or bars. Bars and outline are cut at the frame's
// top side and base line, however far beyond them their heights lie.
//
// The steps that draw an array leave a copy of it as drawn with the surface (SetShownSpectrum),
// for saving as data, under the quantity it shows.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "charts/ChartSurface.h"
#include "core/QuantityState.h"
#include "core/SpectrumQuantity.h"

namespace kivora {

// One line of the y-axis caption, with its top-left corner at (x, y).
struct AxisCaption {
    AxisCaption(QString text, float x, float y, std::optional<int> pixelSize = std::nullopt)
        : text(std::move(text)), x(x), y(y), pixelSize(pixelSize) {}

    QString text;
    float x;
    float y;
    // This line's own font size; the surface's font size otherwise.
    std::optional<int> pixelSize;
};

// Grid, tick labels, axis title, the captions in the order given and the frame. Each text
// stands at its place; where the ink of a caption's lines would come nearer the frame's lines or
// the surface's edges than 3 pixels across or 1 up or down, the lines are condensed, and if that
// is not enough made smaller, all alike, until every one keeps clear. A line of its own size is
// fitted alone.
void DrawSpectrumAxes(ChartSurface& surface, const std::vector<AxisCaption>& captions);

// The last line of a y-axis caption when it is a symbol with a subscript, "d_water(E)": the
// letter at (x, y), the subscript in its own size on a lower line just after the letter's ink,
// and the rest on the letter's line just after the subscript's ink, wherever the font's widths
// put them.
struct SubscriptedCaption {
    QString letter;
    QString subscript;
    QString rest;
    float x;
    float y;
    float subscriptY;
    int subscriptPixels;
};

// The same, with that symbol after the other lines. The letter and the rest are set in the
// lines' font as fitted for the other lines.
void DrawSpectrumAxes(ChartSurface& surface, std::vector<AxisCaption> captions,
                      const SubscriptedCaption& symbol);

// The axes of the photon fluence chart φ(E).
void DrawFluenceAxes(ChartSurface& surface);
// The axes of the energy fluence chart ψ(E), on its own step and again on the air kerma step.
void DrawEnergyFluenceAxes(ChartSurface& surface);

// The stepped outline of bins 2 to 300 in light red at width 2, then the frame.
void DrawStepOutline(ChartSurface& surface, SpectrumQuantity quantity, const Bins& values,
                     double plotMax);

// The pieces the steps above are made of, for charts that put them together otherwise. They
// draw at the surface's current line width (the frame sets its own).

// The first bin that the charts draw; bin 1 (0.5 keV) never is.
inline constexpr int FirstDrawnBin = 2;

// Whether a chart can be scaled by PlotMax: neither 0 nor infinite nor NaN.
bool ScalesChart(double plotMax);
// The light cyan bar of bin i from the base line to the height of `value`, cut at the frame.
void FillBinBar(ChartSurface& surface, int i, double value, double plotMax);
// From the frame's lower left corner across a flat step over each of bins 2 to 300; the first
// segment is slanted, up to the left edge of bin 2. Cut at the frame's top side and base line.
void DrawBinOutline(ChartSurface& surface, const Bins& values, double plotMax,
                    PaletteColour colour);
// The black frame, at line width 2.
void DrawChartFrame(ChartSurface& surface);

}  // namespace kivora
