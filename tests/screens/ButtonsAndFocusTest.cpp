// What a student meets pressing buttons from the keyboard, or pressing them again and again:
// - an integrate button pressed during its own bar fill starts no fill inside it, however the
//   presses come (clicks, Enter, a queue of Enter presses from a held key);
// - a held key presses a button once, so that holding Enter does not walk on through the steps;
// - each window comes up with the focus on the control the student uses first there, on the first
//   and on a later pass, and never on a button that ends the program; the way back through the
//   close boxes leaves the focus as it was;
// - closing a note gives the focus back to the window that opened it, on the control the
//   student uses next there;
// - a button focused from the keyboard keeps its face colour, and a caption that wraps is
//   centred line by line.

#include <QKeyEvent>
#include <QPointer>
#include <cmath>
#include <functional>
#include <map>

#include "screens/windows/BeamQualityWindow.h"
#include "tests/screens/ScreenTestBase.h"
#include "tests/screens/WindowControls.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

struct Step {
    const char* window;
    const char* button;
};

// A first pass with the default conditions, button by button.
const Step kForwardPath[] = {
    {"Form14", "Command1"}, {"Form1", "Command1"},  {"Form9", "Command1"},  {"Form2", "Command1"},
    {"Form2", "Command5"},  {"Form2", "Command4"},  {"Form12", "Command2"}, {"Form12", "Command6"},
    {"Form12", "Command4"}, {"Form10", "Command1"}, {"Form5", "Command1"},  {"Form5", "Command3"},
    {"Form5", "Command4"},  {"Form4", "Command5"},  {"Form4", "Command2"},  {"Form4", "Command1"},
    {"Form11", "Command1"}, {"Form7", "Command1"},  {"Form7", "Command3"},  {"Form7", "Command4"},
};

// The control that has the focus as the student comes to each window going on.
const std::map<QString, QString> kEntryFocus = {
    {"Form14", "Command1"}, {"Form1", "Command1"},  {"Form9", "Command1"}, {"Form2", "Text1"},
    {"Form12", "Command2"}, {"Form10", "Command1"}, {"Form5", "Command1"}, {"Form4", "Command5"},
    {"Form11", "Command1"}, {"Form7", "Command1"},  {"Form8", "Command1"}, {"Form6", "Command1"},
    {"Form3", "Command1"},  {"Form13", "Command1"},
};

const QStringList kEndCaptions = {"ここで終了する", "キャンセル", "Exit", "終 了"};

// The four bar fills, with the button that follows each and the window that button leads to.
struct Fill {
    const char* window;
    const char* integrate;
    const char* next;
    const char* following;
};
const Fill kFills[] = {{"Form2", "Command5", "Command4", "Form12"},
                       {"Form12", "Command6", "Command4", "Form10"},
                       {"Form5", "Command3", "Command4", "Form4"},
                       {"Form7", "Command3", "Command4", "Form8"}};

constexpr int kBars = 299;

QString Described(const QWidget* control) {
    if (!control) return "nothing";
    QString text = control->window()->objectName() + "." + control->objectName();
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        text += " \"" + button->text() + "\"";
    return text;
}

bool IsEndButton(const QWidget* control) {
    const auto* button = qobject_cast<const QPushButton*>(control);
    return button && kEndCaptions.contains(button->text());
}

void SendKeyEvent(QWidget* target, QEvent::Type type, Qt::Key key, bool autoRepeat,
                  quint64 timestamp) {
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r", autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}

// A key pressed and let go on the control that has the focus, without time stamps; a fill that
// it starts is waited for.
void SendKey(Qt::Key key) {
    const QPointer<QWidget> target = QApplication::focusWidget();
    QVERIFY(target);
    SendKeyEvent(target, QEvent::KeyPress, key, false, 0);
    if (target) SendKeyEvent(target, QEvent::KeyRelease, key, false, 0);
    FinishFills();
}

// How a held key repeats: the window system makes a release and a press with one time stamp,
// which Qt marks as auto-repeated, or, when it does not see the press queued behind the
// release, delivers unmarked.
enum class Repeat { Marked, Unmarked };

void SendRepeat(Qt::Key key, Repeat repeat, quint64 timestamp) {
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    const bool marked = repeat == Repeat::Marked;
    SendKeyEvent(target, QEvent::KeyRelease, key, marked, timestamp);
    SendKeyEvent(target, QEvent::KeyPress, key, marked, timestamp);
}

// Rows of the image that hold dark ink, grouped into runs of neighbouring rows; for each run the
// leftmost and rightmost inked column. Only the inside of `region` is read.
QList<std::pair<int, int>> InkedLines(const QImage& image, const QRect& region) {
    QList<std::pair<int, int>> lines;
    bool inLine = false;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        int left = -1;
        int right = -1;
        for (int x = region.left(); x <= region.right(); ++x) {
            if (qGray(image.pixel(x, y)) >= 128) continue;
            if (left < 0) left = x;
            right = x;
        }
        if (left < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) lines.append({left, right});
        lines.last() = {std::min(lines.last().first, left), std::max(lines.last().second, right)};
        inLine = true;
    }
    return lines;
}

}  // namespace

