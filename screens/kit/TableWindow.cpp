#include "screens/kit/TableWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "charts/BarFill.h"
#include "charts/ChartSurface.h"
#include "charts/SpectrumChart.h"
#include "charts/SummaryChart.h"
#include "screens/kit/Assets.h"
#include "screens/kit/ControlBuilder.h"
#include "screens/kit/FontStandIns.h"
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

// The font sizes of the d_water(E) chart's caption: "water" is a subscript between "d" and
// "(E)"; the surface keeps the larger size for what the calculation writes later.
constexpr double kSubscriptPoints = 10;
constexpr double kWaterDoseChartPoints = 16;

void DrawChartAxes(ChartSurface& surface, ChartAxes axes) {
    switch (axes) {
        case ChartAxes::PhotonFluence:
            DrawFluenceAxes(surface);
            return;
        case ChartAxes::EnergyFluence:
            DrawEnergyFluenceAxes(surface);
            return;
        case ChartAxes::AirKerma:
            DrawSpectrumAxes(surface, {{"Relative", 200, 300},
                                       {"Air", 230, 475},
                                       {"Kerma", 230, 650},
                                       {QStringLiteral("k(E)"), 250, 850}});
            return;
        case ChartAxes::AirDose:
            DrawSpectrumAxes(surface, {{"Relative", 200, 300},
                                       {"Air", 230, 475},
                                       {"Dose", 230, 650},
                                       {"dair(E)", 200, 850}});
            return;
        case ChartAxes::WaterDose: {
            const QString family = surface.font().family();
            DrawSpectrumAxes(surface,
                             {{"Relative", 200, 300}, {"Water", 230, 475}, {"Dose", 230, 650}},
                             {.letter = "d",
                              .subscript = "water",
                              .rest = "(E)",
                              .x = 120,
                              .y = 850,
                              .subscriptY = 900,
                              .subscriptPixels = PointFont(family, kSubscriptPoints).pixelSize()});
            surface.setFont(PointFont(family, kWaterDoseChartPoints));
            return;
        }
    }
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
    if (const char* entry = LessonModel::EntryControl(layout.name)) entryControl_ = Find(entry);
    for (const char* control : LessonModel::WayThrough(layout.name))
        wayThrough_.push_back(Find(control));
    // Every button is a press for the lesson; one it gives nothing to do does nothing.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { Press(button->objectName().toStdString()); });
}

void TableWindow::Load() { Perform(session_.Lesson().Load(objectName().toStdString())); }

void TableWindow::PrepareEntry() { Perform(session_.Lesson().Prepare(objectName().toStdString())); }

void TableWindow::Press(std::string_view control) {
    Perform(session_.Press(objectName().toStdString(), control, Inputs()));
}

FormInputs TableWindow::Inputs() const {
    FormInputs inputs;
    for (const QLineEdit* box : findChildren<QLineEdit*>())
        inputs.texts.emplace_back(box->objectName().toStdString(), box->text().toStdString());
    for (const QRadioButton* option : findChildren<QRadioButton*>())
        if (option->isChecked()) inputs.checked.push_back(option->objectName().toStdString());
    return inputs;
}

void TableWindow::Perform(Reaction reaction) {
    for (auto step = reaction.begin(); step != reaction.end(); ++step) {
        if (step->action != StepAction::Fill) {
            PerformStep(*step);
            continue;
        }
        // The handler returns at once; the rest of the answer is the fill's end.
        Reaction rest(std::make_move_iterator(step + 1), std::make_move_iterator(reaction.end()));
        StartBarFill(*Find<ChartSurface>(step->controls.at(0).c_str()), step->quantity,
                     session_.State(), [this, rest = std::move(rest)] { Perform(rest); });
        return;
    }
}

void TableWindow::PerformStep(const LessonStep& step) {
    const auto each = [&](auto action) {
        for (const std::string& name : step.controls) action(Control(name));
    };
    const auto chart = [&] { return Find<ChartSurface>(step.controls.at(0).c_str()); };
    switch (step.action) {
        case StepAction::Warn:
            session_.Warn(this, JapaneseText(*step.message));
            return;
        case StepAction::SetText: {
            QWidget* control = Control(step.controls.at(0));
            const QString text = QString::fromStdString(step.text);
            if (auto* box = qobject_cast<QLineEdit*>(control)) {
                box->setText(text);
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                label->setText(text);
                // A label without a size of its own is as large as its text.
                const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const ControlRow& r) {
                    return step.controls[0] == r.name;
                });
                if (row != rows_.end() && row->place.width == 0) label->adjustSize();
            }
            return;
        }
        case StepAction::ClearText:
            each([](QWidget* control) {
                if (auto* box = qobject_cast<QLineEdit*>(control)) box->clear();
                if (auto* label = qobject_cast<QLabel*>(control)) label->clear();
            });
            return;
        case StepAction::Reveal:
            each([](QWidget* control) { control->show(); });
            return;
        case StepAction::Conceal:
            each([](QWidget* control) { control->hide(); });
            return;
        case StepAction::Enable:
            each([](QWidget* control) { control->setEnabled(true); });
            return;
        case StepAction::Disable:
            each([](QWidget* control) { control->setEnabled(false); });
            return;
        case StepAction::Check:
            Find<QRadioButton>(step.controls.at(0).c_str())->setChecked(true);
            return;
        case StepAction::Focus:
            Control(step.controls.at(0))->setFocus();
            return;
        case StepAction::FocusEntry:
            FocusEntryControl();
            return;
        case StepAction::ClearChart:
            chart()->ClearSurface();
            return;
        case StepAction::DrawAxes:
            DrawChartAxes(*chart(), step.axes);
            return;
        case StepAction::DrawOutline:
            DrawStepOutline(*chart(), step.quantity, BinsOf(session_.State(), step.quantity),
                            step.plotMax);
            return;
        case StepAction::Fill:  // Perform defers what follows
            return;
        case StepAction::StopFill:
            StopBarFill(*chart());
            return;
        case StepAction::DrawSummary:
            DrawSummarySpectrum(*chart(), session_.State(), step.quantity);
            return;
        case StepAction::OfferBeamQuality:
            OfferBeamQuality(step.flag);
            return;
        case StepAction::Go:
            emit moveRequested(step.move);
            return;
    }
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
    // The lesson stops the window's fills, so that nothing they would do once complete runs on a
    // window on its way out, then asks for the close box's move.
    Press(kCloseBox);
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
