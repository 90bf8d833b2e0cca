#include "charts/SummaryChart.h"

#include "charts/LayoutScale.h"
#include "charts/SpectrumChart.h"

namespace kivora {
namespace {

// Font sizes at 96 dpi, held as pixels like every font of the screens (at the layout's scale):
// the subscript "water" is 10 pt; after it the surface's font is set to 16 pt.
constexpr double SubscriptPixels = 13;
constexpr double AfterWaterDosePixels = 21;

void DrawAxes(ChartSurface& surface, SpectrumQuantity quantity) {
    switch (quantity) {
        case SpectrumQuantity::PhotonFluence:
            DrawFluenceAxes(surface);
            return;
        case SpectrumQuantity::EnergyFluence:
            DrawSpectrumAxes(surface, {{"Relative", 200, 300},
                                       {"Energy", 230, 500},
                                       {"Fluence", 230, 700},
                                       {QStringLiteral("ψ(E)"), 250, 900}});
            return;
        case SpectrumQuantity::AirKerma:
            DrawSpectrumAxes(surface, {{"Relative", 200, 300},
                                       {"Air", 230, 475},
                                       {"Kerma", 230, 650},
                                       {"k(E)", 250, 900}});
            return;
        case SpectrumQuantity::WaterDose: {
            DrawSpectrumAxes(surface,
                             {{"Relative", 200, 300}, {"Water", 230, 475}, {"Dose", 230, 650}},
                             {.letter = "D",
                              .subscript = "water",
                              .rest = "(E)",
                              .x = 120,
                              .y = 850,
                              .subscriptY = 900,
                              .subscriptPixels = ScaledPixels(SubscriptPixels)});
            QFont font = surface.font();
            font.setPixelSize(ScaledPixels(AfterWaterDosePixels));
            surface.setFont(font);
            return;
        }
    }
}

}  // namespace

void DrawSummarySpectrum(ChartSurface& surface, QuantityState& state, SpectrumQuantity quantity) {
    const Bins& values = BinsOf(state, quantity);
    surface.ClearSurface();
    surface.SetShownSpectrum(quantity, values);
    DrawAxes(surface, quantity);
    state.PlotMax = LargestBin(values);
    if (ScalesChart(state.PlotMax)) {
        surface.SetLineWidth(1);
        for (int i = 2; i <= BinCount; ++i) FillBinBar(surface, i, values[i], state.PlotMax);
        DrawBinOutline(surface, values, state.PlotMax, PaletteColour::LightRed);
    }
    DrawChartFrame(surface);
}

}  // namespace kivora
