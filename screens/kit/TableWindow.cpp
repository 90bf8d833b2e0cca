#include "screens/kit/TableWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "charts/BarFill.h"
#include "charts/ChartSurface.h"
#include "screens/kit/Assets.h"
#include "screens/kit/ControlBuilder.h"
#include "screens/kit/TaskbarHint.h"

namespace kivora {
namespace {

Qt::WindowFlags FlagsFor(Frame frame) {
    if (frame == Frame::None) return Qt::Window | Qt::FramelessWindowHint;
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

QSize NominalClientSize(const WindowLayout& layout) {
    return Pixels(layout.frame == Frame::None ? layout.outer : layout.outer - kStandardFrame);
}

// The nominal client size, grown where a control made on the window itself reaches past it
// (hidden ones included: they are revealed later), so that the control keeps from the edge it
// reaches the margin that the layout leaves at the window's top and left, 8 pixels at least.
QSize ClientSize(QSize nominal, const QWidget& window) {
    constexpr int kLeastMargin = 8;
    QRect reach;
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        reach |= control->geometry();
    if (reach.isEmpty()) return nominal;
    const int margin = std::max(kLeastMargin, std::min(reach.left(), reach.top()));
    if (reach.right() >= nominal.width()) nominal.setWidth(reach.right() + 1 + margin);
    if (reach.bottom() >= nominal.height()) nominal.setHeight(reach.bottom() + 1 + margin);
    return nominal;
}

}  // namespace

TableWindow::TableWindow(Session& session, const WindowLayout& layout)
    : QWidget(nullptr, FlagsFor(layout.frame)),
      session_(session),
      frame_(layout.frame),
      outline_(layout.outline),
      inTaskbar_(layout.inTaskbar),
      rows_(layout.controls) {
    setObjectName(QString::fromUtf8(layout.name));
    setWindowTitle(QString::fromUtf8(layout.caption));
    setWindowIcon(WindowIcon());
    const QFont font = RowFont(layout.font, QFont());
    setFont(font);
    // Controls made on the window see its nominal size: labels fitted to their overlays stay
    // within it.
    resize(NominalClientSize(layout));
    BuildControls(*this, layout.controls, font);
    setFixedSize(ClientSize(NominalClientSize(layout), *this));
    for (ChartSurface* chart : findChildren<ChartSurface*>())
        connect(chart->AddContextAction(QStringLiteral("エクスプローラで開く…")),
                &QAction::triggered, this, &TableWindow::explorerRequested);
}

void TableWindow::CentreOnScreen() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect outer({}, OuterSize());
    outer.moveCenter(screen.center());
    // A window larger than the screen keeps its title bar on the screen, where it can be moved.
    move(std::max(outer.left(), screen.left()), std::max(outer.top(), screen.top()));
}

QSize TableWindow::OuterSize() const {
    return HasCloseBox() ? size() + kStandardFramePixels : size();
}

void TableWindow::FocusEntryControl() {
    if (entryControl_) entryControl_->setFocus();
}

void TableWindow::FocusWayOn() {
    const auto reached =
        std::find_if(wayThrough_.rbegin(), wayThrough_.rend(), [](QWidget* control) {
            return control->isVisibleTo(control->window()) && control->isEnabled();
        });
    if (reached == wayThrough_.rend())
        FocusEntryControl();
    else
        (*reached)->setFocus();
}

ControlGroup TableWindow::Group(std::initializer_list<const char*> names) const {
    ControlGroup group;
    for (const char* name : names) group.push_back(Find(name));
    return group;
}

void TableWindow::Reveal(const ControlGroup& group) {
    for (QWidget* control : group) control->show();
}

void TableWindow::Conceal(const ControlGroup& group) {
    for (QWidget* control : group) control->hide();
}

void TableWindow::MissingControl(const char* name) const {
    qFatal("%s has no control %s", qPrintable(objectName()), name);
}

void TableWindow::changeEvent(QEvent* event) {
    // Some window managers (openbox) offer to iconify a window whatever its hints say. The
    // windows have no taskbar entry to come back from, so none stays iconified.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, &QWidget::showNormal);
    QWidget::changeEvent(event);
}

void TableWindow::closeEvent(QCloseEvent* event) {
    if (!HasCloseBox()) {
        // Only the window's own button removes a window without a title bar.
        event->ignore();
        return;
    }
    event->accept();
    // What the window would do once a fill is complete must not run on a window on its way out.
    for (ChartSurface* chart : findChildren<ChartSurface*>()) StopBarFill(*chart);
    emit closed();
}

void TableWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Left alone, the window system activates whichever window it likes, hidden ones included,
    // and Enter reaches no button until the student clicks a window.
    if (event->spontaneous() || !opener_ || !opener_->isVisible()) return;
    opener_->FocusWayOn();
    opener_->raise();
    opener_->activateWindow();
}

void TableWindow::showEvent(QShowEvent* event) {
    if (!inTaskbar_ && !event->spontaneous()) KeepOutOfTaskbar(*this);
    QWidget::showEvent(event);
}

void TableWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (outline_.isEmpty()) return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    // The pen is centred on the path: inset by one pixel, the 2-pixel line lies inside the box.
    const QRectF box(QPointF(Pixels(15), Pixels(15)), QSizeF(Pixels(outline_)));
    painter.drawRect(box.adjusted(1, 1, -1, -1));
}

}  // namespace kivora
