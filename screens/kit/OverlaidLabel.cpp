#include "screens/kit/OverlaidLabel.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

constexpr double kOverlayRoom = 1.5;    // pixels between an overlay's ink and the text's ink
constexpr double kSubscriptDrop = 0.2;  // em of the line: a subscript's baseline at least so low
constexpr double kOpen = std::numeric_limits<double>::infinity();

bool IsBlank(QChar c) { return c == u' ' || c == u'\u3000'; }

// A closing bracket, a slash or a comma follows an exponent or subscript without a blank:
// "[cm²/g]", "(μtr/ρ)".
bool ClosesUp(QChar c) {
    return c.category() == QChar::Punctuation_Close || c == u'/' || c == u',' || c == u'，';
}

// An overlay laid into the line of a label, with its ink in pixels of the label's container.
struct Overlay {
    QWidget* widget;
    double left;
    double right;
    bool script;  // an exponent or subscript: smaller than the line, with a letter or digit
};

bool IsScript(const QLabel& over, const QLabel& under) {
    const QString text = over.text();
    return over.font().pixelSize() < under.font().pixelSize() &&
           std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The short text labels and the text boxes set into the line of `under`, up to the right edge of
// its container (a text may run on past the label's end): exponents and subscripts anywhere in
// the line's height, as an exponent may stand above its top; other overlays with their middle in
// it. The next line down may reach into a label's box without being set into it.
std::vector<Overlay> OverlaysOn(const QLabel& under) {
    std::vector<Overlay> overlays;
    const QRect line(under.pos(), QSize(under.parentWidget()->width() - under.x(), under.height()));
    for (QWidget* sibling :
         under.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* box = qobject_cast<QLineEdit*>(sibling)) {
            if (line.contains(box->geometry().center()))
                overlays.push_back({box, double(box->x()), double(box->geometry().right()), false});
            continue;
        }
        const auto* over = qobject_cast<const QLabel*>(sibling);
        if (!over || over == &under || over->text().isEmpty() || over->text() == under.text())
            continue;
        if (over->text().size() >= under.text().size()) continue;
        const bool small = over->font().pixelSize() < under.font().pixelSize();
        if (!line.intersects(over->geometry()) ||
            (!small && !line.contains(over->geometry().center())))
            continue;
        const QRectF ink = QFontMetricsF(over->font()).tightBoundingRect(over->text());
        const double origin = over->x() + over->contentsRect().left();
        overlays.push_back(
            {sibling, origin + ink.left(), origin + ink.right(), IsScript(*over, under)});
    }
    return overlays;
}

// A run of blanks as character indices [begin, end), and the ink of the characters on either
// side of it, in pixels of the label's container.
struct Run {
    int begin;
    int end;
    double left;
    double right;
};

// The runs of two blanks or more, which are left for overlays (a single blank parts words), and
// the text's end, which opens a run without end; as `font` sets the text.
std::vector<Run> RunsIn(const QLabel& label, const QFont& font) {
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

// Past the end of the text only an exponent or subscript placed within an em of its last
// character belongs to it: further on stand the other controls of the row, and the scripts of
// other texts.
bool EndsText(const Overlay& over, const Run& end, double em) {
    return over.script && over.left - end.left <= em;
}

// A subscript, placed lower than the line's top, goes at least as far below the line's baseline
// as its place puts it with the layout's fonts, and never less than a fifth of the line's size.
void LowerSubscript(const QLabel& line, QLabel& over) {
    if (over.y() <= line.y()) return;  // an exponent
    const double linePixels = line.font().pixelSize();
    const double ascent = QFontMetricsF(LayoutFont(line.font())).ascent() / linePixels;
    const double placed = (over.y() - line.y()) - ascent * (linePixels - over.font().pixelSize());
    const double drop = std::max(placed, kSubscriptDrop * linePixels);
    const double now = (over.y() + TextBaseline(over)) - (line.y() + TextBaseline(line));
    if (now < drop) over.move(over.x(), over.y() + int(std::ceil(drop - now)));
}

}  // namespace

OverlaidLabel::OverlaidLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void OverlaidLabel::ShiftFrom(int index, double extra) {
    shiftedText_ = text();
    shifts_[index] += extra;
    updateGeometry();
    update();
}

