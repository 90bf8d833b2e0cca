// Every row of every window's control table, walked on the window made from it: the control is
// there under its name and of its kind, lies inside its window and its container, shows its text
// whole in a font that stands in for the one named, and its stored picture loads. Small labels
// laid over another label (exponents, subscripts) cover only blanks of the text beneath.

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <map>

#include "charts/ChartSurface.h"
#include "screens/kit/Assets.h"
#include "screens/kit/CommandButton.h"
#include "screens/kit/ControlBuilder.h"
#include "screens/kit/OverlaidLabel.h"
#include "screens/kit/PictureArea.h"
#include "screens/kit/ShapeControl.h"
#include "tests/screens/ScreenTestBase.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

bool IsKind(const QWidget* control, ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return qobject_cast<const QLabel*>(control);
        case ControlKind::TextBox:
            return qobject_cast<const QLineEdit*>(control);
        case ControlKind::CommandButton:
            return qobject_cast<const CommandButton*>(control);
        case ControlKind::OptionButton:
            return qobject_cast<const QRadioButton*>(control);
        case ControlKind::OptionFrame:
            return qobject_cast<const QGroupBox*>(control);
        case ControlKind::Shape:
            return qobject_cast<const ShapeControl*>(control);
        case ControlKind::Line:
            return qobject_cast<const LineControl*>(control);
        case ControlKind::PictureArea:
        case ControlKind::Image:
            return qobject_cast<const PictureArea*>(control);
        case ControlKind::Chart:
            return qobject_cast<const ChartSurface*>(control);
    }
    return false;
}

QString Text(const ControlRow& row) { return QString::fromUtf8(row.text ? row.text : ""); }

const QLabel* AsTextLabel(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label && !label->text().isEmpty() ? label : nullptr;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\u3000'; }

// Where character `index` begins in the label's contents: a label may space its characters to
// give its overlays room.
double CharacterLeft(const QLabel& label, int index) {
    if (const auto* overlaid = qobject_cast<const OverlaidLabel*>(&label))
        return overlaid->CharacterLeft(index);
    return QFontMetricsF(label.font()).horizontalAdvance(label.text().left(index));
}

// Whether the text is drawn whole inside the control: on one line for labels, text boxes and
// option buttons; wrapped where it must be on buttons, whose captions may take several lines.
bool TextFits(const QWidget& control, const ControlRow& row) {
    const QString text = Text(row);
    if (text.isEmpty()) return true;
    const QFontMetricsF metrics(control.font());
    switch (row.kind) {
        case ControlKind::Label: {
            const auto& label = static_cast<const QLabel&>(control);
            return CharacterLeft(label, text.size()) <= label.contentsRect().width() + 0.5 &&
                   metrics.height() <= label.contentsRect().height() + 0.5;
        }
        case ControlKind::CommandButton: {
            const QRect inside = control.rect().adjusted(2, 2, -2, -2);
            return inside.contains(control.fontMetrics().boundingRect(
                inside, Qt::AlignCenter | Qt::TextWordWrap, text));
        }
        case ControlKind::OptionButton:
            // The ink: the Latin face's line is higher than the Japanese that it draws.
            return control.sizeHint().width() <= control.width() &&
                   metrics.tightBoundingRect(text).height() <= control.height();
        case ControlKind::OptionFrame:
        case ControlKind::TextBox:
            return metrics.horizontalAdvance(text) <= control.contentsRect().width() - 4;
        default:
            return true;
    }
}

// The characters of `under` whose ink overlaps the ink of `over` horizontally by more than half
// a pixel. Ink rather than advances: an exponent may stand over the side bearing of a bracket
// without touching it.
QString InkCovered(const QLabel& under, const QLabel& over) {
    const QFontMetricsF metrics(under.font());
    const QString text = under.text();
    const QRectF overInk = QFontMetricsF(over.font()).tightBoundingRect(over.text());
    const double overLeft = over.x() + over.contentsRect().left() + overInk.left();
    const double overRight = over.x() + over.contentsRect().left() + overInk.right();
    QString covered;
    for (int i = 0; i < text.size(); ++i) {
        if (IsBlank(text[i])) continue;
        const QRectF ink = metrics.tightBoundingRect(text[i]);
        const double origin = under.x() + under.contentsRect().left() + CharacterLeft(under, i);
        if (std::min(origin + ink.right(), overRight) - std::max(origin + ink.left(), overLeft) >
            0.5)
            covered += text[i];
    }
    return covered;
}

// The labels set into the gaps of longer ones on the same parent, as pairs (under, over): the
// overlay stands in the line of the longer text, with its middle in the line's box; an exponent
// or subscript, smaller, may stand above or below the box as long as it reaches into it. The next
// line down may reach into a label's box without being set into it; a title drawn over its own
// shadow is not an overlay.
std::vector<std::pair<const QLabel*, const QLabel*>> OverlayPairs(const QWidget& window) {
    std::vector<std::pair<const QLabel*, const QLabel*>> pairs;
    QList<const QWidget*> parents{&window};
    for (const QWidget* child : window.findChildren<QWidget*>()) parents << child;
    for (const QWidget* parent : parents) {
        const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* a : children)
            for (const QWidget* b : children) {
                const QLabel* under = AsTextLabel(a);
                const QLabel* over = AsTextLabel(b);
                if (!under || !over || under == over || under->text() == over->text()) continue;
                if (over->text().size() >= under->text().size()) continue;
                const QRect box = under->geometry();
                const QPoint middle = over->geometry().center();
                const bool smaller = over->font().pixelSize() < under->font().pixelSize();
                if (smaller ? box.intersects(over->geometry()) && box.left() <= middle.x() &&
                                  middle.x() <= box.right()
                            : box.contains(middle))
                    pairs.emplace_back(under, over);
            }
    }
    return pairs;
}

