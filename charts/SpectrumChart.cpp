#include "charts/SpectrumChart.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace kivora {
namespace {

constexpr float FrameLeft = 1000;
constexpr float FrameTop = 100;
constexpr float FrameRight = 5500;
constexpr float BaseLine = 2100;
constexpr int FrameWidth = 2;
// Distance from the base line to the top side, where PlotMax lies.
constexpr double ValueSpan = 2000;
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

// Bars and outline are cut where they leave the frame: at its top side and base line (scaled by
// a PlotMax that another array left, they may stand far taller than the frame), and at the right
// edge of the last bin, 7.5 units beyond the frame's right side, where the outline ends. What
// lies inside is drawn as without the cut. Held only while drawing without yielding, since a
// handler run from the bar animation's input may draw the axes on the same surface.
class ClippedToFrame {
  public:
    explicit ClippedToFrame(ChartSurface& surface) : surface_(surface) {
        surface.SetClip(FrameLeft, FrameTop, BinRight(BinCount), BaseLine);
    }
    ~ClippedToFrame() { surface_.ClearClip(); }
    ClippedToFrame(const ClippedToFrame&) = delete;
    ClippedToFrame& operator=(const ClippedToFrame&) = delete;

  private:
    ChartSurface& surface_;
};

// Pixels (at one device pixel to the pixel) that a text's ink keeps from the frame's lines and
// the surface's edges: across, where the font's width decides it, enough to show the gap; up and
// down, where the places decide it (the tick labels stand 20 units below the frame, two pixels on
// the summary's chart), at least one.
constexpr double RoomAcross = 3;
constexpr double RoomUpDown = 1;
// How far a text may be condensed (percent of its width) before it is made smaller instead.
constexpr int MostCondensed = 15;
constexpr int SmallestPixels = 6;
// Pixels between a subscript's ink and the ink on either side of it, and how far (in ems of
// the line) its baseline lies at least below the line's.
constexpr double kSubscriptGap = 1.5;
constexpr double kSubscriptDrop = 0.2;

// Whether a text of the axes, which all stand outside the frame, keeps its room from the frame,
// the surface's edges and the ink of another text.
bool KeepsClear(ChartSurface& surface, const QRectF& ink, const QRectF& other) {
    const double across = RoomAcross * surface.devicePixelRatio();
    const double upDown = RoomUpDown * surface.devicePixelRatio();
    const QRectF around = ink.adjusted(-across, -upDown, across, upDown);
    const QRect frame = surface.BoxPixels(FrameLeft, FrameTop, FrameRight, BaseLine, FrameWidth);
    return QRectF(surface.Image().rect()).contains(around) && !around.intersects(QRectF(frame)) &&
           !around.intersects(other);
}

// A text at its top-left corner in user units.
struct PlacedText {
    float x;
    float y;
    QString text;
};

// The stand-in fonts are wider than those the texts' places were laid out for: at 15.75 pt
// "Relative" and "Fluence" reach into the frame's left side on the smaller charts. A text that
// keeps its room keeps its font; otherwise it is condensed, a percent at a time down to
// MostCondensed, and then made a pixel smaller at a time, until it keeps its room. One that no
// font would fit (a text placed too close to the frame) keeps its own. The font is recorded with
// the text, so the chart drawn again at twice the size shows the same fit.
QFont FittedFont(ChartSurface& surface, const std::vector<PlacedText>& texts, const QFont& font,
                 const QRectF& other = {}) {
    // Each text keeps its room from the frame, the edges, `other` and the texts before it.
    const auto fits = [&](const QFont& tried) {
        std::vector<QRectF> inks;
        for (const PlacedText& placed : texts) {
            if (placed.text.isEmpty()) continue;  // no ink
            const QRectF ink = surface.TextInk(placed.x, placed.y, placed.text, tried);
            if (!KeepsClear(surface, ink, other)) return false;
            const double upDown = RoomUpDown * surface.devicePixelRatio();
            const QRectF around = ink.adjusted(0, -upDown, 0, upDown);
            if (std::any_of(inks.begin(), inks.end(),
                            [&](const QRectF& before) { return around.intersects(before); }))
                return false;
            inks.push_back(ink);
        }
        return true;
    };
    if (fits(font)) return font;
    QFont tried = font;
    const int width = font.stretch() > 0 ? font.stretch() : int(QFont::Unstretched);
    for (int stretch = width - 1; stretch >= width - MostCondensed; --stretch) {
        tried.setStretch(stretch);
        if (fits(tried)) return tried;
    }
    for (int pixels = QFontInfo(font).pixelSize() - 1; pixels >= SmallestPixels; --pixels) {
        tried.setPixelSize(pixels);
        if (fits(tried)) return tried;
    }
    return font;
}

void DrawFittedText(ChartSurface& surface, float x, float y, const QString& text,
                    const QFont& font) {
    surface.DrawText(x, y, text, FittedFont(surface, {{x, y, text}}, font));
}

}  // namespace

bool ScalesChart(double plotMax) { return plotMax != 0 && std::isfinite(plotMax); }

void FillBinBar(ChartSurface& surface, int i, double value, double plotMax) {
    const ClippedToFrame clipped(surface);
    surface.FillBox(BinLeft(i), BaseLine, BinRight(i), ValueY(value, plotMax),
                    PaletteColour::LightCyan);
}

