#include "screens/explorer/MeasurementDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "charts/PaletteColour.h"
#include "screens/explorer/ExplorerFigures.h"

namespace kivora {

MeasurementDialog::MeasurementDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("MeasurementDialog");
    setWindowTitle(tr("実測値から求める"));

    voltage_ = new QDoubleSpinBox(this);
    voltage_->setObjectName("MeasuredVoltage");
    voltage_->setRange(30, 150);
    voltage_->setDecimals(1);
    voltage_->setSuffix(QStringLiteral(" kV"));
    voltage_->setLocale(QLocale::c());
    waveform_ = new QComboBox(this);
    waveform_->setObjectName("MeasuredWaveform");
    for (const Waveform waveform :
         {Waveform::ConstantPotential, Waveform::ThreePhase12Pulse, Waveform::SinglePhaseFullWave})
        waveform_->addItem(WaveformName(waveform), int(waveform));
    hvl1_ = Entry("MeasuredHVL1");
    hvl2_ = Entry("MeasuredHVL2");
    hvl2_->setPlaceholderText(tr("任意"));
    kerma_ = Entry("MeasuredAirKerma");
    kerma_->setPlaceholderText(tr("任意"));
    unit_ = new QComboBox(this);
    unit_->setObjectName("KermaUnit");
    unit_->addItem(QStringLiteral("Gy"), int(KermaUnit::Gray));
    unit_->addItem(QStringLiteral("µGy/mAs"), int(KermaUnit::MicroGrayPerMas));
    mas_ = Entry("MeasuredMas");
    distance_ = Entry("MeasuredDistance");
    connect(unit_, &QComboBox::currentIndexChanged, this, &MeasurementDialog::ShowUnit);
    ShowUnit();

    auto* kerma = new QHBoxLayout;
    kerma->addWidget(kerma_, 1);
    kerma->addWidget(unit_);
    auto* form = new QFormLayout;
    form->addRow(tr("Ｘ線管電圧"), voltage_);
    form->addRow(tr("整流方式"), waveform_);
    form->addRow(tr("第1半価層 [mm Al]"), hvl1_);
    form->addRow(tr("第2半価層 [mm Al]"), hvl2_);
    form->addRow(tr("空気カーマ"), kerma);
    form->addRow(QStringLiteral("mAs"), mas_);
    form->addRow(tr("測定距離 [cm]"), distance_);

    auto* note =
        new QLabel(tr("ターゲット角度、固有ろ過と銅付加フィルタはエクスプローラの値のまま、"
                      "第1半価層が実測値になるアルミ付加フィルタを求めます。"
                      "空気カーマを µGy/mAs で入れると、その値で管球を校正します。"),
                   this);
    note->setObjectName("MeasurementNote");
    note->setWordWrap(true);
    auto* fit = new QPushButton(tr("求める"), this);
    fit->setObjectName("FitButton");
    fit->setDefault(true);
    connect(fit, &QPushButton::clicked, this, &MeasurementDialog::FitRequested);
    message_ = new QLabel(this);
    message_->setObjectName("MeasurementMessage");
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    QPalette warning = message_->palette();
    warning.setColor(QPalette::WindowText, PaletteRgb(PaletteColour::Red));
    message_->setPalette(warning);

    figures_ = new QTableWidget(FitRowCount, 3, this);
    figures_->setObjectName("MeasurementFigures");
    figures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    figures_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    figures_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    figures_->horizontalHeader()->setMinimumSectionSize(
        fontMetrics().horizontalAdvance("0.000E+00") + 16);
    figures_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    figures_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    figures_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    figures_->setHorizontalHeaderLabels({tr("実測"), tr("モデル"), tr("モデル − 実測")});
    QStringList captions;
    for (int row = 0; row < FitRowCount; ++row) captions << FitCaption(FitRow(row));
    figures_->setVerticalHeaderLabels(captions);
    for (int row = 0; row < FitRowCount; ++row)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(QStringLiteral("—"));
            item->setTextAlignment(Qt::AlignCenter);
            figures_->setItem(row, c, item);
        }

    auto* entries = new QVBoxLayout;
    entries->addLayout(form);
    entries->addWidget(note);
    entries->addWidget(fit);
    entries->addWidget(message_);
    entries->addStretch(1);
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(entries);
    whole->addWidget(figures_, 1, Qt::AlignTop);
}

QLineEdit* MeasurementDialog::Entry(const char* name) {
    auto* entry = new QLineEdit(this);
    entry->setObjectName(name);
    entry->setAlignment(Qt::AlignRight);
    return entry;
}

void MeasurementDialog::ShowUnit() {
    // mAs and the distance belong to a kerma per mAs alone.
    const bool perMas = unit_->currentData().toInt() == int(KermaUnit::MicroGrayPerMas);
    mas_->setEnabled(perMas);
    distance_->setEnabled(perMas);
}

MeasurementEntries MeasurementDialog::Entries() const {
    MeasurementEntries entries;
    entries.TubeVoltage = voltage_->value();
    entries.Rectification = static_cast<Waveform>(waveform_->currentData().toInt());
    entries.Texts.HVL1 = hvl1_->text().toStdString();
    entries.Texts.HVL2 = hvl2_->text().toStdString();
    entries.Texts.AirKerma = kerma_->text().toStdString();
    entries.Texts.Unit = static_cast<KermaUnit>(unit_->currentData().toInt());
    if (entries.Texts.Unit == KermaUnit::MicroGrayPerMas) {
        entries.Texts.Mas = mas_->text().toStdString();
        entries.Texts.Distance = distance_->text().toStdString();
    }
    return entries;
}

void MeasurementDialog::SetTube(double tubeVoltage, Waveform waveform) {
    voltage_->setValue(tubeVoltage);
    waveform_->setCurrentIndex(waveform_->findData(int(waveform)));
}

void MeasurementDialog::ShowFit(const MeasurementFit& fit,
                                const std::optional<TubeCalibration>& typical) {
    message_->clear();
    const std::vector<QStringList> columns = FitColumns(fit, typical);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < FitRowCount; ++row)
            figures_->item(row, c)->setText(columns[c].value(row));
}

void MeasurementDialog::ShowMessage(const QString& message) { message_->setText(message); }

}  // namespace kivora