Q_DECLARE_METATYPE(Repeat)

class ButtonsAndFocusTest : public ScreenTestBase {
    Q_OBJECT

  private slots:
    void integratePressedDuringItsFillStartsNoFillInside_data();
    void integratePressedDuringItsFillStartsNoFillInside();
    void heldKeyPressesAButtonOnce_data();
    void heldKeyPressesAButtonOnce();
    void heldEnterStopsAtTheNextStep_data();
    void heldEnterStopsAtTheNextStep();
    void enterLeadsThroughBothPasses();
    void redoPutsTheFocusBackOnTheConditions();
    void closeBoxesGoBackWithTheFocusAsLeft_data();
    void closeBoxesGoBackWithTheFocusAsLeft();
    void closingANoteGivesTheFocusBack_data();
    void closingANoteGivesTheFocusBack();
    void closingANoteAfterItsWindowWasLeft();
    void keyboardFocusKeepsTheFace_data();
    void keyboardFocusKeepsTheFace();
    void wrappedCaptionCentredLineByLine();

  private:
    // Presses the buttons of the forward path, from the title window on, up to the first press
    // of that window's button (of any of its buttons when none is named), which it leaves to the
    // caller; the whole path when the window has none. Returns the window, which is on the screen
    // and active.
    TableWindow* WalkUpTo(const QString& window, const char* button = nullptr);
    QPointer<TableWindow> Active(const QString& window);
};

QPointer<TableWindow> ButtonsAndFocusTest::Active(const QString& window) {
    QPointer<TableWindow> form = flow_->Window(window);
    if (!form || !form->isVisible() || !QTest::qWaitForWindowActive(form)) return nullptr;
    return form;
}

TableWindow* ButtonsAndFocusTest::WalkUpTo(const QString& window, const char* button) {
    flow_->Start();
    for (const Step& step : kForwardPath) {
        if (step.window == window && (!button || qstrcmp(step.button, button) == 0)) break;
        // As a student does, on the window once it is active.
        Press(Active(step.window), step.button);
        if (QTest::currentTestFailed()) return nullptr;
    }
    return Active(window);
}

void ButtonsAndFocusTest::integratePressedDuringItsFillStartsNoFillInside_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("integrate");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("following");
    QTest::addColumn<QString>("how");
    for (const Fill& fill : kFills)
        for (const char* how : {"click after each bar", "Enter after each bar", "Enter queued"})
            QTest::newRow(qPrintable(QString("%1 %2").arg(fill.window, how)))
                << fill.window << fill.integrate << fill.next << fill.following << how;
}

// Each press would otherwise start a whole fill inside the running one, without limit: enough
// presses queued by a held key overflow the stack. The presses are capped so that a fault shows
// as a failure, not as a crash.
void ButtonsAndFocusTest::integratePressedDuringItsFillStartsNoFillInside() {
    QFETCH(QString, window);
    QFETCH(QString, integrate);
    QFETCH(QString, next);
    QFETCH(QString, following);
    QFETCH(QString, how);
    const QPointer<TableWindow> form = WalkUpTo(window, qPrintable(integrate));
    QVERIFY(form);
    bars_ = 0;
    QPushButton* button = Button(form, integrate);
    constexpr int kPresses = 100;
    int presses = 0;
    if (how == "Enter queued") {
        for (presses = 0; presses < kPresses; ++presses)
            QCoreApplication::postEvent(
                button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
    } else {
        duringBar_ = [&](int) {
            if (presses == kPresses) return;
            ++presses;
            if (how.startsWith("click"))
                QTest::mouseClick(button, Qt::LeftButton);
            else
                QTest::keyClick(button, Qt::Key_Return);
        };
    }

    Press(form, qPrintable(integrate));
    duringBar_ = nullptr;

    QCOMPARE(bars_, kBars);  // one fill, and none inside it
    QCOMPARE(presses, kPresses);
    QCOMPARE(end_.count, 0);
    QVERIFY(form && form->isVisible());
    QCOMPARE(QApplication::focusWidget(), Button(form, next));
    Press(form, qPrintable(next));
    QVERIFY(Active(following));
}

void ButtonsAndFocusTest::heldKeyPressesAButtonOnce_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Repeat>("repeat");
    for (const auto& [key, name] : {std::pair{Qt::Key_Return, "Return"},
                                    {Qt::Key_Enter, "keypad Enter"},
                                    {Qt::Key_Space, "Space"}}) {
        QTest::newRow(qPrintable(QString("%1, marked").arg(name))) << key << Repeat::Marked;
        QTest::newRow(qPrintable(QString("%1, unmarked").arg(name))) << key << Repeat::Unmarked;
    }
}

