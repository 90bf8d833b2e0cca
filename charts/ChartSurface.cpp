#include "charts/ChartSurface.h"

#include <qdrawutil.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

#include "charts/ChartExport.h"
#include "charts/GreekFace.h"

namespace kivora {
namespace {

// Text may start far to the left of or above the image and still reach into it, so its
// position is pinned much farther out than that of shapes.
constexpr int TextReach = 1 << 20;
// Device coordinates beyond this are no longer distinguishable on any image; pinning them
// first keeps infinite user coordinates out of the clipping arithmetic.
constexpr double FarDevice = 1e12;

bool IsNaN(QPointF point) { return std::isnan(point.x()) || std::isnan(point.y()); }

// Rounds down after pinning into [low, high]; NaN lands on low rather than in an int cast.
int PinnedFloor(double value, int low, int high) {
    if (!(value > low)) return low;
    if (value > high) return high;
    return static_cast<int>(std::floor(value));
}

// Cuts the segment a–b to the rectangle (Liang–Barsky), so that the painter only ever sees
// coordinates near the image while the visible part keeps its exact slope. False when no part
// of the segment lies in the rectangle.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& rect) {
    const QPointF delta = b - a;
    double enter = 0;
    double leave = 1;
    // The part of the segment with p·t ≤ q stays.
    const auto keep = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!(keep(-delta.x(), a.x() - rect.left()) && keep(delta.x(), rect.right() - a.x()) &&
          keep(-delta.y(), a.y() - rect.top()) && keep(delta.y(), rect.bottom() - a.y())))
        return false;
    const QPointF start = a;
    a = start + enter * delta;
    b = start + leave * delta;
    return true;
}

// The pixels from p to q inclusive, widened right and down by a pen of `width`.
QRect Span(QPoint p, QPoint q, int width) {
    const QPoint topLeft(std::min(p.x(), q.x()), std::min(p.y(), q.y()));
    const QPoint bottomRight(std::max(p.x(), q.x()) + width - 1,
                             std::max(p.y(), q.y()) + width - 1);
    return QRect(topLeft, bottomRight);
}

// Geometry of a target image: user units span its whole size, and line widths are given in
// pixels of its device-independent size.
QPointF DevicePoint(QSize size, QPointF user) {
    return QPointF(user.x() * size.width() / ChartSurface::UserWidth,
                   user.y() * size.height() / ChartSurface::UserHeight);
}

QPoint PinnedPixel(QSize size, QPointF device, int margin) {
    return QPoint(PinnedFloor(device.x(), -margin, size.width() + margin),
                  PinnedFloor(device.y(), -margin, size.height() + margin));
}

int DeviceLineWidth(int lineWidth, qreal ratio) {
    return std::max(1, static_cast<int>(std::lround(lineWidth * ratio)));
}

// What a box filled from `from` to `to` covers on an image of `size` device pixels.
QRect FilledPixels(QSize size, qreal ratio, QPointF from, QPointF to, int lineWidth) {
    const int width = DeviceLineWidth(lineWidth, ratio);
    const int margin = width + 2;
    return Span(PinnedPixel(size, DevicePoint(size, from), margin),
                PinnedPixel(size, DevicePoint(size, to), margin), width);
}

// The top-left corner of the line of a text drawn at `at`, in logical pixels of the image.
QPointF TextOrigin(QSize size, qreal ratio, QPointF at) {
    return QPointF(PinnedPixel(size, DevicePoint(size, at), TextReach)) / ratio;
}

// The painter works in device pixels of the image, without anti-aliasing, so that every
// shape covers whole pixels as described for the class; a shape drawn at `lineWidth` under a
// clip keeps the pixels a box filled over the clip at that width would cover.
bool BeginPainting(QPainter& painter, QImage& image, const std::optional<QRectF>& clip = {},
                   int lineWidth = 1) {
    if (image.isNull() || !painter.begin(&image)) return false;
    painter.scale(1 / image.devicePixelRatio(), 1 / image.devicePixelRatio());
    if (clip)
        painter.setClipRect(FilledPixels(image.size(), image.devicePixelRatio(), clip->topLeft(),
                                         clip->bottomRight(), lineWidth));
    return true;
}

