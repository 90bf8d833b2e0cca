#pragma once
// A picture area that serves as a chart: a fixed user coordinate system of 6000 × 2500 units
// (origin at the top left, y downwards) spanning the inside of a 2-pixel sunken border.

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include "charts/PaletteColour.h"

class QPainter;

namespace kivora {

// What is drawn goes into an image that the surface keeps until ClearSurface: a repaint only
// copies it, so the drawing survives hiding and covering, and drawing on a hidden surface shows
// once it is shown. The image has one pixel per device pixel of the inside.
//
// Pixels: a user point lies in the device pixel that holds it (x·width/6000, y·height/2500,
// rounded down). A stroke of width w through pixel n covers pixels n to n + w − 1 across it and
// runs from the pixel of one end to that of the other inclusive, so strokes and boxes that share
// a coordinate share their pixels and neighbouring boxes meet without a gap.
class ChartSurface : public QWidget {
    Q_OBJECT

  public:
    static constexpr float UserWidth = 6000;
    static constexpr float UserHeight = 2500;
    static constexpr int BorderWidth = 2;

    explicit ChartSurface(QWidget* parent = nullptr);

    // Erases all drawing to white.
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

    // What has been drawn so far, sized to the inside as the surface now stands.
    const QImage& Image();
    // The pixel of Image() that holds the user point (x, y); far-off points are pinned just
    // outside the image.
    QPoint PixelAt(float x, float y) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage& Canvas();
    QSize DeviceSize() const;
    int DeviceLineWidth() const;
    QPointF DevicePoint(QPointF user) const;
    QPoint PinnedPixel(QPointF device, int margin) const;
    bool BeginPainting(QPainter& painter);
    void Stroke(QPointF from, QPointF to, PaletteColour colour);

    QImage image_;
    int lineWidth_ = 1;
    QPointF current_;
};

}  // namespace kivora