void ButtonsAndFocusTest::heldKeyPressesAButtonOnce() {
    QFETCH(Qt::Key, key);
    QFETCH(Repeat, repeat);
    flow_->Start();
    QVERIFY(Active("Form14"));

    for (int i = 0; i < 5; ++i) SendRepeat(key, repeat, 1000 + 40 * i);
    QVERIFY2(!flow_->Window("Form1"), "a repeat pressed OK");

    SendKey(key);
    QVERIFY(Active("Form1"));
    QCOMPARE(end_.count, 0);
}

void ButtonsAndFocusTest::heldEnterStopsAtTheNextStep_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("integrate");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("following");
    for (const Fill& fill : kFills)
        QTest::newRow(fill.window) << fill.window << fill.integrate << fill.next << fill.following;
}

// Enter is pressed on the integrate button and held: it repeats all through the fill and after
// it, once the focus has moved on to the next-step button.
void ButtonsAndFocusTest::heldEnterStopsAtTheNextStep() {
    QFETCH(QString, window);
    QFETCH(QString, integrate);
    QFETCH(QString, next);
    QFETCH(QString, following);
    const QPointer<TableWindow> form = WalkUpTo(window, qPrintable(integrate));
    QVERIFY(form);
    bars_ = 0;
    Button(form, integrate)->setFocus();
    // Capped, so that a fault shows as a failure rather than as a stack overflow.
    int repeats = 0;
    const auto sendRepeat = [&repeats] {
        ++repeats;
        SendRepeat(Qt::Key_Return, repeats % 2 ? Repeat::Marked : Repeat::Unmarked,
                   1000 + 40 * repeats);
    };
    duringBar_ = [&](int) {
        if (repeats < 100) sendRepeat();
    };

    SendKey(Qt::Key_Return);
    duringBar_ = nullptr;
    QCOMPARE(bars_, kBars);
    QCOMPARE(QApplication::focusWidget(), Button(form, next));
    for (int i = 0; i < 20; ++i) sendRepeat();

    QVERIFY(form->isVisible());
    const QPointer<TableWindow> after = flow_->Window(following);
    QVERIFY2(!after || !after->isVisible(), "a repeat pressed the next-step button");
    QCOMPARE(bars_, kBars);
    QCOMPARE(end_.count, 0);
    // Let go and press again: the next step.
    SendKey(Qt::Key_Return);
    QVERIFY(Active(following));
}

