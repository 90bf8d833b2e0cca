#include "charts/SpectrumChart.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "charts/ChartSeams.h"

namespace kivora {
namespace {

constexpr float FrameLeft = 1000;
constexpr float FrameTop = 100;
constexpr float FrameRight = 5500;
constexpr float BaseLine = 2100;
// Distance from the base line to the top side, where PlotMax lies.
constexpr double ValueSpan = 2000;
constexpr int FirstDrawnBin = 2;
// A height beyond ±FarOff is pinned there before it becomes a float: far enough outside the
// surface (2500 units high) that the clipped risers keep their course where they are visible.
constexpr double FarOff = 1e6;

float BinLeft(int i) { return 1000 + 15 * (i - 1) + 7.5f; }
float BinRight(int i) { return 1000 + 15 * i + 7.5f; }

float ValueY(double value, double plotMax) {
    const double y = BaseLine - value * ValueSpan / plotMax;
    // A bin that is not a number has no height.
    if (std::isnan(y)) return BaseLine;
    return static_cast<float>(std::clamp(y, -FarOff, FarOff));
}

}  // namespace

bool ScalesChart(double plotMax) { return plotMax != 0 && std::isfinite(plotMax); }

void FillBinBar(ChartSurface& surface, int i, double value, double plotMax) {
    surface.FillBox(BinLeft(i), BaseLine, BinRight(i), ValueY(value, plotMax),
                    PaletteColour::LightCyan);
}

void DrawBinOutline(ChartSurface& surface, const Bins& values, double plotMax,
                    PaletteColour colour) {
    surface.PlotPoint(FrameLeft, BaseLine, PaletteColour::Black);
    for (int i = FirstDrawnBin; i <= BinCount; ++i) {
        const float y = ValueY(values[i], plotMax);
        surface.LineTo(BinLeft(i), y, colour);
        surface.LineTo(BinRight(i), y, colour);
    }
}

void DrawChartFrame(ChartSurface& surface) {
    surface.SetLineWidth(2);
    surface.DrawBox(FrameLeft, FrameTop, FrameRight, BaseLine, PaletteColour::Black);
}

void DrawSpectrumAxes(ChartSurface& surface, const std::vector<AxisCaption>& captions) {
    if (DrawingHalted()) return;
    surface.SetLineWidth(1);
    for (int x = 1300; x <= 5200; x += 300)  // every 10 keV
        surface.DrawLine(x, FrameTop, x, BaseLine, PaletteColour::Grey);
    for (int y = 300; y <= 1900; y += 200)  // every tenth of PlotMax
        surface.DrawLine(FrameLeft, y, FrameRight, y, PaletteColour::Grey);
    surface.DrawText(1000, 2120, "0");
    surface.DrawText(2450, 2120, "50");
    surface.DrawText(3900, 2120, "100");
    surface.DrawText(5400, 2120, "150");
    surface.DrawText(3000, 2250, "Photon energy (E) in keV");
    for (const AxisCaption& caption : captions) {
        if (caption.pixelSize) {
            QFont font = surface.font();
            font.setPixelSize(*caption.pixelSize);
            surface.DrawText(caption.x, caption.y, caption.text, font);
        } else {
            surface.DrawText(caption.x, caption.y, caption.text);
        }
    }
    DrawChartFrame(surface);
}

void DrawFluenceAxes(ChartSurface& surface) {
    DrawSpectrumAxes(surface, {{"Relative", 200, 300},
                               {"Photon", 230, 500},
                               {"Fluence", 230, 700},
                               {QStringLiteral("φ(E)"), 250, 900}});
}

void DrawStepOutline(ChartSurface& surface, SpectrumQuantity quantity, const QuantityState& state) {
    if (DrawingHalted()) return;
    const Bins& values = BinsOf(state, quantity);
    surface.SetShownSpectrum(quantity, values);
    surface.SetLineWidth(2);
    if (ScalesChart(state.PlotMax))
        DrawBinOutline(surface, values, state.PlotMax, PaletteColour::LightRed);
    DrawChartFrame(surface);
}

bool AnimateBarFill(ChartSurface& surface, SpectrumQuantity quantity, const QuantityState& state) {
    // Processing input lets handlers run inside the animation; one of them may destroy the
    // surface with its window, after which `surface` must not be touched again.
    const QPointer<ChartSurface> alive(&surface);
    const auto mayDraw = [&alive] { return alive && !DrawingHalted(); };
    if (!mayDraw()) return false;
    const Bins& values = BinsOf(state, quantity);
    surface.SetShownSpectrum(quantity, values);
    surface.SetLineWidth(1);
    for (int i = FirstDrawnBin; i <= BinCount; ++i) {
        if (ScalesChart(state.PlotMax)) FillBinBar(surface, i, values[i], state.PlotMax);
        // The bar is on screen before the pause; offscreen or before the window is exposed
        // repaint() does nothing and the posted update is painted by processEvents().
        surface.repaint();
        QCoreApplication::processEvents();
        if (!mayDraw()) return false;
        RunBarPause();
        if (!mayDraw()) return false;
    }
    surface.SetShownSpectrum(quantity, values);
    if (ScalesChart(state.PlotMax))
        DrawBinOutline(surface, values, state.PlotMax, PaletteColour::LightCyan);
    DrawChartFrame(surface);
    return true;
}

}  // namespace kivora