bool PaintStroke(QImage& image, QPointF from, QPointF to, PaletteColour colour, int lineWidth,
                 const std::optional<QRectF>& clip) {
    if (IsNaN(from) || IsNaN(to)) return false;
    QPainter painter;
    if (!BeginPainting(painter, image, clip, lineWidth)) return false;
    const int width = DeviceLineWidth(lineWidth, image.devicePixelRatio());
    const int margin = width + 2;
    const QSize size = image.size();
    const auto pinFar = [](QPointF p) {
        return QPointF(std::clamp(p.x(), -FarDevice, FarDevice),
                       std::clamp(p.y(), -FarDevice, FarDevice));
    };
    QPointF a = pinFar(DevicePoint(size, from));
    QPointF b = pinFar(DevicePoint(size, to));
    const QRectF reach(-margin, -margin, size.width() + 2 * margin, size.height() + 2 * margin);
    if (!ClipSegment(a, b, reach)) return false;
    const QPoint p = PinnedPixel(size, a, margin);
    const QPoint q = PinnedPixel(size, b, margin);
    const QColor rgb = PaletteRgb(colour);
    if (p.x() == q.x() || p.y() == q.y()) {
        // Filled rather than stroked: the painter's own cosmetic lines and points are off by
        // a pixel at some widths and leave out end pixels.
        painter.fillRect(Span(p, q, width), rgb);
    } else {
        QPen pen(rgb, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        // Through the middle of the pen's width, so that the square caps reach from p to q
        // as a filled stroke would.
        const QPointF middle(width / 2.0, width / 2.0);
        painter.drawLine(QPointF(p) + middle, QPointF(q) + middle);
    }
    return true;
}

bool PaintFill(QImage& image, QPointF from, QPointF to, PaletteColour colour, int lineWidth,
               const std::optional<QRectF>& clip) {
    if (IsNaN(from) || IsNaN(to)) return false;
    QPainter painter;
    if (!BeginPainting(painter, image, clip, lineWidth)) return false;
    painter.fillRect(FilledPixels(image.size(), image.devicePixelRatio(), from, to, lineWidth),
                     PaletteRgb(colour));
    return true;
}

bool PaintText(QImage& image, QPointF at, const QString& text, const QFont& font) {
    if (IsNaN(at)) return false;
    QPainter painter;
    if (!BeginPainting(painter, image)) return false;
    // Back to the image's own coordinates, so that the font is scaled for the device as on
    // any widget and not by the user units.
    painter.resetTransform();
    painter.setPen(Qt::black);
    const QPointF origin = TextOrigin(image.size(), image.devicePixelRatio(), at);
    if (!HasGreek(text)) {
        painter.setFont(font);
        painter.drawText(QRectF(origin, QSizeF()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                         text);
        return true;
    }
    // Run after run on the baseline of the text's own font.
    QPointF pen = origin + QPointF(0, QFontMetricsF(font).ascent());
    for (const TextRun& run : GreekRuns(text, font)) {
        painter.setFont(run.font);
        painter.drawText(pen, run.text);
        pen.rx() += QFontMetricsF(run.font).horizontalAdvance(run.text);
    }
    return true;
}

}  // namespace

ChartSurface::ChartSurface(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the border or the image, and a resize does not change what
    // is already shown.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    // The menu key reaches the focused widget only; a click gives the chart the focus, while
    // Tab still passes it by.
    setFocusPolicy(Qt::ClickFocus);
}

void ChartSurface::ClearSurface() {
    Canvas().fill(Qt::white);
    commands_.clear();
    shown_.reset();
    update();
}

void ChartSurface::SetLineWidth(int pixels) { lineWidth_ = std::max(1, pixels); }

void ChartSurface::DrawLine(float x1, float y1, float x2, float y2, PaletteColour colour) {
    current_ = QPointF(x2, y2);
    Draw(StrokeCommand{QPointF(x1, y1), current_, colour, lineWidth_, clip_});
}

void ChartSurface::DrawBox(float x1, float y1, float x2, float y2, PaletteColour colour) {
    Draw(StrokeCommand{QPointF(x1, y1), QPointF(x2, y1), colour, lineWidth_, clip_});
    Draw(StrokeCommand{QPointF(x2, y1), QPointF(x2, y2), colour, lineWidth_, clip_});
    Draw(StrokeCommand{QPointF(x2, y2), QPointF(x1, y2), colour, lineWidth_, clip_});
    Draw(StrokeCommand{QPointF(x1, y2), QPointF(x1, y1), colour, lineWidth_, clip_});
}

void ChartSurface::FillBox(float x1, float y1, float x2, float y2, PaletteColour colour) {
    Draw(FillCommand{QPointF(x1, y1), QPointF(x2, y2), colour, lineWidth_, clip_});
}

void ChartSurface::PlotPoint(float x, float y, PaletteColour colour) {
    current_ = QPointF(x, y);
    Draw(StrokeCommand{current_, current_, colour, lineWidth_, clip_});
}

void ChartSurface::LineTo(float x, float y, PaletteColour colour) {
    const QPointF from = std::exchange(current_, QPointF(x, y));
    Draw(StrokeCommand{from, current_, colour, lineWidth_, clip_});
}

void ChartSurface::DrawText(float x, float y, const QString& text) { DrawText(x, y, text, font()); }

void ChartSurface::DrawText(float x, float y, const QString& text, const QFont& font) {
    Draw(TextCommand{QPointF(x, y), text, font});
}

void ChartSurface::SetClip(float x1, float y1, float x2, float y2) {
    clip_ = QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

void ChartSurface::ClearClip() { clip_.reset(); }

const QImage& ChartSurface::Image() { return Canvas(); }

QPoint ChartSurface::PixelAt(float x, float y) const {
    const QSize size = DeviceSize();
    return PinnedPixel(size, DevicePoint(size, QPointF(x, y)),
                       DeviceLineWidth(lineWidth_, devicePixelRatio()) + 2);
}

QRect ChartSurface::BoxPixels(float x1, float y1, float x2, float y2, int lineWidth) const {
    return FilledPixels(DeviceSize(), devicePixelRatio(), QPointF(x1, y1), QPointF(x2, y2),
                        std::max(1, lineWidth));
}

// PaintText draws the line with its top at the origin, so the baseline lies one ascent below.
QRectF ChartSurface::TextInk(float x, float y, const QString& text, const QFont& font) const {
    const qreal ratio = devicePixelRatio();
    const QFontMetricsF metrics(font);
    const QPointF baseline =
        TextOrigin(DeviceSize(), ratio, QPointF(x, y)) + QPointF(0, metrics.ascent());
    QRectF ink;
    double advance = 0;
    for (const TextRun& run : GreekRuns(text, font)) {
        const QFontMetricsF runMetrics(run.font);
        ink |= runMetrics.tightBoundingRect(run.text).translated(baseline + QPointF(advance, 0));
        advance += runMetrics.horizontalAdvance(run.text);
    }
    return QRectF(ink.topLeft() * ratio, ink.size() * ratio);
}

QImage ChartSurface::Render(int scale) const {
    QImage image(DeviceSize() * scale, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(devicePixelRatio() * scale);
    image.fill(Qt::white);
    for (const Command& command : commands_) PaintOn(image, command);
    return image;
}

void ChartSurface::SetShownSpectrum(SpectrumQuantity quantity, const Bins& values) {
    shown_ = ShownSpectrum{quantity, values};
}

QAction* ChartSurface::AddContextAction(const QString& text) { return addAction(text); }

QMenu* ChartSurface::CreateContextMenu() {
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("画像をコピー"), this, [this] { CopyChartImage(*this); });
    menu->addAction(QStringLiteral("画像を保存…"), this, [this] { SaveChartImage(*this); });
    if (shown_)
        menu->addAction(QStringLiteral("データを CSV で保存…"), this,
                        [this] { SaveChartData(*this); });
    if (!actions().isEmpty()) {
        menu->addSeparator();
        menu->addActions(actions());
    }
    return menu;
}

void ChartSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);
    painter.drawImage(QPointF(BorderWidth, BorderWidth), Canvas());
}