// From the title window to the summary and, from the overview, round again: on coming to each
// window the focus is on the control used first there, and every button of the way can be
// pressed with Enter where the focus stands, except the first computation of the spectrum
// window (the focus waits in its first condition box) and the integration of the water dose
// window (its computation leaves the focus where it is).
void ButtonsAndFocusTest::enterLeadsThroughBothPasses() {
    flow_->Start();
    for (int pass = 1; pass <= 2; ++pass) {
        QStringList clicked;
        QString current;
        for (const Step& step : kForwardPath) {
            if (pass == 2 && QString(step.window) == "Form14") continue;
            const QPointer<TableWindow> window = Active(step.window);
            QVERIFY2(window, step.window);
            if (current != step.window) {
                current = step.window;
                QWidget* focus = QApplication::focusWidget();
                const QString where =
                    QString("pass %1, %2: focus on %3").arg(pass).arg(current, Described(focus));
                QVERIFY2(!IsEndButton(focus), qPrintable(where));
                QVERIFY2(focus == Control(window, kEntryFocus.at(current)), qPrintable(where));
            }
            if (QApplication::focusWidget() == Button(window, step.button)) {
                // Straight to the control: through the window, both presses could bear the
                // millisecond of the release before, the mark of a held key's repeat.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                FinishFills();
            } else {
                clicked << current + "." + step.button;
                Press(window, step.button);
            }
            QCOMPARE(end_.count, 0);
        }
        QCOMPARE(clicked, QStringList({"Form2.Command1", "Form7.Command3"}));
        const QPointer<TableWindow> summary = Active("Form8");
        QVERIFY(summary);
        QCOMPARE(QApplication::focusWidget(), Control(summary, "Command1"));
        summary->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Redo brings the window back to its first state, the focus included.
void ButtonsAndFocusTest::redoPutsTheFocusBackOnTheConditions() {
    const QPointer<TableWindow> window = WalkUpTo("Form2", "Command4");
    QVERIFY(window);
    QCOMPARE(QApplication::focusWidget(), Control(window, "Command4"));
    Press(window, "Command3");
    QCOMPARE(QApplication::focusWidget(), Control(window, "Text1"));
}

void ButtonsAndFocusTest::closeBoxesGoBackWithTheFocusAsLeft_data() {
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Form9") << "Form9"
                           << "Form1"
                           << "Command1";
    QTest::newRow("Form2") << "Form2"
                           << "Form1"
                           << "Command1";
    QTest::newRow("Form12") << "Form12"
                            << "Form1"
                            << "Command1";
    QTest::newRow("Form10") << "Form10"
                            << "Form12"
                            << "Command4";
    QTest::newRow("Form5") << "Form5"
                           << "Form1"
                           << "Command1";
    QTest::newRow("Form4") << "Form4"
                           << "Form5"
                           << "Command4";
    QTest::newRow("Form11 goes on") << "Form11"
                                    << "Form7"
                                    << "Command1";
    QTest::newRow("Form7") << "Form7"
                           << "Form4"
                           << "Command1";
    QTest::newRow("Form8") << "Form8"
                           << "Form1"
                           << "Command1";
}

// The window shown again has the focus on the button the student left it by.
void ButtonsAndFocusTest::closeBoxesGoBackWithTheFocusAsLeft() {
    QFETCH(QString, closed);
    QFETCH(QString, shown);
    QFETCH(QString, focus);
    const QPointer<TableWindow> window = WalkUpTo(closed);
    QVERIFY(window);

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QPointer<TableWindow> back = Active(shown);
    QVERIFY(back);
    QVERIFY2(!IsEndButton(QApplication::focusWidget()),
             qPrintable(Described(QApplication::focusWidget())));
    QCOMPARE(QApplication::focusWidget(), Control(back, focus));
    QCOMPARE(end_.count, 0);
}

void ButtonsAndFocusTest::closingANoteGivesTheFocusBack_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QStringList>("work");  // pressed before the note is opened
    QTest::addColumn<QString>("noteButton");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<QString>("next");  // the control that has the focus once the note is closed
    QTest::newRow("kerma note") << "Form10" << QStringList{} << "Command2"
                                << "Form6" << false << "Command1";
    QTest::newRow("basic data note, on entry") << "Form4" << QStringList{} << "Command3"
                                               << "Form3" << false << "Command5";
    QTest::newRow("basic data note, example shown")
        << "Form4" << QStringList{"Command5"} << "Command3"
        << "Form3" << false << "Command2";
    QTest::newRow("basic data note, calculated")
        << "Form4" << QStringList{"Command5", "Command2"} << "Command3"
        << "Form3" << false << "Command1";
    QTest::newRow("ratio note, its button") << "Form7" << QStringList{} << "Command5"
                                            << "Form13" << false << "Command1";
    QTest::newRow("ratio note, its close box") << "Form7" << QStringList{} << "Command5"
                                               << "Form13" << true << "Command1";
    QTest::newRow("ratio note, calculated") << "Form7" << QStringList{"Command1"} << "Command5"
                                            << "Form13" << false << "Command3";
    QTest::newRow("ratio note, integrated")
        << "Form7" << QStringList{"Command1", "Command3"} << "Command5"
        << "Form13" << false << "Command4";
}

// The focus goes to what the student uses next on the window, never back to the button that
// opened the note, which the next Enter would press again. The beam quality window, opened once
// and hidden, is there for the window system to give the focus to instead.
void ButtonsAndFocusTest::closingANoteGivesTheFocusBack() {
    QFETCH(QString, opener);
    QFETCH(QStringList, work);
    QFETCH(QString, noteButton);
    QFETCH(QString, note);
    QFETCH(bool, closeBox);
    QFETCH(QString, next);
    const QPointer<TableWindow> window = WalkUpTo(opener);
    QVERIFY(window);
    for (const QString& button : work) Press(window, qPrintable(button));
    flow_->ShowBeamQuality().hide();
    QVERIFY(Active(opener));

    Press(window, qPrintable(noteButton));
    const QPointer<TableWindow> shownNote = Active(note);
    QVERIFY(shownNote);
    QCOMPARE(QApplication::focusWidget(), Control(shownNote, "Command1"));

    if (closeBox)
        shownNote->close();
    else
        Press(shownNote, "Command1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!shownNote || shownNote->isHidden());
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::activeWindow(), window.data());
    QCOMPARE(QApplication::focusWidget(), Control(window, qPrintable(next)));
}

// A note stays open when the student goes on from the step introduction that opened it; closing
// it then brings that hidden window back to nobody's attention.
void ButtonsAndFocusTest::closingANoteAfterItsWindowWasLeft() {
    const QPointer<TableWindow> introduction = WalkUpTo("Form10");
    QVERIFY(introduction);
    Press(introduction, "Command2");
    const QPointer<TableWindow> note = Active("Form6");
    QVERIFY(note);
    Press(introduction, "Command1");
    const QPointer<TableWindow> airKerma = Active("Form5");
    QVERIFY(airKerma);

    Press(note, "Command1");

    QVERIFY(note->isHidden());
    QVERIFY(introduction->isHidden());
    QVERIFY(airKerma->isVisible());
}

void ButtonsAndFocusTest::keyboardFocusKeepsTheFace_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Tab") << "Tab";
    QTest::newRow("Shift+Tab") << "Shift+Tab";
    QTest::newRow("entry, no key") << "entry";
}

