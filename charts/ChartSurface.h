#pragma once
// A picture area that serves as a chart: a fixed user coordinate system of 6000 × 2500 units
// (origin at the top left, y downwards) spanning the inside of a 2-pixel sunken border.

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>
#include <variant>
#include <vector>

#include "charts/PaletteColour.h"
#include "core/SpectrumQuantity.h"

class QAction;
class QMenu;

namespace kivora {

// What is drawn goes into an image that the surface keeps until ClearSurface: a repaint only
// copies it, so the drawing survives hiding and covering, and drawing on a hidden surface shows
// once it is shown. The image has one pixel per device pixel of the inside.
//
// Pixels: a user point lies in the device pixel that holds it (x·width/6000, y·height/2500,
// rounded down). A stroke of width w through pixel n covers pixels n to n + w − 1 across it and
// runs from the pixel of one end to that of the other inclusive, so strokes and boxes that share
// a coordinate share their pixels and neighbouring boxes meet without a gap.
//
// The surface also keeps what it was told to draw since the last ClearSurface, so that the chart
// can be drawn again at a larger size (Render), and the spectrum the chart steps last drew on it.
// Its context menu (right click, or the menu key once a click has given it the focus) copies the
// chart, saves it as a PNG at twice its resolution and, on a chart that shows a spectrum, saves
// the spectrum as CSV; windows add their own items with AddContextAction.
class ChartSurface : public QWidget {
    Q_OBJECT

  public:
    static constexpr float UserWidth = 6000;
    static constexpr float UserHeight = 2500;
    static constexpr int BorderWidth = 2;

    explicit ChartSurface(QWidget* parent = nullptr);

    // Erases all drawing to white and forgets the spectrum shown.
    void ClearSurface();
    // Width in pixels of later points, lines and box outlines; 1 until changed.
    void SetLineWidth(int pixels);
    // The current point becomes (x2, y2).
    void DrawLine(float x1, float y1, float x2, float y2, PaletteColour colour);
    // Outline of the axis-parallel rectangle with opposite corners (x1, y1) and (x2, y2).
    void DrawBox(float x1, float y1, float x2, float y2, PaletteColour colour);
    // The same rectangle filled solid, its outline included.
    void FillBox(float x1, float y1, float x2, float y2, PaletteColour colour);
    // A dot of the current line width; the current point becomes (x, y).
    void PlotPoint(float x, float y, PaletteColour colour);
    // Line from the current point, which then becomes (x, y).
    void LineTo(float x, float y, PaletteColour colour);
    // Black text whose first line has its top-left corner at (x, y), in the surface's font or
    // the font given. Text is laid out in pixels, so it keeps its size whatever the surface's.
    void DrawText(float x, float y, const QString& text);
    void DrawText(float x, float y, const QString& text, const QFont& font);

    // Cuts later points, lines and fills to the box with corners (x1, y1) and (x2, y2): each
    // keeps only the pixels that FillBox of that box would fill at its own line width, so what
    // lies inside the box is drawn as it would be without the cut. Text is never cut. Holds
    // until ClearClip, and for Render as for the image.
    void SetClip(float x1, float y1, float x2, float y2);
    void ClearClip();

    // What has been drawn so far, sized to the inside as the surface now stands.
    const QImage& Image();
    // The pixel of Image() that holds the user point (x, y); far-off points are pinned just
    // outside the image.
    QPoint PixelAt(float x, float y) const;
    // The pixels of Image() that FillBox(x1, y1, x2, y2) fills at line width `lineWidth`, which
    // are also those that DrawBox outlines and encloses.
    QRect BoxPixels(float x1, float y1, float x2, float y2, int lineWidth) const;
    // Where the ink of DrawText(x, y, text, font) lies in Image(), by the font's metrics (its
    // glyphs' tight bounds), in pixels of the image.
    QRectF TextInk(float x, float y, const QString& text, const QFont& font) const;

    // Everything drawn since the last ClearSurface, drawn again on a white image `scale` times
    // the size of Image() each way, at `scale` times its pixel ratio: lines are `scale` times as
    // wide and text `scale` times as large, so the picture is the same, only finer. A surface
    // resized since it was drawn on gives its drawing stretched to the new size.
    QImage Render(int scale) const;

    // Whether every point drawn since the last ClearSurface had finite coordinates; a value
    // that is not a number or infinite draws nothing where its point should be.
    bool DrawnFinite() const;

    // Recorded by the chart steps that draw a 300-bin array: a copy of the array as drawn.
    void SetShownSpectrum(SpectrumQuantity quantity, const Bins& values);
    const std::optional<ShownSpectrum>& Shown() const { return shown_; }

    // An item of the context menu, below the surface's own; the surface owns it, and the caller
    // connects it and may hide or disable it.
    QAction* AddContextAction(const QString& text);
    // The context menu as it stands now, parented to the surface; the caller shows it.
    QMenu* CreateContextMenu();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // What the drawing operations leave, in user units, so that they can be drawn again.
    struct StrokeCommand {
        QPointF from;
        QPointF to;
        PaletteColour colour;
        int lineWidth;
        std::optional<QRectF> clip;  // user units
    };
    struct FillCommand {
        QPointF from;
        QPointF to;
        PaletteColour colour;
        int lineWidth;
        std::optional<QRectF> clip;
    };
    struct TextCommand {
        QPointF at;
        QString text;
        QFont font;
    };
    using Command = std::variant<StrokeCommand, FillCommand, TextCommand>;

    QImage& Canvas();
    QSize DeviceSize() const;
    // Draws on the canvas and keeps the command for Render.
    void Draw(Command command);
    // False when nothing could be painted (no image, or a point that is not a number).
    static bool PaintOn(QImage& image, const Command& command);

    QImage image_;
    std::vector<Command> commands_;
    std::optional<ShownSpectrum> shown_;
    int lineWidth_ = 1;
    std::optional<QRectF> clip_;
    QPointF current_;
};

}  // namespace kivora
