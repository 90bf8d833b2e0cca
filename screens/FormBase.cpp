#include "FormBase.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "Assets.h"
#include "CommandButton.h"
#include "ScreenFlow.h"
#include "TaskbarHint.h"

namespace kivora {
namespace {

// The outer sizes of the layout include a standard frame: 3-pixel borders and a 24-pixel title
// bar, 6 × 30 pixels in all.
constexpr QSize kStandardFrame(90, 450);

// The face colour has to come from a style sheet: the Fusion style shades QPalette::Button into a
// gradient. Border and padding add up to the same inset in every state, so the caption keeps its
// place except that it moves a pixel down and right while the button is held down.
constexpr char kButtonStyle[] =
    "QPushButton { background-color: rgb(255, 255, 192); color: black;"
    " border: 1px solid rgb(112, 112, 112); border-radius: 2px; padding: 1px; }"
    "QPushButton:focus { border: 2px solid black; padding: 0px; }"
    "QPushButton:pressed { border: 2px inset rgb(112, 112, 112); padding: 1px 0px 0px 1px; }"
    "QPushButton:disabled { color: rgb(160, 160, 160); }";

Qt::WindowFlags FlagsFor(Frame frame) {
    if (frame == Frame::None) return Qt::Window | Qt::FramelessWindowHint;
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

QSize ClientSize(const FormLayout& layout) {
    const QSize nominal =
        layout.frame == Frame::None ? layout.outer : layout.outer - kStandardFrame;
    return Pixels(nominal.expandedTo(QSize(layout.reach.x(), layout.reach.y())));
}

}  // namespace

FormBase::FormBase(ScreenFlow& flow, const FormLayout& layout)
    : QWidget(nullptr, FlagsFor(layout.frame)),
      flow_(flow),
      frame_(layout.frame),
      outline_(layout.outline),
      inTaskbar_(layout.inTaskbar) {
    setObjectName(QString::fromUtf8(layout.name));
    setWindowTitle(QString::fromUtf8(layout.caption));
    setWindowIcon(WindowIcon());
    setFixedSize(ClientSize(layout));
}

void FormBase::CentreOnScreen() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect outer({}, OuterSize());
    outer.moveCenter(screen.center());
    // A window larger than the screen keeps its title bar on the screen, where it can be moved.
    move(std::max(outer.left(), screen.left()), std::max(outer.top(), screen.top()));
}

QSize FormBase::OuterSize() const {
    return HasCloseBox() ? size() + Pixels(kStandardFrame) : size();
}

QPushButton* FormBase::AddButton(const char* name, const char* caption, TwipRect place,
                                 const QFont& font) {
    auto* button = Add<CommandButton>(name, place);
    button->setText(QString::fromUtf8(caption));
    button->setFont(font);
    // Outside a dialog a push button takes only Space; with autoDefault it takes Enter too.
    button->setAutoDefault(true);
    button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    return button;
}

void FormBase::changeEvent(QEvent* event) {
    // Some window managers (openbox) offer to iconify a window whatever its hints say. The
    // windows have no taskbar entry to come back from, so none stays iconified.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, &QWidget::showNormal);
    QWidget::changeEvent(event);
}

void FormBase::closeEvent(QCloseEvent* event) {
    if (!HasCloseBox()) {
        // Only the window's own button removes a window without a title bar.
        event->ignore();
        return;
    }
    event->accept();
    flow_.Discard(*this);
}

void FormBase::showEvent(QShowEvent* event) {
    if (!inTaskbar_ && !event->spontaneous()) KeepOutOfTaskbar(*this);
    QWidget::showEvent(event);
}

void FormBase::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (outline_.isEmpty()) return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    // The pen is centred on the path: inset by one pixel, the 2-pixel line lies inside the box.
    const QRectF box(QPointF(Pixels(15), Pixels(15)), QSizeF(Pixels(outline_)));
    painter.drawRect(box.adjusted(1, 1, -1, -1));
}

}  // namespace kivora
