#include "screens/explorer/AttenuationPanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "charts/PaletteColour.h"
#include "screens/explorer/ExplorerFigures.h"

namespace kivora {
namespace {

// The transmission axis reaches at most this far down: behind 20 mm a soft beam falls further
// than any reading a class takes, and the curves above would be squeezed into the top.
constexpr double kDeepestTransmission = 1e-5;

QList<QPointF> PointsOf(const std::vector<TransmissionPoint>& points) {
    QList<QPointF> out;
    for (const TransmissionPoint& p : points)
        if (p.Transmission > 0) out.append({p.Aluminium, p.Transmission});
    return out;
}

}  // namespace

AttenuationPanel::AttenuationPanel(std::shared_ptr<const CoefficientTable> table, QWidget* parent)
    : QWidget(parent), coefficients_(std::move(table)) {
    setObjectName("AttenuationPanel");
    chart_ = new QChartView(this);
    chart_->setObjectName("AttenuationChart");
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(240, 150);
    QChart& chart = *chart_->chart();
    chart.setMargins(QMargins(2, 2, 2, 2));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    // No legend: the panel is small, and the beams have the spectrum's colours, named in its
    // legend.
    chart.legend()->hide();
    chart_->setToolTip(
        tr("線: 各ビームの透過率（色はスペクトルと同じ）、色の点: 1/2 と 1/4 になる厚さ、"
           "黒の点: 測定値、白の四角: 測定値の第1半価層"));

    aluminiumAxis_ = new QValueAxis;
    aluminiumAxis_->setRange(0, AttenuationThickest);
    aluminiumAxis_->setTickCount(5);
    aluminiumAxis_->setLabelFormat("%.0f");
    aluminiumAxis_->setTitleText(tr("付加 Al [mm]"));
    transmissionAxis_ = new QLogValueAxis;
    transmissionAxis_->setLabelFormat("%g");
    transmissionAxis_->setMinorTickCount(-1);
    transmissionAxis_->setRange(kDeepestTransmission, 1);
    transmissionAxis_->setTitleText(tr("透過率"));
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(aluminiumAxis_),
                                static_cast<QAbstractAxis*>(transmissionAxis_)}) {
        axis->setTitleFont(small);
        axis->setLabelsFont(small);
    }
    chart.addAxis(aluminiumAxis_, Qt::AlignBottom);
    chart.addAxis(transmissionAxis_, Qt::AlignLeft);

    readings_ = new QScatterSeries;
    readings_->setName(tr("測定値"));
    readings_->setMarkerSize(7);
    readings_->setColor(Qt::black);
    readings_->setBorderColor(Qt::black);
    readingsHalf_ = new QScatterSeries;
    readingsHalf_->setName(tr("測定値の第1半価層"));
    readingsHalf_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    readingsHalf_->setMarkerSize(9);
    readingsHalf_->setColor(Qt::white);
    readingsHalf_->setBorderColor(Qt::black);
    for (QScatterSeries* series : {readings_, readingsHalf_}) {
        chart.addSeries(series);
        series->attachAxis(aluminiumAxis_);
        series->attachAxis(transmissionAxis_);
    }

    readingsTable_ = new QTableWidget(kReadingRows, 2, this);
    readingsTable_->setObjectName("TransmissionReadings");
    readingsTable_->setHorizontalHeaderLabels({tr("Al [mm]"), tr("測定値")});
    readingsTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    readingsTable_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    readingsTable_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    readingsTable_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0.000000")) *
                                        2 +
                                    readingsTable_->verticalHeader()->sizeHint().width() + 8);
    QStringList rows;
    for (int row = 0; row < kReadingRows; ++row) rows << QString::number(row + 1);
    // Numbered as the messages about a row number them.
    readingsTable_->setVerticalHeaderLabels(rows);
    for (int row = 0; row < kReadingRows; ++row)
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            readingsTable_->setItem(row, column, item);
        }
    readingsTable_->setToolTip(
        tr("Al 0 mm の測定値を含めて、付加した Al の厚さとその後ろの空気カーマ（単位は任意）"
           "を入力します"));
    connect(readingsTable_, &QTableWidget::cellChanged, this, [this] {
        Evaluate();
        ShowEvaluation();
    });

    result_ = new QLabel(this);
    result_->setObjectName("TransmissionResult");
    result_->setTextFormat(Qt::PlainText);
    result_->setWordWrap(true);

    auto* readings = new QVBoxLayout;
    readings->addWidget(readingsTable_, 1);
    readings->addWidget(result_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(chart_, 3);
    layout->addLayout(readings, 2);
    ShowEvaluation();
}

// QWidget's destructor hides the children, and a cell being edited then commits what was typed
// in it: its change must not reach this panel, already destroyed by then.
AttenuationPanel::~AttenuationPanel() { readingsTable_->disconnect(this); }

void AttenuationPanel::Show(std::vector<Beam> beams) {
    beams_ = std::move(beams);
    if (isVisible())
        Redraw();
    else
        stale_ = true;
}

void AttenuationPanel::showEvent(QShowEvent* event) {
    if (stale_) Redraw();
    QWidget::showEvent(event);
}

void AttenuationPanel::SetReading(int row, const QString& aluminium, const QString& reading) {
    readingsTable_->item(row, 0)->setText(aluminium);
    readingsTable_->item(row, 1)->setText(reading);
}