// An exponent or subscript: smaller than its line, with a letter or digit (a multiplication sign
// is neither).
bool IsScript(const QLabel& over, const QLabel& under) {
    const QString text = over.text();
    return over.font().pixelSize() < under.font().pixelSize() &&
           std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Where a script stands beside the characters of its line, in pixels of ink: from the symbol
// before it (a character of the line ending at most an em before it), to the next character of
// the line after it, and how far its baseline lies below the line's.
struct ScriptPlace {
    bool symbol = false;
    double before = 0;
    double after = 0;
    double drop = 0;
};

ScriptPlace PlaceOf(const QLabel& under, const QLabel& over,
                    const std::vector<const QLabel*>& others = {}) {
    const QFontMetricsF metrics(under.font());
    const QRectF overInk = QFontMetricsF(over.font()).tightBoundingRect(over.text());
    const double overLeft = over.x() + over.contentsRect().left() + overInk.left();
    const double overRight = over.x() + over.contentsRect().left() + overInk.right();
    const double em = under.font().pixelSize();
    ScriptPlace place;
    place.before = em;
    place.after = -1;
    const QString text = under.text();
    for (int i = 0; i < text.size(); ++i) {
        if (IsBlank(text[i])) continue;
        const QRectF ink = metrics.tightBoundingRect(text[i]);
        const double origin = under.x() + under.contentsRect().left() + CharacterLeft(under, i);
        const double gapBefore = overLeft - (origin + ink.right());
        if (gapBefore >= -0.5 && gapBefore <= place.before) {
            place.symbol = true;
            place.before = gapBefore;
            place.after = -1;
        } else if (place.symbol && place.after < 0 && origin + ink.left() > overRight - 0.5) {
            place.after = origin + ink.left() - overRight;
        }
    }
    // Another overlay may stand between the script and the text after it.
    for (const QLabel* other : others) {
        const double otherLeft =
            other->x() + other->contentsRect().left() +
            QFontMetricsF(other->font()).tightBoundingRect(other->text()).left();
        if (other != &over && otherLeft > overRight - 0.5 &&
            (place.after < 0 || otherLeft - overRight < place.after))
            place.after = otherLeft - overRight;
    }
    place.after = std::max(place.after, 0.0);
    place.drop = (over.y() + TextBaseline(over)) - (under.y() + TextBaseline(under));
    return place;
}

// The ink of a label's text, in pixels of its parent, with the fonts in use.
QRectF InkOf(const QLabel& label) {
    const QRectF ink = QFontMetricsF(label.font()).tightBoundingRect(label.text());
    return ink.translated(label.x() + label.contentsRect().left(), label.y() + TextBaseline(label));
}

// The ink of each non-blank character of a label, left to right, in pixels of its parent.
std::vector<std::pair<double, double>> CharacterInks(const QLabel& label) {
    const QFontMetricsF metrics(label.font());
    std::vector<std::pair<double, double>> inks;
    const QString text = label.text();
    for (int i = 0; i < text.size(); ++i) {
        if (IsBlank(text[i])) continue;
        const QRectF ink = metrics.tightBoundingRect(text[i]);
        const double origin = label.x() + label.contentsRect().left() + CharacterLeft(label, i);
        inks.emplace_back(origin + ink.left(), origin + ink.right());
    }
    return inks;
}

}  // namespace