void DrawBinOutline(ChartSurface& surface, const Bins& values, double plotMax,
                    PaletteColour colour) {
    const ClippedToFrame clipped(surface);
    surface.PlotPoint(FrameLeft, BaseLine, PaletteColour::Black);
    for (int i = FirstDrawnBin; i <= BinCount; ++i) {
        const float y = ValueY(values[i], plotMax);
        surface.LineTo(BinLeft(i), y, colour);
        surface.LineTo(BinRight(i), y, colour);
    }
}

void DrawChartFrame(ChartSurface& surface) {
    surface.SetLineWidth(FrameWidth);
    surface.DrawBox(FrameLeft, FrameTop, FrameRight, BaseLine, PaletteColour::Black);
}

void DrawSpectrumAxes(ChartSurface& surface, const std::vector<AxisCaption>& captions) {
    surface.SetLineWidth(1);
    for (int x = 1300; x <= 5200; x += 300)  // every 10 keV
        surface.DrawLine(x, FrameTop, x, BaseLine, PaletteColour::Grey);
    for (int y = 300; y <= 1900; y += 200)  // every tenth of PlotMax
        surface.DrawLine(FrameLeft, y, FrameRight, y, PaletteColour::Grey);
    const QFont font = surface.font();
    // On a short chart the tick labels reach down into the axis title below them: they are
    // fitted clear of it, all four alike.
    const PlacedText title{3000, 2250, QStringLiteral("Photon energy (E) in keV")};
    const QFont titleFont = FittedFont(surface, {title}, font);
    const std::vector<PlacedText> ticks{
        {1000, 2120, QStringLiteral("0")},
        {2450, 2120, QStringLiteral("50")},
        {3900, 2120, QStringLiteral("100")},
        {5400, 2120, QStringLiteral("150")},
    };
    const QFont tickFont =
        FittedFont(surface, ticks, font, surface.TextInk(title.x, title.y, title.text, titleFont));
    for (const PlacedText& tick : ticks) surface.DrawText(tick.x, tick.y, tick.text, tickFont);
    surface.DrawText(title.x, title.y, title.text, titleFont);
    // The lines of one size are fitted together, so that none is condensed or made smaller
    // than the others; a line of its own size is fitted alone.
    std::vector<PlacedText> lines;
    for (const AxisCaption& caption : captions)
        if (!caption.pixelSize) lines.push_back({caption.x, caption.y, caption.text});
    const QFont linesFont = FittedFont(surface, lines, font);
    for (const AxisCaption& caption : captions) {
        if (!caption.pixelSize) {
            surface.DrawText(caption.x, caption.y, caption.text, linesFont);
            continue;
        }
        QFont own = font;
        own.setPixelSize(*caption.pixelSize);
        DrawFittedText(surface, caption.x, caption.y, caption.text, own);
    }
    DrawChartFrame(surface);
}

void DrawSpectrumAxes(ChartSurface& surface, std::vector<AxisCaption> captions,
                      const SubscriptedCaption& symbol) {
    // Placed by the ink of what comes before it, in the lines' font as fitted: the subscript a
    // gap after the symbol's letter, the rest a gap after the subscript.
    std::vector<PlacedText> lines;
    for (const AxisCaption& caption : captions)
        lines.push_back({caption.x, caption.y, caption.text});
    lines.push_back({symbol.x, symbol.y, symbol.letter});
    const QFont font = FittedFont(surface, lines, surface.font());
    QFont small = font;
    small.setPixelSize(symbol.subscriptPixels);
    const auto userX = [&](double pixel) {
        return float((pixel / surface.Image().width()) * ChartSurface::UserWidth);
    };
    const double gap = kSubscriptGap * surface.devicePixelRatio();
    const QRectF letter = surface.TextInk(symbol.x, symbol.y, symbol.letter, font);
    const float subscriptX = userX(letter.right() + gap);
    // Its baseline at least a fifth of the letter's size below the letter's, where its place
    // leaves it higher.
    const double drop = QFontMetricsF(font).ascent() +
                        kSubscriptDrop * QFontInfo(font).pixelSize() -
                        QFontMetricsF(small).ascent();
    const float subscriptY = std::max(
        symbol.subscriptY, symbol.y + float(drop * surface.devicePixelRatio() *
                                            ChartSurface::UserHeight / surface.Image().height()));
    const QRectF subscript = surface.TextInk(subscriptX, subscriptY, symbol.subscript, small);
    const float restX = userX(subscript.right() + gap);
    captions.push_back({symbol.letter, symbol.x, symbol.y});
    captions.push_back({symbol.rest, restX, symbol.y});
    DrawSpectrumAxes(surface, captions);
    surface.DrawText(subscriptX, subscriptY, symbol.subscript, small);
}

void DrawFluenceAxes(ChartSurface& surface) {
    DrawSpectrumAxes(surface, {{"Relative", 200, 300},
                               {"Photon", 230, 500},
                               {"Fluence", 230, 700},
                               {QStringLiteral("φ(E)"), 250, 900}});
}

void DrawEnergyFluenceAxes(ChartSurface& surface) {
    DrawSpectrumAxes(surface, {{"Relative", 200, 300},
                               {"Energy", 230, 500},
                               {"Fluence", 230, 700},
                               {QStringLiteral("ψ(E)"), 250, 900}});
}

void DrawStepOutline(ChartSurface& surface, SpectrumQuantity quantity, const Bins& values,
                     double plotMax) {
    surface.SetShownSpectrum(quantity, values);
    surface.SetLineWidth(2);
    if (ScalesChart(plotMax)) DrawBinOutline(surface, values, plotMax, PaletteColour::LightRed);
    DrawChartFrame(surface);
}

}  // namespace kivora
