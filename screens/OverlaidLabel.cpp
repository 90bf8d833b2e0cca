#include "screens/OverlaidLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kivora {
namespace {

constexpr double kOverlayRoom = 1.5;  // pixels between an overlay's ink and the text's ink
constexpr int kMostCondensed = 12;    // percent

bool IsBlank(QChar c) { return c == u' ' || c == u'\u3000'; }

// The ink of an overlay, in pixels of the label's container.
struct Overlay {
    double left;
    double right;
    bool small;  // an exponent or subscript, set close after the text before it
};

// The short text labels set into the line of `under`, up to the right edge of its container (a
// label that grows may reach an overlay placed after its text): exponents and subscripts, smaller,
// anywhere in the line's height, as an exponent may stand above its top; larger symbols with
// their middle in it. The next line down may reach into a label's box without being set into it.
std::vector<Overlay> OverlaysOn(const QLabel& under) {
    std::vector<Overlay> overlays;
    const QRect line(under.pos(), QSize(under.parentWidget()->width() - under.x(), under.height()));
    for (const QLabel* over :
         under.parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (over == &under || over->text().isEmpty() || over->text() == under.text()) continue;
        if (over->text().size() >= under.text().size()) continue;
        const bool small = over->font().pixelSize() < under.font().pixelSize();
        if (!line.intersects(over->geometry()) ||
            (!small && !line.contains(over->geometry().center())))
            continue;
        const QRectF ink = QFontMetricsF(over->font()).tightBoundingRect(over->text());
        const double origin = over->x() + over->contentsRect().left();
        overlays.push_back({origin + ink.left(), origin + ink.right(), small});
    }
    return overlays;
}

// A run of blanks as character indices [begin, end), and the room between the ink of the
// characters on either side of it, in pixels of the label's container.
struct Run {
    int begin;
    int end;
    double left;
    double right;
};

// The runs of two blanks or more, which are left for overlays (a single blank parts words), and
// the text's end, which opens a run without end; drawn in `font` without widening.
std::vector<Run> RunsIn(const QLabel& label, const QFont& font) {
    constexpr double kOpen = std::numeric_limits<double>::infinity();
    const QFontMetricsF metrics(font);
    const double origin = label.x() + label.contentsRect().left();
    const QString text = label.text();
    auto inkRightOf = [&](int i) {
        return i == 0 ? -kOpen
                      : origin + metrics.horizontalAdvance(text.left(i - 1)) +
                            metrics.tightBoundingRect(text[i - 1]).right();
    };
    std::vector<Run> runs;
    for (int i = 0; i < text.size(); ++i) {
        if (!IsBlank(text[i]) || (i > 0 && IsBlank(text[i - 1]))) continue;
        int end = i;
        while (end < text.size() && IsBlank(text[end])) ++end;
        if (end - i < 2) continue;
        runs.push_back({i, end, inkRightOf(i),
                        end == text.size() ? kOpen
                                           : origin + metrics.horizontalAdvance(text.left(end)) +
                                                 metrics.tightBoundingRect(text[end]).left()});
    }
    runs.push_back({int(text.size()), int(text.size()), inkRightOf(text.size()), kOpen});
    return runs;
}

// For each overlay, the run nearest to it.
std::vector<size_t> RunsOf(const std::vector<Overlay>& overlays, const std::vector<Run>& runs) {
    auto distance = [](const Run& run, const Overlay& over) {
        return std::max({0.0, run.left - over.right, over.left - run.right});
    };
    std::vector<size_t> chosen;
    for (const Overlay& over : overlays) {
        size_t nearest = 0;
        for (size_t i = 1; i < runs.size(); ++i)
            if (distance(runs[i], over) < distance(runs[nearest], over)) nearest = i;
        chosen.push_back(nearest);
    }
    return chosen;
}

// The widths to add before characters of the text, and the least room that the text before an
// overlay leaves it (negative where it reaches under it).
struct Widening {
    std::map<int, double> before;
    double leastRoom = std::numeric_limits<double>::infinity();
};

Widening WidenFor(const std::vector<Run>& runs, const std::vector<Overlay>& overlays,
                  const std::vector<size_t>& runOf) {
    Widening widening;
    double shift = 0;  // how far the widths added so far move the text
    int from = 0;      // where the text after the previous overlay begins
    for (size_t r = 0; r < runs.size(); ++r) {
        double room = std::numeric_limits<double>::infinity();
        double reach = -std::numeric_limits<double>::infinity();
        bool small = true;
        for (size_t i = 0; i < overlays.size(); ++i) {
            if (runOf[i] != r) continue;
            room = std::min(room, overlays[i].left - (runs[r].left + shift));
            reach = std::max(reach, overlays[i].right);
            small = small && overlays[i].small;
        }
        if (!std::isfinite(room)) continue;
        widening.leastRoom = std::min(widening.leastRoom, room);
        const int first = std::max(from, 1);
        if (small && room > kOverlayRoom && first < runs[r].begin) {
            // Brought up to its exponent or subscript by spacing the characters since the last
            // overlay evenly, a fraction of a pixel each where the text falls just short.
            const double step = (room - kOverlayRoom) / (runs[r].begin - first);
            for (int i = first; i < runs[r].begin; ++i) widening.before[i] += step;
            shift += room - kOverlayRoom;
        }
        const double extra = reach + kOverlayRoom - (runs[r].right + shift);
        if (extra > 0) {
            widening.before[runs[r].end] += extra;
            shift += extra;
        }
        from = runs[r].end;
    }
    return widening;
}

}  // namespace