class ControlTableTest : public ScreenTestBase {
    Q_OBJECT

  private slots:
    void everyRow_data();
    void everyRow();
    void overlaysFallIntoBlanks_data() { everyRow_data(); }
    void overlaysFallIntoBlanks();
    void scriptsStandBesideTheirSymbols_data() { everyRow_data(); }
    void scriptsStandBesideTheirSymbols();
    void buttonsHaveTheirFaceColour_data() { everyRow_data(); }
    void buttonsHaveTheirFaceColour();
    void captionsKeepTheirBlanks_data();
    void captionsKeepTheirBlanks();
    void drawnBeneath_data();
    void drawnBeneath();
    void scriptsJoinTheirSymbols_data();
    void scriptsJoinTheirSymbols();
    void kermaNoteUnderlinesItsFactor();
    void inkClearsItsNeighbour_data();
    void inkClearsItsNeighbour();
    void signsStandMidwayBetweenTheirFactors();
    void textAfterABoxKeepsTheRoomBeforeIt_data();
    void textAfterABoxKeepsTheRoomBeforeIt();
};

void ControlTableTest::everyRow_data() {
    QTest::addColumn<int>("unused");
    for (const QString& name : kAllWindows) QTest::newRow(qPrintable(name)) << 0;
}

void ControlTableTest::everyRow() {
    TableWindow& window = LoadByName(*flow_, QTest::currentDataTag());
    QVERIFY(!window.Rows().empty());
    for (const ControlRow& row : window.Rows()) {
        const QString name = QString::fromUtf8(row.name);
        const QWidget* control = window.findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name + " is missing"));
        QVERIFY2(IsKind(control, row.kind), qPrintable(name + " is of another kind"));
        QCOMPARE(window.findChildren<QWidget*>(name).size(), 1);

        const QWidget* container = control->parentWidget();
        QCOMPARE(container->objectName(),
                 row.container ? QString::fromUtf8(row.container) : window.objectName());
        QVERIFY2(container->rect().contains(control->geometry()),
                 qPrintable(name + " lies outside " + container->objectName()));
        QVERIFY2(
            window.rect().contains(QRect(control->mapTo(&window, QPoint(0, 0)), control->size())),
            qPrintable(name + " lies outside its window"));

        const QString named = control->font().family();
        const QString family = QFontInfo(control->font()).family();
        // Qt keeps the names of substitutes in lower case.
        QVERIFY2(QFont::substitutes(named).contains(family, Qt::CaseInsensitive),
                 qPrintable(name + ": " + family + " does not stand in for " + named));
        QVERIFY2(TextFits(*control, row), qPrintable(name + ": text cut off"));

        if (row.picture)
            QVERIFY2(StoredPictureLoads(QString::fromUtf8(row.picture)),
                     qPrintable(name + ": picture " + row.picture + " does not load"));
        if (row.tooltip) QCOMPARE(control->toolTip(), QString::fromUtf8(row.tooltip));
    }
}

// An exponent or subscript stands over blanks that its text leaves: it must not cover a
// character of it, with the fonts in use.
void ControlTableTest::overlaysFallIntoBlanks() {
    for (const auto& [under, over] : OverlayPairs(LoadByName(*flow_, QTest::currentDataTag()))) {
        const QString covered = InkCovered(*under, *over);
        QVERIFY2(covered.isEmpty(),
                 qPrintable(over->objectName() + " \"" + over->text() + "\" covers \"" + covered +
                            "\" of " + under->objectName()));
    }
}