void AttenuationPanel::Redraw() {
    stale_ = false;
    curves_.clear();
    for (const Beam& beam : beams_) curves_.push_back(AttenuationOf(beam.beam));
    QChart& chart = *chart_->chart();
    // The curves are made afresh only when their number changes; they are added last beam first,
    // so that the live one is drawn on top of them, and the readings after them all.
    if (lines_.size() != beams_.size()) {
        for (QAbstractSeries* series : chart.series())
            if (series != readings_ && series != readingsHalf_) {
                chart.removeSeries(series);
                delete series;
            }
        lines_.assign(beams_.size(), nullptr);
        layers_.assign(beams_.size(), nullptr);
        for (std::size_t b = beams_.size(); b-- > 0;) {
            lines_[b] = new QLineSeries;
            layers_[b] = new QScatterSeries;
            layers_[b]->setMarkerSize(8);
            for (QXYSeries* series :
                 {static_cast<QXYSeries*>(lines_[b]), static_cast<QXYSeries*>(layers_[b])}) {
                chart.addSeries(series);
                series->attachAxis(aluminiumAxis_);
                series->attachAxis(transmissionAxis_);
            }
        }
        for (QScatterSeries* series : {readings_, readingsHalf_}) {
            chart.removeSeries(series);
            chart.addSeries(series);
            series->attachAxis(aluminiumAxis_);
            series->attachAxis(transmissionAxis_);
        }
    }
    for (std::size_t b = 0; b < beams_.size(); ++b) {
        const AttenuationCurve& curve = curves_[b];
        lines_[b]->setName(beams_[b].label);
        QPen pen(beams_[b].colour);
        pen.setWidthF(b == 0 ? 2.5 : 1.5);
        lines_[b]->setPen(pen);
        lines_[b]->replace(PointsOf(curve.Points));
        layers_[b]->setColor(beams_[b].colour);
        layers_[b]->setBorderColor(beams_[b].colour.darker());
        QList<QPointF> layers;
        if (curve.HVL1 > 0) layers.append({curve.HVL1, Transmission(beams_[b].beam, curve.HVL1)});
        if (curve.HVL2 > 0)
            layers.append(
                {curve.HVL1 + curve.HVL2, Transmission(beams_[b].beam, curve.HVL1 + curve.HVL2)});
        layers_[b]->replace(layers);
    }
    // A change of the live tube changes the aluminium the readings need.
    Evaluate();
    ShowEvaluation();
}

void AttenuationPanel::Evaluate() {
    std::vector<TransmissionTexts> rows;
    bool any = false;
    for (int row = 0; row < kReadingRows; ++row) {
        TransmissionTexts& texts = rows.emplace_back();
        texts.Aluminium = readingsTable_->item(row, 0)->text().trimmed().toStdString();
        texts.Reading = readingsTable_->item(row, 1)->text().trimmed().toStdString();
        any = any || !texts.Aluminium.empty() || !texts.Reading.empty();
    }
    // An empty table is no fault: nothing typed yet.
    if (!any) {
        evaluation_ = {};
        return;
    }
    const BeamConditions tube = beams_.empty() ? BeamConditions{} : beams_.front().beam.Computed;
    evaluation_ = EvaluateReadings(coefficients_, tube, rows);
}

void AttenuationPanel::ShowEvaluation() {
    readings_->replace(PointsOf(evaluation_.Points));
    QList<QPointF> half;
    if (evaluation_.HVL1 > 0) half.append({evaluation_.HVL1, 0.5});
    readingsHalf_->replace(half);
    SetTransmissionRange();

    QPalette palette = result_->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    QString text;
    if (evaluation_.Rejection) {
        palette.setColor(QPalette::WindowText, PaletteRgb(PaletteColour::Red));
        text = WarningText(*evaluation_.Rejection);
    } else if (evaluation_.Points.empty()) {
        text =
            tr("Al 0 mm を含む測定値を入力すると、その第1半価層と、"
               "モデルがそれに合うアルミ付加フィルタを示します。");
    } else {
        text = tr("測定値の第1半価層: %1 mm Al").arg(evaluation_.HVL1, 0, 'f', 3) + '\n';
        if (const auto warning = MatchWarning(evaluation_.Match)) {
            palette.setColor(QPalette::WindowText, PaletteRgb(PaletteColour::Red));
            text += WarningText(*warning);
        } else {
            text += tr("モデルに必要なアルミ付加フィルタ: %1 mm")
                        .arg(evaluation_.Match.Aluminium, 0, 'f', 3);
        }
    }
    result_->setPalette(palette);
    result_->setText(text);
}

void AttenuationPanel::SetTransmissionRange() {
    double lowest = 1;
    for (const AttenuationCurve& curve : curves_)
        for (const TransmissionPoint& p : curve.Points)
            if (p.Transmission > 0) lowest = std::min(lowest, p.Transmission);
    for (const TransmissionPoint& p : evaluation_.Points) lowest = std::min(lowest, p.Transmission);
    lowest = std::max(lowest, kDeepestTransmission);
    // Whole decades, at least one.
    const double bottom = std::min(0.1, std::pow(10, std::floor(std::log10(lowest))));
    if (transmissionAxis_->min() != bottom) transmissionAxis_->setRange(bottom, 1);
}

}  // namespace kivora
