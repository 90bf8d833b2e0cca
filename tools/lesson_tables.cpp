// Writes the lesson's windows as the web page draws them, into one JSON file: per window its name,
// caption, client size, frame and font, and per control its row of the window's table (kind,
// name, container, text, font, colours, place in twips …) with what the desktop made of it at
// layout scale 1: the pixel geometry in its container, the font as resolved, where an overlaid
// label draws the pieces of its text, the ends of a line, a chart's menu, and the Tab order of the
// window; and the windows that going back to the overview hides, from the lesson's route.
//
//   QT_QPA_PLATFORM=offscreen build/tools/lesson_tables OUT.json
//
// The rows come from the windows themselves (TableWindow::Rows), so the page can never drift
// from the desktop's tables.

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <cstdio>

#include "charts/ChartExport.h"
#include "charts/ChartSurface.h"
#include "charts/LayoutScale.h"
#include "lesson/LessonRoute.h"
#include "screens/flow/ScreenFlow.h"
#include "screens/flow/WindowCatalogue.h"
#include "screens/kit/FontStandIns.h"
#include "screens/kit/OverlaidLabel.h"
#include "screens/kit/TableWindow.h"

namespace {

using namespace kivora;

QString Utf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

QJsonValue Colour(Rgb rgb) {
    if (!rgb.IsSet()) return QJsonValue::Null;
    return QJsonArray{rgb.red, rgb.green, rgb.blue};
}

QJsonValue Colour(const QColor& colour) {
    return QJsonArray{colour.red(), colour.green(), colour.blue()};
}

QJsonObject Rect(const QRect& r) {
    return {{"x", r.x()}, {"y", r.y()}, {"w", r.width()}, {"h", r.height()}};
}

const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "Label";
        case ControlKind::TextBox:
            return "TextBox";
        case ControlKind::CommandButton:
            return "CommandButton";
        case ControlKind::OptionButton:
            return "OptionButton";
        case ControlKind::OptionFrame:
            return "OptionFrame";
        case ControlKind::Shape:
            return "Shape";
        case ControlKind::Line:
            return "Line";
        case ControlKind::PictureArea:
            return "PictureArea";
        case ControlKind::Image:
            return "Image";
        case ControlKind::Chart:
            return "Chart";
    }
    return "";
}

const char* AlignName(TextAlign align) {
    switch (align) {
        case TextAlign::Centre:
            return "centre";
        case TextAlign::Right:
            return "right";
        case TextAlign::Left:
            break;
    }
    return "left";
}

const char* ShapeName(ShapeForm shape) {
    switch (shape) {
        case ShapeForm::RoundedRectangle:
            return "roundedRectangle";
        case ShapeForm::Circle:
            return "circle";
        case ShapeForm::Rectangle:
            break;
    }
    return "rectangle";
}

QJsonObject RowFontJson(const FontSpec& font) {
    return {{"family", Utf8(font.family)},
            {"points", font.points},
            {"bold", font.bold},
            {"italic", font.italic}};
}

// The font as the desktop resolved it: the family asked for, the families that stand in for it in
// the order Qt tries them, the one that draws Latin text, and the size in pixels.
QJsonObject ResolvedFont(const QFont& font) {
    QJsonArray families{font.family()};
    for (const QString& stand : QFont::substitutes(font.family())) families.append(stand);
    return {{"family", font.family()},
            {"families", families},
            {"resolved", QFontInfo(font).family()},
            {"pixelSize", font.pixelSize()},
            {"bold", font.bold()},
            {"italic", font.italic()}};
}

// Where an overlaid label draws its text: the pieces it moved to make room for what is laid over
// it, each from its first character, at its left in pixels of the label's contents; and the
// baseline. A label that moved nothing has one piece.
QJsonObject TextPieces(const OverlaidLabel& label) {
    const QString text = label.text();
    const QFontMetricsF metrics(label.font());
    QJsonArray pieces;
    double shift = 0;
    for (int i = 0; i <= text.size(); ++i) {
        const double moved = label.CharacterLeft(i) - metrics.horizontalAdvance(text.left(i));
        if (i == 0 || (i < text.size() && std::abs(moved - shift) > 1e-6)) {
            pieces.append(QJsonObject{{"from", i}, {"left", label.CharacterLeft(i)}});
            shift = moved;
        }
    }
    return {{"pieces", pieces},
            {"baseline", TextBaseline(label)},
            {"contents", Rect(label.contentsRect())},
            {"width", label.CharacterLeft(text.size())}};
}