// Focused from the keyboard, the title window's button shows the flat face of every button and
// the black 2-pixel border of a focused one; until then it has the 1-pixel grey border.
void ButtonsAndFocusTest::keyboardFocusKeepsTheFace() {
    QFETCH(QString, how);
    flow_->Start();
    const QPointer<TableWindow> title = Active("Form14");
    QVERIFY(title);
    QPushButton* button = Button(title, how == "entry" ? "Command1" : "Command2");
    const QImage unfocused = button->grab().toImage();
    if (how == "Tab")
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
    else if (how == "Shift+Tab")
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), button);

    const QImage image = button->grab().toImage();
    const int midY = image.height() / 2;
    const QRgb face = qRgb(255, 255, 192);
    // The face between the border and the caption, along the left side and across the top and
    // the bottom.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < 10; ++x)
            QVERIFY2(image.pixel(x, y) == face,
                     qPrintable(QString("(%1, %2) is #%3")
                                    .arg(x)
                                    .arg(y)
                                    .arg(image.pixel(x, y) & 0xffffff, 6, 16, QChar('0'))));
    for (int x = 3; x < image.width() - 3; ++x) {
        QCOMPARE(image.pixel(x, 2), face);
        QCOMPARE(image.pixel(x, image.height() - 3), face);
    }
    for (int x : {0, 1, image.width() - 2, image.width() - 1})
        QCOMPARE(image.pixel(x, midY), qRgb(0, 0, 0));
    if (how != "entry") {
        QCOMPARE(unfocused.pixel(0, midY), qRgb(112, 112, 112));
        QCOMPARE(unfocused.pixel(1, midY), face);
    }
}

// The start button's caption breaks after its ideographic blanks; its leading blanks would
// push the first line off the centre. A caption on one line stays centred.
void ButtonsAndFocusTest::wrappedCaptionCentredLineByLine() {
    flow_->Start();
    Press(flow_->Window("Form14"), "Command1");
    const QPointer<TableWindow> overview = Active("Form1");
    QVERIFY(overview);
    const QPointer<TableWindow> title = flow_->Window("Form14");

    for (QPushButton* button :
         {Button(overview, "Command1"), Button(title, "Command1"), Button(overview, "Command2")}) {
        const QImage image = button->grab().toImage();
        const QRect inside = image.rect().adjusted(3, 3, -3, -3);  // within any border
        const QList<std::pair<int, int>> lines = InkedLines(image, inside);
        const bool start = button->objectName() == "Command1" && button->window() == overview;
        QCOMPARE(lines.size(), start ? 2 : 1);
        for (const auto& [left, right] : lines) {
            const double offset = (left + right) / 2.0 - (image.width() - 1) / 2.0;
            QVERIFY2(
                std::abs(offset) <= 1.5,
                qPrintable(
                    QString("%1: a line %2 px off the centre").arg(Described(button)).arg(offset)));
        }
    }
    QCOMPARE(Button(overview, "Command1")->text(), QString("   プログラム　　スタート"));
}

QTEST_MAIN(ButtonsAndFocusTest)
#include "ButtonsAndFocusTest.moc"