OverlaidLabel::OverlaidLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void OverlaidLabel::WidenBefore(int index, double extra) {
    widenedText_ = text();
    widened_[index] += extra;
    updateGeometry();
    update();
}

double OverlaidLabel::CharacterLeft(int index) const {
    double left = QFontMetricsF(font()).horizontalAdvance(text().left(index));
    if (!Widened()) return left;
    for (const auto& [at, extra] : widened_)
        if (at <= index) left += extra;
    return left;
}

QSize OverlaidLabel::sizeHint() const {
    QSize hint = QLabel::sizeHint();
    if (Widened())
        hint.rwidth() += static_cast<int>(std::ceil(
            CharacterLeft(text().size()) - QFontMetricsF(font()).horizontalAdvance(text())));
    return hint;
}

// Draws the text piece by piece, each piece starting where a space was added, on one line
// centred vertically as QLabel draws it.
void OverlaidLabel::paintEvent(QPaintEvent* event) {
    if (!Widened()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect inside = contentsRect();
    const QFontMetricsF metrics(font());
    const double baseline =
        inside.top() + (inside.height() - metrics.height()) / 2 + metrics.ascent();
    int begin = 0;
    auto drawUpTo = [&](int end) {
        painter.drawText(QPointF(inside.left() + CharacterLeft(begin), baseline),
                         text().mid(begin, end - begin));
        begin = end;
    };
    for (const auto& [at, extra] : widened_) drawUpTo(at);
    drawUpTo(text().size());
}

void FitToOverlays(OverlaidLabel& label) {
    const std::vector<Overlay> overlays = OverlaysOn(label);
    if (overlays.empty()) return;
    const QFont font = label.font();
    const std::vector<Run> laid = RunsIn(label, font);
    const std::vector<size_t> runOf = RunsOf(overlays, laid);
    bool clear = true;
    for (size_t i = 0; i < overlays.size(); ++i)
        clear = clear && laid[runOf[i]].left <= overlays[i].left &&
                overlays[i].right <= laid[runOf[i]].right;
    if (clear) return;

    // The widest font, down to the most condensed, whose text leaves room before every overlay.
    const int base = font.stretch() > 0 ? font.stretch() : 100;
    QFont chosen = font;
    Widening widening = WidenFor(laid, overlays, runOf);
    for (int stretch = base - 1; widening.leastRoom < 0 && stretch >= base - kMostCondensed;
         --stretch) {
        QFont condensed = font;
        condensed.setStretch(stretch);
        Widening tried = WidenFor(RunsIn(label, condensed), overlays, runOf);
        if (tried.leastRoom > widening.leastRoom) {
            chosen = condensed;
            widening = std::move(tried);
        }
    }
    label.setFont(chosen);
    for (const auto& [index, extra] : widening.before) label.WidenBefore(index, extra);
    label.adjustSize();
}

}  // namespace kivora