// The items of a chart's context menu as the window made them, with whether each is shown.
QJsonArray ContextMenu(ChartSurface& chart) {
    QJsonArray items;
    const std::unique_ptr<QMenu> menu(chart.CreateContextMenu());
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items.append(QJsonObject{{"text", action->text()}, {"visible", action->isVisible()}});
    return items;
}

QJsonObject ControlJson(const TableWindow& window, const ControlRow& row) {
    QJsonObject control{
        {"kind", KindName(row.kind)},
        {"name", Utf8(row.name)},
        {"container", row.container ? QJsonValue(Utf8(row.container)) : QJsonValue::Null},
        {"text", Utf8(row.text)},
        {"font", RowFontJson(row.font)},
        {"colour", Colour(row.colour)},
        {"background", Colour(row.background)},
        {"opaque", row.opaque},
        {"border", row.border},
        {"align", AlignName(row.align)},
        {"shape", ShapeName(row.shape)},
        {"lineWidth", row.lineWidth},
        {"visible", row.visible},
        {"enabled", row.enabled},
        {"selected", row.selected},
        {"sendToBack", row.sendToBack},
        {"tooltip", Utf8(row.tooltip)},
        {"picture", Utf8(row.picture)},
        {"twips", QJsonObject{{"left", row.place.left},
                              {"top", row.place.top},
                              {"width", row.place.width},
                              {"height", row.place.height},
                              {"toX", row.to.x},
                              {"toY", row.to.y}}},
    };
    const QWidget* widget = window.Find(row.name);
    control["px"] = Rect(widget->geometry());
    control["resolvedFont"] = ResolvedFont(widget->font());
    if (row.kind == ControlKind::Line)
        control["ends"] = QJsonObject{{"x1", Pixels(row.place.left)},
                                      {"y1", Pixels(row.place.top)},
                                      {"x2", Pixels(row.to.x)},
                                      {"y2", Pixels(row.to.y)}};
    if (auto* chart = qobject_cast<ChartSurface*>(const_cast<QWidget*>(widget)))
        control["menu"] = ContextMenu(*chart);
    if (const auto* label = qobject_cast<const OverlaidLabel*>(widget))
        control["textLayout"] = TextPieces(*label);
    else if (const auto* frame = qobject_cast<const QFrame*>(widget))
        control["contents"] = Rect(frame->contentsRect());
    return control;
}

// The controls that Tab visits, in the order it visits them from the window.
QJsonArray TabOrder(const TableWindow& window) {
    QJsonArray order;
    const QWidget* widget = window.nextInFocusChain();
    while (widget && widget != &window) {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty())
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    }
    return order;
}

QJsonObject WindowJson(const TableWindow& window) {
    QJsonArray controls;
    for (const ControlRow& row : window.Rows()) controls.append(ControlJson(window, row));
    const QSize outline = window.Outline();
    return {
        {"name", window.objectName()},
        {"role", WindowRole(window.objectName())},
        {"caption", window.windowTitle()},
        {"client", QJsonObject{{"w", window.width()}, {"h", window.height()}}},
        {"frame", window.HasCloseBox() ? "fixed" : "none"},
        {"outline", outline.isEmpty()
                        ? QJsonValue::Null
                        : QJsonValue(Rect(QRect(QPoint(Pixels(15), Pixels(15)), Pixels(outline))))},
        {"background", Colour(window.palette().color(QPalette::Window))},
        {"font", ResolvedFont(window.font())},
        {"tabOrder", TabOrder(window)},
        {"controls", controls},
    };
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lesson_tables OUT.json\n");
        return 2;
    }
    SetLayoutScale(1);
    InstallFontStandIns();
    ScreenFlow flow;
    QJsonArray windows;
    for (const QString& name : AllWindowNames()) {
        const std::unique_ptr<TableWindow> window = CreateWindowNamed(flow, name);
        windows.append(WindowJson(*window));
    }
    // The windows that going back to the overview hides: the route's, which the page follows.
    QJsonArray stepWindows;
    for (const char* name : StepWindows()) stepWindows.append(QString::fromUtf8(name));
    const QJsonObject root{{"windows", windows}, {"stepWindows", stepWindows}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (const std::optional<QString> failure =
            WriteWholeFile(QString::fromLocal8Bit(argv[1]), bytes)) {
        std::fprintf(stderr, "lesson_tables: %s\n", qPrintable(*failure));
        return 1;
    }
    return 0;
}