// An exponent or subscript reads as part of the symbol before it: its ink a pixel or two after
// the symbol's, the text after it no further than a blank away, a subscript below the line and
// an exponent's baseline no higher than the upper part of the symbol.
void ControlTableTest::scriptsStandBesideTheirSymbols() {
    const auto pairs = OverlayPairs(LoadByName(*flow_, QTest::currentDataTag()));
    for (const auto& [under, over] : pairs) {
        if (!IsScript(*over, *under)) continue;
        const QString name =
            over->objectName() + " \"" + over->text() + "\" on " + under->objectName() + ": ";
        std::vector<const QLabel*> others;
        for (const auto& [line, other] : pairs)
            if (line == under) others.push_back(other);
        const ScriptPlace place = PlaceOf(*under, *over, others);
        if (!place.symbol) continue;  // set into the gap of another text on the line
        QVERIFY2(place.before >= 0.5 && place.before <= 3,
                 qPrintable(name + QString::number(place.before) + " px after its symbol"));
        const double blank = QFontMetricsF(under->font()).horizontalAdvance(u' ');
        QVERIFY2(place.after <= blank + 2,
                 qPrintable(name + QString::number(place.after) + " px before the text after it"));
        if (over->y() > under->y())
            QVERIFY2(place.drop >= 0.15 * under->font().pixelSize(),
                     qPrintable(name + QString::number(place.drop) + " px below the line"));
        else
            QVERIFY2(-place.drop <= 0.6 * under->font().pixelSize(),
                     qPrintable(name + QString::number(-place.drop) + " px above the line"));
    }
}

void ControlTableTest::buttonsHaveTheirFaceColour() {
    TableWindow& window = LoadByName(*flow_, QTest::currentDataTag());
    for (const ControlRow& row : window.Rows()) {
        if (row.kind != ControlKind::CommandButton) continue;
        QWidget* button = window.findChild<QWidget*>(QString::fromUtf8(row.name));
        const QImage face = button->grab().toImage();
        QCOMPARE(QColor(face.pixel(face.width() / 2, 4)), QColor(255, 255, 192));
    }
}

void ControlTableTest::captionsKeepTheirBlanks_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("start button") << "Form1"
                                  << "Command1"
                                  << "   プログラム　　スタート"
                                  << "";
    QTest::newRow("cancel tooltip") << "Form1"
                                    << "Command2"
                                    << "キャンセル"
                                    << "　バイバイ　";
    QTest::newRow("title picture tooltip") << "Form14"
                                           << "Picture4"
                                           << ""
                                           << "　触るな！　";
    QTest::newRow("step 1 exponent gap") << "Form9"
                                         << "Label10"
                                         << "(1) Ｘ線スペクトル（フルエンス）φ( E ) [cm   ] を "
                                            "Tucker の近似式を用いて計算する"
                                         << "";
    QTest::newRow("step 5 ideographic spaces")
        << "Form11"
        << "Label3"
        << "本プログラムでは　空気カーマ ≒ 空気衝突カーマ ≒ 空気吸収線量　とする"
        << "";
    QTest::newRow("step 5 full-width digit and comma")
        << "Form11"
        << "Label10"
        << "(５) 空気吸収線量 d   ( E ) に，水と空気の質量エネルギー吸収係数比を乗じると"
        << "";
    QTest::newRow("kerma note factor") << "Form6"
                                       << "Label13"
                                       << "1 [keV/g] ＝ 1.602×10    ×10   [J/kg] (Gy)"
                                       << "";
}

void ControlTableTest::captionsKeepTheirBlanks() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, tooltip);
    const QWidget* widget = LoadByName(*flow_, window).findChild<QWidget*>(control);
    QVERIFY(widget);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else
        QVERIFY(text.isEmpty());
    QCOMPARE(widget->toolTip(), tooltip);
}

void ControlTableTest::drawnBeneath_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("title over its yellow shadow") << "Form14"
                                                  << "Label1"
                                                  << "Label3";
    QTest::newRow("quantity box under its name") << "Form1"
                                                 << "Label6"
                                                 << "Label4";
    QTest::newRow("quantity box under its symbol") << "Form1"
                                                   << "Label47"
                                                   << "Picture15";
}

// Of two overlapping controls on the same parent, the one listed later in children() is drawn
// over the other.
void ControlTableTest::drawnBeneath() {
    QFETCH(QString, window);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    const TableWindow& form = LoadByName(*flow_, window);
    const auto* below = form.findChild<QWidget*>(lower);
    const auto* above = form.findChild<QWidget*>(upper);
    QVERIFY(below && above);
    QCOMPARE(below->parentWidget(), above->parentWidget());
    QVERIFY(below->geometry().intersects(above->geometry()));
    const QObjectList& stack = below->parentWidget()->children();
    QVERIFY(stack.indexOf(below) < stack.indexOf(above));
}

