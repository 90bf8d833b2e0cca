#include "screens/explorer/SpectrumView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/NumberText.h"

namespace kivora {
namespace {

// The chart leaves out bin 1, which the model never computes: it starts at 1 keV.
constexpr int kFirstBin = 2;
constexpr double kMaximumEnergy = BinEnergy(BinCount);
// How far below the largest value a logarithmic axis reaches at most, in decades.
constexpr double kLogDecades = 6;

QString Symbol(SpectrumQuantity quantity) {
    switch (quantity) {
        case SpectrumQuantity::PhotonFluence:
            return QStringLiteral("φ(E)");
        case SpectrumQuantity::EnergyFluence:
            return QStringLiteral("ψ(E)");
        case SpectrumQuantity::AirKerma:
            return QStringLiteral("k(E)");
        case SpectrumQuantity::WaterDose:
            return QStringLiteral("d_water(E)");
    }
    return {};
}

}  // namespace

QString QuantityAxisTitle(SpectrumQuantity quantity) {
    // Per bin, in the unit itself: short enough for the axis at the window's default size.
    switch (quantity) {
        case SpectrumQuantity::PhotonFluence:
            return Symbol(quantity) + QStringLiteral(" [1/cm² /0.5 keV]");
        case SpectrumQuantity::EnergyFluence:
            return Symbol(quantity) + QStringLiteral(" [keV/cm² /0.5 keV]");
        case SpectrumQuantity::AirKerma:
        case SpectrumQuantity::WaterDose:
            return Symbol(quantity) + QStringLiteral(" [Gy /0.5 keV]");
    }
    return {};
}

QString QuantityName(SpectrumQuantity quantity) {
    switch (quantity) {
        case SpectrumQuantity::PhotonFluence:
            return SpectrumView::tr("フルエンス φ(E)");
        case SpectrumQuantity::EnergyFluence:
            return SpectrumView::tr("エネルギーフルエンス ψ(E)");
        case SpectrumQuantity::AirKerma:
            return SpectrumView::tr("空気カーマ k(E)");
        case SpectrumQuantity::WaterDose:
            return SpectrumView::tr("水吸収線量 d_water(E)");
    }
    return {};
}

SpectrumView::SpectrumView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);  // so that the menu key opens the context menu
    setMouseTracking(true);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    Redraw({});
}

void SpectrumView::Show(SpectrumQuantity quantity, std::vector<Curve> curves) {
    if (quantity != quantity_) heldScale_.reset();
    quantity_ = quantity;
    const std::vector<Curve> previous = std::exchange(curves_, std::move(curves));
    Redraw(previous);
}

void SpectrumView::SetLogarithmic(bool logarithmic) {
    logarithmic_ = logarithmic;
    heldScale_.reset();
    Redraw({});
}

void SpectrumView::Redraw(const std::vector<Curve>& previous) {
    QChart& chart = *this->chart();
    // The series are made afresh only when their number changes; a new beam replaces the points.
    // They are added last curve first, so that the first is drawn on top.
    const bool rebuilt = lines_.size() != curves_.size();
    if (rebuilt) {
        chart.removeAllSeries();
        lines_.assign(curves_.size(), nullptr);
        for (std::size_t c = curves_.size(); c-- > 0;) {
            lines_[c] = new QLineSeries;
            chart.addSeries(lines_[c]);
            if (energyAxis_) lines_[c]->attachAxis(energyAxis_);
            if (valueAxis_) lines_[c]->attachAxis(valueAxis_);
        }
    }
    double largest = 0;
    double smallest = INFINITY;
    for (const Curve& curve : curves_)
        for (int i = kFirstBin; i <= BinCount; ++i) {
            const double value = curve.spectrum.values[i];
            if (!std::isfinite(value)) continue;
            largest = std::max(largest, value);
            if (value > 0) smallest = std::min(smallest, value);
        }
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        const Curve& curve = curves_[c];
        // While a slider is dragged only the live beam changes: the pinned curves stay as drawn.
        if (!rebuilt && c < previous.size() && previous[c].spectrum.values == curve.spectrum.values)
            continue;
        QList<QPointF> points;
        points.reserve(BinCount);
        for (int i = kFirstBin; i <= BinCount; ++i) {
            const double value = curve.spectrum.values[i];
            // A logarithmic axis cannot place 0.
            if (!std::isfinite(value) || (logarithmic_ && !(value > 0))) continue;
            points.append({BinEnergy(i), value});
        }
        lines_[c]->replace(points);
    }
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        if (lines_[c]->name() != curves_[c].label) lines_[c]->setName(curves_[c].label);
        QPen pen(curves_[c].colour);
        pen.setWidthF(c == 0 ? 2.5 : 1.5);
        if (lines_[c]->pen() != pen) lines_[c]->setPen(pen);
    }
    SetValueRange(largest, smallest);
    chart.legend()->setFont(font());
    chart.legend()->setVisible(!curves_.empty());
    UpdateReadout();
}