double OverlaidLabel::CharacterLeft(int index) const {
    double left = QFontMetricsF(font()).horizontalAdvance(text().left(index));
    if (!Shifted()) return left;
    for (const auto& [at, extra] : shifts_)
        if (at <= index) left += extra;
    return left;
}

QSize OverlaidLabel::sizeHint() const {
    QSize hint = QLabel::sizeHint();
    if (Shifted())
        hint.rwidth() += static_cast<int>(std::ceil(
            CharacterLeft(text().size()) - QFontMetricsF(font()).horizontalAdvance(text())));
    return hint;
}

// Draws the text piece by piece, each piece starting where the text was moved, on the baseline
// where QLabel draws it.
void OverlaidLabel::paintEvent(QPaintEvent* event) {
    if (!Shifted()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const double left = contentsRect().left();
    const double baseline = TextBaseline(*this);
    int begin = 0;
    auto drawUpTo = [&](int end) {
        painter.drawText(QPointF(left + CharacterLeft(begin), baseline),
                         text().mid(begin, end - begin));
        begin = end;
    };
    for (const auto& [at, extra] : shifts_) drawUpTo(at);
    drawUpTo(text().size());
}

double TextBaseline(const QLabel& label) {
    QTextLayout layout(label.text(), label.font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QRect inside = label.contentsRect();
    return inside.top() + (inside.height() - line.height()) / 2 + line.ascent();
}

void FitToOverlays(OverlaidLabel& label) {
    std::vector<Overlay> overlays = OverlaysOn(label);
    if (overlays.empty()) return;
    const QString text = label.text();
    const std::vector<Run> placed = RunsIn(label, LayoutFont(label.font()));
    const std::vector<Run> laid = RunsIn(label, label.font());
    const std::vector<size_t> runOf = RunsOf(overlays, placed);
    const double blank =
        std::max(kOverlayRoom, QFontMetricsF(label.font()).horizontalAdvance(u' '));
    const double em = label.font().pixelSize();

    double shift = 0;  // how far the moves so far carry the text
    for (size_t r = 0; r < laid.size(); ++r) {
        const bool atEnd = laid[r].begin == text.size();
        std::vector<const Overlay*> members;
        for (size_t i = 0; i < overlays.size(); ++i)
            if (runOf[i] == r && (!atEnd || EndsText(overlays[i], placed[r], em)))
                members.push_back(&overlays[i]);
        if (members.empty()) continue;

        std::sort(members.begin(), members.end(),
                  [](const Overlay* a, const Overlay* b) { return a->left < b->left; });
        const Overlay& lead = *members.front();
        const double base = laid[r].left + shift;
        const double before =
            lead.script ? kOverlayRoom : std::max(kOverlayRoom, lead.left - placed[r].left);
        const double dx = std::isfinite(base) ? std::round(base + before - lead.left) : 0;
        // The overlays of a run move together: some are set into others (a sign into a
        // formula), and some hold values that are written later.
        double placedReach = -kOpen;
        const Overlay* last = nullptr;
        for (const Overlay* member : members) {
            member->widget->move(member->widget->x() + int(dx), member->widget->y());
            if (member->script) LowerSubscript(label, *static_cast<QLabel*>(member->widget));
            if (member->right >= placedReach) {
                placedReach = member->right;
                last = member;
            }
        }
        if (atEnd) continue;

        // A box's frame is faint and its value centred in it: a single blank after it reads as
        // no room at all, so the text after a box keeps the room the text before it has.
        const bool box = qobject_cast<QLineEdit*>(last->widget) && std::isfinite(before);
        const double after = box ? std::max(blank, before) : blank;
        const double gap = ClosesUp(text[laid[r].end]) ? kOverlayRoom
                           : last->script
                               ? blank
                               : std::clamp(placed[r].right - placedReach, kOverlayRoom, after);
        const double extra = placedReach + dx + gap - (laid[r].right + shift);
        label.ShiftFrom(laid[r].end, extra);
        shift += extra;
    }
    label.adjustSize();
}

}  // namespace kivora
