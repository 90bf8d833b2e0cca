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
#include <map>

#include "Assets.h"
#include "ChartSurface.h"
#include "CommandButton.h"
#include "FontStandIns.h"
#include "PictureArea.h"
#include "ScreenTesting.h"
#include "ShapeControl.h"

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

// Whether the text is drawn whole inside the control: on one line for labels, text boxes and
// option buttons; wrapped where it must be on buttons, whose captions may take several lines.
bool TextFits(const QWidget& control, const ControlRow& row) {
    const QString text = Text(row);
    if (text.isEmpty()) return true;
    const QFontMetricsF metrics(control.font());
    switch (row.kind) {
        case ControlKind::Label: {
            const auto& label = static_cast<const QLabel&>(control);
            return metrics.horizontalAdvance(text) <= label.contentsRect().width() + 0.5 &&
                   metrics.height() <= label.contentsRect().height() + 0.5;
        }
        case ControlKind::CommandButton: {
            const QRect inside = control.rect().adjusted(2, 2, -2, -2);
            return inside.contains(control.fontMetrics().boundingRect(
                inside, Qt::AlignCenter | Qt::TextWordWrap, text));
        }
        case ControlKind::OptionButton:
            return control.sizeHint().width() <= control.width() &&
                   metrics.height() <= control.height();
        case ControlKind::OptionFrame:
        case ControlKind::TextBox:
            return metrics.horizontalAdvance(text) <= control.contentsRect().width() - 4;
        default:
            return true;
    }
}

const QLabel* AsTextLabel(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label && !label->text().isEmpty() ? label : nullptr;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\u3000'; }

// The characters of `under` whose advance overlaps `over` horizontally by more than half a pixel,
// when they are not blanks.
QString InkCovered(const QLabel& under, const QLabel& over) {
    const QFontMetricsF metrics(under.font());
    const QString text = under.text();
    const double overLeft = over.x();
    const double overRight = over.x() + QFontMetricsF(over.font()).horizontalAdvance(over.text());
    QString covered;
    double left = under.x() + under.contentsRect().left();
    for (int i = 0; i < text.size(); ++i) {
        const double right =
            under.x() + under.contentsRect().left() + metrics.horizontalAdvance(text.left(i + 1));
        if (!IsBlank(text[i]) && std::min(right, overRight) - std::max(left, overLeft) > 0.5)
            covered += text[i];
        left = right;
    }
    return covered;
}

}  // namespace

class ControlTableTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontStandIns(); }
    void init() {
        end_ = {};
        flow_ = RecordingFlow(end_);
    }
    void cleanup() { TearDown(flow_); }

    void everyRow_data();
    void everyRow();
    void overlaysFallIntoBlanks_data() { everyRow_data(); }
    void overlaysFallIntoBlanks();
    void buttonsHaveTheirFaceColour_data() { everyRow_data(); }
    void buttonsHaveTheirFaceColour();
    void captionsKeepTheirBlanks_data();
    void captionsKeepTheirBlanks();
    void drawnBeneath_data();
    void drawnBeneath();

  private:
    RecordedEnd end_;
    std::unique_ptr<ScreenFlow> flow_;
};

void ControlTableTest::everyRow_data() {
    QTest::addColumn<int>("unused");
    for (const QString& name : kAllWindows) QTest::newRow(qPrintable(name)) << 0;
}

void ControlTableTest::everyRow() {
    FormBase& window = LoadByName(*flow_, QTest::currentDataTag());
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
    FormBase& window = LoadByName(*flow_, QTest::currentDataTag());
    QList<QWidget*> parents = window.findChildren<QWidget*>();
    parents << &window;
    for (const QWidget* parent : parents) {
        const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* a : children)
            for (const QWidget* b : children) {
                const QLabel* under = AsTextLabel(a);
                const QLabel* over = AsTextLabel(b);
                // A title drawn over its own shadow is not an overlay.
                if (!under || !over || under == over || under->text() == over->text()) continue;
                // The overlay is the short text set into the gap of the longer one.
                if (over->text().size() >= under->text().size()) continue;
                // It stands in the line of the longer text; the next line down may reach into
                // a label's box without being set into it.
                if (!under->geometry().contains(over->geometry().center())) continue;
                const QString covered = InkCovered(*under, *over);
                QVERIFY2(covered.isEmpty(),
                         qPrintable(over->objectName() + " \"" + over->text() + "\" covers \"" +
                                    covered + "\" of " + under->objectName()));
            }
    }
}

void ControlTableTest::buttonsHaveTheirFaceColour() {
    FormBase& window = LoadByName(*flow_, QTest::currentDataTag());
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
    const FormBase& form = LoadByName(*flow_, window);
    const auto* below = form.findChild<QWidget*>(lower);
    const auto* above = form.findChild<QWidget*>(upper);
    QVERIFY(below && above);
    QCOMPARE(below->parentWidget(), above->parentWidget());
    QVERIFY(below->geometry().intersects(above->geometry()));
    const QObjectList& stack = below->parentWidget()->children();
    QVERIFY(stack.indexOf(below) < stack.indexOf(above));
}

QTEST_MAIN(ControlTableTest)
#include "ControlTableTest.moc"