void SpectrumView::SetValueRange(double largest, double smallest) {
    QChart& chart = *this->chart();
    if (!energyAxis_) {
        auto* energy = new QValueAxis;
        energy->setRange(0, kMaximumEnergy);
        energy->setTickCount(7);
        energy->setLabelFormat("%.0f");
        energy->setTitleText(tr("エネルギー [keV]"));
        StyleAxis(*energy);
        chart.addAxis(energy, Qt::AlignBottom);
        for (QLineSeries* line : lines_) line->attachAxis(energy);
        energyAxis_ = energy;
    }
    const bool isLog = valueAxis_ && valueAxis_->type() == QAbstractAxis::AxisTypeLogValue;
    if (!valueAxis_ || isLog != logarithmic_) {
        if (valueAxis_) {
            chart.removeAxis(valueAxis_);
            delete valueAxis_;
        }
        if (logarithmic_) {
            auto* log = new QLogValueAxis;
            // Written as the program writes numbers: a capital E and a signed two-digit
            // exponent.
            log->setLabelFormat("%.0E");
            log->setMinorTickCount(-1);
            valueAxis_ = log;
        } else {
            auto* linear = new QValueAxis;
            // Round steps (RoundScale) need two figures at most: "1.5E+08".
            linear->setLabelFormat("%.1E");
            linear->setTickType(QValueAxis::TicksDynamic);
            linear->setTickAnchor(0);
            valueAxis_ = linear;
        }
        StyleAxis(*valueAxis_);
        chart.addAxis(valueAxis_, Qt::AlignLeft);
        for (QLineSeries* line : lines_) line->attachAxis(valueAxis_);
    }
    valueAxis_->setTitleText(QuantityAxisTitle(quantity_));
    if (logarithmic_) {
        const double top = largest > 0 ? std::pow(10, std::ceil(std::log10(largest))) : 1;
        const double deepest = top * std::pow(10, -kLogDecades);
        const double floor = std::isfinite(smallest) ? std::max(smallest, deepest) : deepest;
        valueAxis_->setRange(std::pow(10, std::floor(std::log10(floor))), top);
    } else {
        auto* linear = static_cast<QValueAxis*>(valueAxis_);
        heldScale_ = HeldRoundScale(largest, heldScale_);
        linear->setTickInterval(heldScale_->step);
        linear->setRange(0, heldScale_->top);
    }
}

void SpectrumView::StyleAxis(QAbstractAxis& axis) const {
    axis.setTitleFont(font());
    QFont labels = font();
    labels.setPointSizeF(labels.pointSizeF() * 0.9);
    axis.setLabelsFont(labels);
}

QString SpectrumView::Readout() const {
    if (!pointed_ || curves_.empty()) return {};
    const int bin = std::clamp(int(std::lround(*pointed_ / BinEnergy(1))), kFirstBin, BinCount);
    const std::string value = FormatScientific(curves_.front().spectrum.values[bin]);
    return QStringLiteral("E = %1 keV   %2 = %3")
        .arg(QString::number(BinEnergy(bin), 'f', 1), Symbol(quantity_),
             QString::fromStdString(value));
}

void SpectrumView::PointAt(std::optional<double> energy) {
    pointed_ = energy;
    UpdateReadout();
}

void SpectrumView::UpdateReadout() { emit ReadoutChanged(Readout()); }

void SpectrumView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF scene = mapToScene(event->position().toPoint());
    const QPointF inChart = chart()->mapFromScene(scene);
    if (chart()->plotArea().contains(inChart))
        PointAt(chart()->mapToValue(inChart).x());
    else
        PointAt(std::nullopt);
    QChartView::mouseMoveEvent(event);
}

void SpectrumView::leaveEvent(QEvent* event) {
    PointAt(std::nullopt);
    QChartView::leaveEvent(event);
}

QMenu* SpectrumView::CreateContextMenu() {
    auto* menu = new QMenu(this);
    menu->addAction(tr("画像をコピー"), this, &SpectrumView::CopyImage);
    menu->addAction(tr("画像を保存…"), this, &SpectrumView::SaveImage);
    QAction* data = menu->addAction(tr("データを CSV で保存…"), this, &SpectrumView::SaveData);
    data->setEnabled(!curves_.empty());
    return menu;
}

void SpectrumView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void SpectrumView::CopyImage() { QApplication::clipboard()->setImage(grab().toImage()); }

void SpectrumView::SaveImage() {
    // Drawn again at twice the resolution, not enlarged.
    QImage image(size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        render(&painter);
    }
    image.setDevicePixelRatio(1);
    const QByteArray png = PngAtTwiceDensity(image);
    if (png.isEmpty()) {
        WarnSaveFailed(window(), tr("グラフの画像を作れませんでした。"));
        return;
    }
    SaveWithDialog(*this,
                   {tr("画像を保存"), QString::fromLatin1(SuggestedFileName(quantity_)) + ".png",
                    tr("PNG 画像 (*.png)"), QStringLiteral("png")},
                   png);
}

void SpectrumView::SaveData() {
    if (curves_.empty()) return;
    std::vector<NamedSpectrum> spectra;
    for (const Curve& curve : curves_) spectra.push_back(curve.spectrum);
    SaveWithDialog(
        *this,
        {tr("データを CSV で保存"), QString::fromLatin1(SuggestedFileName(quantity_)) + ".csv",
         tr("CSV ファイル (*.csv)"), QStringLiteral("csv")},
        QByteArray::fromStdString(SpectraCsv(quantity_, spectra)));
}

}  // namespace kivora