void ControlTableTest::scriptsJoinTheirSymbols_data() {
    QTest::addColumn<int>("left");  // twips
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");
    // "ab" in the rounded gothic at 14.25 pt ends near 18 px, its two blanks near 36 px with
    // half-width Latin and near 26 px with the proportional Latin in use.
    QTest::newRow("placed far after its symbol") << 600 << "2"
                                                 << "ab  cd ef";
    QTest::newRow("placed over its symbol") << 250 << "22"
                                            << "ab  cd ef";
    QTest::newRow("before a slash") << 400 << "2"
                                    << "ab  /cd";
    QTest::newRow("past the end of the text") << 330 << "2"
                                              << "ab";
}

// A script moves to its symbol, a pixel or two after its ink; the text after it closes up to a
// blank after it (none before a slash); the text keeps its characters.
void ControlTableTest::scriptsJoinTheirSymbols() {
    QFETCH(int, left);
    QFETCH(QString, script);
    QFETCH(QString, text);
    const QByteArray scriptText = script.toUtf8();
    const QByteArray lineText = text.toUtf8();
    const ControlRow rows[] = {
        {.name = "Label1", .text = lineText.constData(), .font = {kRoundedGothic, 14.25}},
        {.name = "Label2",
         .place = {left, 0},
         .text = scriptText.constData(),
         .font = {kMsPGothic, 9.75}},
    };
    QWidget window;
    window.resize(400, 60);
    BuildControls(window, rows, window.font());
    const auto* under = window.findChild<QLabel*>("Label1");
    const auto* over = window.findChild<QLabel*>("Label2");

    const ScriptPlace place = PlaceOf(*under, *over);
    QVERIFY(place.symbol);
    QVERIFY2(place.before >= 0.5 && place.before <= 2.5, qPrintable(QString::number(place.before)));
    const double blank = QFontMetricsF(under->font()).horizontalAdvance(u' ');
    if (text.contains(u'/'))
        QVERIFY2(place.after < 3, qPrintable(QString::number(place.after)));
    else if (text.size() > 2)
        QVERIFY2(qAbs(place.after - blank) < 1.5, qPrintable(QString::number(place.after)));
    QCOMPARE(InkCovered(*under, *over), QString());
    QCOMPARE(over->y(), 0);  // an exponent stays at its height
    QCOMPARE(under->text(), text);
}

// The red line under "1.602×10⁻¹⁶ ×10³" runs from the ink of its first digit to the end of its
// last exponent, wherever the fonts set them.
void ControlTableTest::kermaNoteUnderlinesItsFactor() {
    const TableWindow& note = LoadByName(*flow_, "Form6");
    const auto* factor = note.findChild<QLabel*>("Label13");
    const auto* exponent = note.findChild<QLabel*>("Label17");
    const QLine line = note.findChild<LineControl*>("Line1")->Line();
    const int first = factor->text().indexOf(u"1.602");
    const double digit = factor->x() + factor->contentsRect().left() +
                         CharacterLeft(*factor, first) +
                         QFontMetricsF(factor->font()).tightBoundingRect(u"1"_qs).left();
    QVERIFY2(qAbs(line.x1() - digit) <= 2, qPrintable(QString::number(line.x1() - digit)));
    const double end = exponent->x() + exponent->contentsRect().left() +
                       QFontMetricsF(exponent->font()).tightBoundingRect(exponent->text()).right();
    QVERIFY2(qAbs(line.x2() - end) <= 3, qPrintable(QString::number(line.x2() - end)));
}

void ControlTableTest::inkClearsItsNeighbour_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("neighbour");
    QTest::addColumn<bool>("above");   // the label's ink above the neighbour, or below it
    QTest::addColumn<double>("room");  // pixels at least
    QTest::newRow("air dose name over its symbol") << "Form1"
                                                   << "Label32"
                                                   << "Picture14" << true << 1.0;
    QTest::newRow("water dose name over its symbol") << "Form1"
                                                     << "Label42"
                                                     << "Picture15" << true << 1.0;
    QTest::newRow("water dose caption under its box") << "Form7"
                                                      << "Label20"
                                                      << "Text1" << false << 3.0;
}