// Not exec(): the menu may open from inside a bar animation's processing of input, which then
// goes on while the menu is open, and a nested loop could outlive the surface. From the menu
// key it opens at the middle of the chart, since the pointer may be anywhere.
void ChartSurface::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool fromKey = event->reason() == QContextMenuEvent::Keyboard;
    menu->popup(fromKey ? mapToGlobal(rect().center()) : event->globalPos());
}

// The image follows the inside size and the device pixel ratio as they stand when drawing or
// painting, which also covers a surface that is placed while hidden (it gets no resize event
// until shown). What was drawn stays at the top left.
QImage& ChartSurface::Canvas() {
    const QSize size = DeviceSize();
    const qreal ratio = devicePixelRatio();
    if (image_.size() != size || image_.devicePixelRatio() != ratio) {
        QImage resized(size, QImage::Format_RGB32);
        resized.setDevicePixelRatio(ratio);
        resized.fill(Qt::white);
        if (!image_.isNull() && !resized.isNull()) {
            QPainter painter(&resized);
            painter.drawImage(QPointF(0, 0), image_);
        }
        image_ = std::move(resized);
    }
    return image_;
}

QSize ChartSurface::DeviceSize() const {
    const QSize inside = (size() - QSize(2 * BorderWidth, 2 * BorderWidth)).expandedTo(QSize(0, 0));
    return (QSizeF(inside) * devicePixelRatio()).toSize();
}

bool ChartSurface::DrawnFinite() const {
    const auto finite = [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
    return std::all_of(commands_.begin(), commands_.end(), [&finite](const Command& command) {
        return std::visit(
            [&finite](const auto& c) {
                if constexpr (std::is_same_v<std::decay_t<decltype(c)>, TextCommand>)
                    return finite(c.at);
                else
                    return finite(c.from) && finite(c.to);
            },
            command);
    });
}

void ChartSurface::Draw(Command command) {
    if (PaintOn(Canvas(), command)) update();
    commands_.push_back(std::move(command));
}

bool ChartSurface::PaintOn(QImage& image, const Command& command) {
    return std::visit(
        [&image](const auto& c) {
            using Kind = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<Kind, StrokeCommand>)
                return PaintStroke(image, c.from, c.to, c.colour, c.lineWidth, c.clip);
            else if constexpr (std::is_same_v<Kind, FillCommand>)
                return PaintFill(image, c.from, c.to, c.colour, c.lineWidth, c.clip);
            else
                return PaintText(image, c.at, c.text, c.font);
        },
        command);
}

}  // namespace kivora