// A text set close to a bordered control stands clear of its border, with the fonts in use.
void ControlTableTest::inkClearsItsNeighbour() {
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QString, neighbour);
    QFETCH(bool, above);
    QFETCH(double, room);
    const TableWindow& form = LoadByName(*flow_, window);
    const auto* text = form.findChild<QLabel*>(label);
    const auto* other = form.findChild<QWidget*>(neighbour);
    QVERIFY(text && other);
    const QRectF ink = InkOf(*text);
    const QRect border = other->geometry();
    const double clear = above ? border.top() - ink.bottom() : ink.top() - (border.bottom() + 1);
    QVERIFY2(clear >= room, qPrintable(QString::number(clear) + " px"));
}

// In the formulas of the exposure window each small "×" has as much room before it as after it,
// up to the ink of the factors either side (texts, exponents and the Ka written in).
void ControlTableTest::signsStandMidwayBetweenTheirFactors() {
    TableWindow& window = LoadByName(*flow_, "Form4");
    // Ka as the window writes it in on entry: its labels are as large as their text.
    for (const char* name : {"Label42", "Label43"}) {
        auto* ka = window.findChild<QLabel*>(name);
        ka->setText("4.921E-05");
        ka->adjustSize();
    }
    const auto labels = window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    int signs = 0;
    for (const QLabel* sign : labels) {
        if (sign->text() != u"×") continue;
        ++signs;
        const QRectF ink = InkOf(*sign);
        const double middle = ink.center().x();
        double before = 1e9;
        double after = 1e9;
        for (const QLabel* other : labels) {
            if (other == sign || other->text().isEmpty()) continue;
            const QRect box = other->geometry();
            if (box.bottom() < sign->geometry().center().y() - 4 ||
                box.top() > sign->geometry().center().y() + 4)
                continue;  // another line
            for (const auto& [left, right] : CharacterInks(*other)) {
                if (right < middle) before = std::min(before, ink.left() - right);
                if (left > middle) after = std::min(after, left - ink.right());
            }
        }
        const QString name = sign->objectName() + ": " + QString::number(before) + " px before, " +
                             QString::number(after) + " px after";
        QVERIFY2(before >= 2 && after >= 2 && qAbs(before - after) <= 1.5, qPrintable(name));
    }
    QCOMPARE(signs, 11);
}

void ControlTableTest::textAfterABoxKeepsTheRoomBeforeIt_data() {
    QTest::addColumn<int>("left");  // twips
    QTest::addColumn<bool>("box");
    // "ab" in the rounded gothic at 14.25 pt ends near 18 px; its ten blanks reach past 90 px.
    QTest::newRow("a box") << 600 << true;
    QTest::newRow("a box set close") << 330 << true;
    QTest::newRow("a sign") << 600 << false;
}

// A box laid into a run of blanks keeps its distance from the text before it, and the text after
// it has as much room; after a sign the text closes up to a blank.
void ControlTableTest::textAfterABoxKeepsTheRoomBeforeIt() {
    QFETCH(int, left);
    QFETCH(bool, box);
    const ControlRow rows[] = {
        {.name = "Label1", .text = "ab          cd", .font = {kRoundedGothic, 14.25}},
        box ? ControlRow{.kind = ControlKind::TextBox,
                         .name = "Text1",
                         .place = {left, 0, 600, 300}}
            : ControlRow{.name = "Label2",
                         .place = {left, 0},
                         .text = "＝",
                         .font = {kRoundedGothic, 14.25}},
    };
    QWidget window;
    window.resize(400, 60);
    BuildControls(window, rows, window.font());
    const auto* line = window.findChild<QLabel*>("Label1");
    const auto inks = CharacterInks(*line);
    QCOMPARE(int(inks.size()), 4);
    double overLeft = 0;
    double overRight = 0;
    if (box) {
        const QRect frame = window.findChild<QLineEdit*>("Text1")->geometry();
        overLeft = frame.left();
        overRight = frame.right() + 1;
    } else {
        const QRectF ink = InkOf(*window.findChild<QLabel*>("Label2"));
        overLeft = ink.left();
        overRight = ink.right();
    }
    const double before = overLeft - inks[1].second;
    const double after = inks[2].first - overRight;
    const double blank = QFontMetricsF(line->font()).horizontalAdvance(u' ');
    QVERIFY2(before >= 1.5, qPrintable(QString::number(before)));
    QVERIFY2(qAbs(after - (box ? std::max(before, blank) : blank)) <= 1,
             qPrintable(QString::number(before) + " before, " + QString::number(after) + " after"));
    QCOMPARE(line->text(), QString("ab          cd"));
}

QTEST_MAIN(ControlTableTest)
#include "ControlTableTest.moc"
