#include "screens/explorer/BeamExplorer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "screens/explorer/AttenuationPanel.h"
#include "screens/explorer/ConditionControl.h"
#include "screens/explorer/ExplorerFigures.h"
#include "screens/explorer/MeasurementDialog.h"
#include "screens/explorer/QualityTableDialog.h"
#include "screens/explorer/SpectrumView.h"
#include "screens/explorer/WaveformView.h"

namespace kivora {
namespace {

struct ConditionRow {
    const char* name;     // of the slider and the box, for tests and style sheets
    const char* caption;  // as the spectrum window has it
    const char* suffix;
    ConditionRange range;
    double SpectrumConditions::*field;
};

// The sliders span what a teaching beam needs; the boxes take more, so that a value out of range
// can be typed and then corrected or refused with the program's warning.
const ConditionRow kConditionRows[] = {
    {"TubeVoltage",
     QT_TRANSLATE_NOOP("kivora::BeamExplorer", "Ｘ線管電圧"),
     " kV",
     {30, 150, 1, 1, 0, 999},
     &SpectrumConditions::TubeVoltage},
    {"TargetAngle",
     QT_TRANSLATE_NOOP("kivora::BeamExplorer", "ターゲット角度"),
     "°",
     {1, 90, 1, 1, 0, 180},
     &SpectrumConditions::TargetAngle},
    {"InherentFiltration",
     QT_TRANSLATE_NOOP("kivora::BeamExplorer", "固有ろ過（Al当量）"),
     " mm Al",
     {1, 10, 0.1, 2, 0, 100},
     &SpectrumConditions::InherentFiltration},
    {"AddedAluminium",
     QT_TRANSLATE_NOOP("kivora::BeamExplorer", "アルミ付加フィルタ"),
     " mm Al",
     {0, 20, 0.1, 2, -100, 100},
     &SpectrumConditions::AddedAluminium},
    {"AddedCopper",
     QT_TRANSLATE_NOOP("kivora::BeamExplorer", "銅付加フィルタ"),
     " mm Cu",
     {0, 2, 0.01, 2, -10, 10},
     &SpectrumConditions::AddedCopper},
};

constexpr Waveform kWaveforms[] = {Waveform::ConstantPotential, Waveform::ThreePhase12Pulse,
                                   Waveform::SinglePhaseFullWave};
constexpr SpectrumQuantity kQuantities[] = {
    SpectrumQuantity::PhotonFluence, SpectrumQuantity::EnergyFluence, SpectrumQuantity::AirKerma,
    SpectrumQuantity::WaterDose};

// The live beam in the charts' light red; the pins in colours that stand apart from it and from
// each other on white.
constexpr PaletteColour kLiveColour = PaletteColour::LightRed;
constexpr PaletteColour kPinColours[] = {PaletteColour::Blue, PaletteColour::Green,
                                         PaletteColour::Magenta};
static_assert(std::size(kPinColours) == BeamExplorer::kMaximumPins);

const Bins& SpectrumOf(const BeamSnapshot& beam, SpectrumQuantity quantity) {
    return BinsOf(beam.State, quantity);
}

// A difference's header on two lines, broken after its minus sign: in a column as narrow as a
// figure's it shows whole, the pin's number included.
QString DifferenceHeader(const QString& title) {
    return QString(title).replace(QStringLiteral(" − "), QStringLiteral(" −\n"));
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The rows of the comparison with a standard quality: which column of QualityTexts holds the
// standard's figure, the model's and their difference (-1: none).
struct QualityComparisonRow {
    const char* caption;
    int standard, model, difference;
};
const QualityComparisonRow kQualityComparisonRows[] = {
    {QT_TRANSLATE_NOOP("kivora::BeamExplorer", "第1半価層 [mm Al]"),
     int(QualityColumn::StandardHVL1), int(QualityColumn::ModelHVL1),
     int(QualityColumn::HVL1Difference)},
    {QT_TRANSLATE_NOOP("kivora::BeamExplorer", "第2半価層 [mm Al]"), -1,
     int(QualityColumn::ModelHVL2), -1},
    {QT_TRANSLATE_NOOP("kivora::BeamExplorer", "均等度"), int(QualityColumn::StandardHomogeneity),
     int(QualityColumn::ModelHomogeneity), int(QualityColumn::HomogeneityDifference)},
    {QT_TRANSLATE_NOOP("kivora::BeamExplorer", "アルミ付加フィルタ [mm]"), -1,
     int(QualityColumn::Aluminium), -1},
};
constexpr int kQualityComparisonColumns = 3;  // standard, model, model − standard

// The calibration kept between runs is the reading itself: the constant is computed afresh from
// it, so that it follows the model.
constexpr const char* kCalibrationGroup = "TubeCalibration";

}  // namespace

BeamExplorer::BeamExplorer(std::shared_ptr<const CoefficientTable> table, QWidget* parent)
    : QWidget(parent), table_(std::move(table)) {
    setWindowTitle(tr("ビームエクスプローラ"));
    QFont text = font();
    text.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic")});
    text.setPointSizeF(std::max(text.pointSizeF(), 10.0));
    setFont(text);

    spectrum_ = new SpectrumView(this);
    spectrum_->setObjectName("SpectrumChart");
    spectrum_->setMinimumSize(420, 260);
    readout_ = new QLabel(this);
    readout_->setObjectName("Readout");
    readout_->setTextFormat(Qt::PlainText);
    readout_->setMinimumHeight(readout_->fontMetrics().height());
    connect(spectrum_, &SpectrumView::ReadoutChanged, readout_, &QLabel::setText);

    figures_ = new QTableWidget(FigureCount, 0, this);
    figures_->setObjectName("Figures");
    figures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    figures_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The beams' columns share the width; the figures stand in their middle.
    figures_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    figures_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    figures_->verticalHeader()->setDefaultSectionSize(figures_->fontMetrics().height() + 6);
    for (int row = 0; row < FigureCount; ++row) {
        auto* caption = new QTableWidgetItem(FigureHeader(Figure(row)));
        caption->setToolTip(FigureCaption(Figure(row)));
        figures_->setVerticalHeaderItem(row, caption);
    }
    auto* perReferenceFluence = new QLabel(PerReferenceFluenceNote(), this);
    perReferenceFluence->setObjectName("PerReferenceFluenceNote");

    status_ = new QLabel(this);
    status_->setObjectName("Status");
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    QPalette warning = status_->palette();
    warning.setColor(QPalette::WindowText, PaletteRgb(PaletteColour::Red));
    status_->setPalette(warning);

    auto* right = new QVBoxLayout;
    // Above the chart it sets rather than among the controls: the controls' column has no height
    // to spare, the chart's some.
    right->addLayout(MakeChartChoice());
    right->addWidget(spectrum_, 1);
    right->addWidget(readout_);
    right->addWidget(figures_);
    right->addWidget(perReferenceFluence);
    // Under the figures rather than across the window, for the same reason.
    right->addWidget(status_);
    auto* left = new QVBoxLayout;
    left->addWidget(MakeConditions());
    left->addWidget(MakeComparison());
    waveform_ = new WaveformView(this);
    waveform_->setObjectName("WaveformChart");
    waveform_->setMinimumHeight(150);
    lowerLeft_ = new QTabWidget(this);
    lowerLeft_->setObjectName("LowerLeftTabs");
    lowerLeft_->setDocumentMode(true);
    // Every tab in sight: in English their names are wider than the column, and a tab behind a
    // scroll button is one a student never finds.
    lowerLeft_->setUsesScrollButtons(false);
    lowerLeft_->setElideMode(Qt::ElideRight);
    lowerLeft_->addTab(waveform_, tr("整流波形"));
    lowerLeft_->addTab(MakeQualityComparison(), tr("基準線質との比較"));
    lowerLeft_->addTab(MakeDosePanel(), tr("出力と線量"));
    attenuation_ = new AttenuationPanel(table_, this);
    lowerLeft_->addTab(attenuation_, tr("減弱曲線"));
    left->addWidget(lowerLeft_, 1);
    auto* columns = new QHBoxLayout;
    // Room beyond the least goes to the charts and the figures more than to the controls: on a
    // projector the spectrum is what the class reads.
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns, 1);

    qualityTable_ = new QualityTableDialog(this);
    measurement_ = new MeasurementDialog(this);
    connect(measurement_, &MeasurementDialog::FitRequested, this, &BeamExplorer::FitMeasurement);
    SetReferenceQualities({{}, Message{MessageCode::NoReferenceQualities}});
    typical_ = TypicalTube(table_);
    if (typical_) tube_ = *typical_;
    ReadCalibration();
    ShowTube();

    ShowConditions({});
    UpdateNow();
    // At its own size where the screen allows: a new window is otherwise given at most two thirds
    // of the screen, where the figures of three pinned beams do not fit.
    const QSize title(0, 40);
    resize(sizeHint().boundedTo(screen()->availableSize() - title));
    // Centred, as the teaching windows are, its title bar kept on the screen.
    const QRect available = screen()->availableGeometry();
    QRect outer({}, size() + title);
    outer.moveCenter(available.center());
    move(std::max(outer.left(), available.left()), std::max(outer.top(), available.top()));
}

// QWidget's destructor hides the children, and a number box that loses the focus then commits
// what was typed in it: its change must not reach this explorer, already destroyed by then.
BeamExplorer::~BeamExplorer() {
    for (ConditionControl* control : conditions_) control->disconnect(this);
    for (QDoubleSpinBox* box : {mas_, distance_, focusSkin_, field_}) box->disconnect(this);
}

QWidget* BeamExplorer::MakeConditions() {
    auto* group = new QGroupBox(tr("照射条件"), this);
    auto* grid = new QGridLayout(group);
    int line = 0;
    for (const ConditionRow& row : kConditionRows) {
        auto* control = new ConditionControl(row.range, QString::fromUtf8(row.suffix), group);
        control->Slider()->setObjectName(QString::fromLatin1(row.name) + "Slider");
        control->Box()->setObjectName(QString::fromLatin1(row.name) + "Box");
        QLabel* caption = Caption(tr(row.caption), group);
        caption->setBuddy(control->Box());
        grid->addWidget(caption, line, 0);
        grid->addWidget(control->Slider(), line, 1);
        grid->addWidget(control->Box(), line, 2);
        control->Slider()->setMinimumWidth(120);
        connect(control, &ConditionControl::Changed, this, &BeamExplorer::ConditionsEdited);
        conditions_[line++] = control;
    }
    // A list rather than three buttons: the column keeps room for the waveform's chart.
    waveforms_ = new QComboBox(group);
    waveforms_->setObjectName("WaveformChoice");
    for (const Waveform waveform : kWaveforms)
        waveforms_->addItem(WaveformName(waveform), int(waveform));
    connect(waveforms_, &QComboBox::currentIndexChanged, this, &BeamExplorer::ConditionsEdited);
    QLabel* caption = Caption(tr("整流方式"), group);
    caption->setBuddy(waveforms_);
    grid->addWidget(caption, line, 0);
    grid->addWidget(waveforms_, line, 1, 1, 2);
    ++line;

    qualityChoice_ = new QComboBox(group);
    qualityChoice_->setObjectName("QualityChoice");
    connect(qualityChoice_, &QComboBox::activated, this,
            [this](int index) { ChooseQuality(qualityChoice_->itemData(index).toInt()); });
    qualityTableButton_ = new QPushButton(tr("RQR 一覧…"), group);
    qualityTableButton_->setObjectName("QualityTableButton");
    connect(qualityTableButton_, &QPushButton::clicked, this, &BeamExplorer::ShowQualityTable);
    QLabel* quality = Caption(tr("基準線質"), group);
    quality->setBuddy(qualityChoice_);
    grid->addWidget(quality, line, 0);
    grid->addWidget(qualityChoice_, line, 1);
    grid->addWidget(qualityTableButton_, line, 2);
    return group;
}

QLayout* BeamExplorer::MakeChartChoice() {
    quantity_ = new QComboBox(this);
    quantity_->setObjectName("QuantityChoice");
    for (SpectrumQuantity quantity : kQuantities) quantity_->addItem(QuantityName(quantity));
    logarithmic_ = new QCheckBox(tr("対数目盛"), this);
    logarithmic_->setObjectName("LogarithmicAxis");
    connect(quantity_, &QComboBox::currentIndexChanged, this, &BeamExplorer::ShowSpectra);
    connect(logarithmic_, &QCheckBox::toggled, spectrum_, &SpectrumView::SetLogarithmic);
    QLabel* shown = Caption(tr("グラフ"), this);
    shown->setBuddy(quantity_);
    auto* row = new QHBoxLayout;
    row->addWidget(shown);
    row->addWidget(quantity_);
    row->addWidget(logarithmic_);
    row->addStretch(1);
    return row;
}

QWidget* BeamExplorer::MakeComparison() {
    auto* group = new QGroupBox(tr("比較"), this);
    auto* grid = new QGridLayout(group);
    pinButton_ = new QPushButton(tr("このビームを固定"), group);
    pinButton_->setObjectName("PinButton");
    unpinButton_ = new QPushButton(tr("固定を外す"), group);
    unpinButton_->setObjectName("UnpinButton");
    auto* copy = new QPushButton(tr("数値をコピー"), group);
    copy->setObjectName("CopyFiguresButton");
    pinList_ = new QListWidget(group);
    pinList_->setObjectName("Pins");
    const int row = pinList_->fontMetrics().height() + 4;
    pinList_->setFixedHeight(kMaximumPins * row + 2 * pinList_->frameWidth() + 4);
    connect(pinButton_, &QPushButton::clicked, this, &BeamExplorer::PinLive);
    connect(unpinButton_, &QPushButton::clicked, this, [this] {
        if (pinList_->currentRow() >= 0) Unpin(pinList_->currentRow());
    });
    connect(copy, &QPushButton::clicked, this, &BeamExplorer::CopyFigures);
    auto* measurement = new QPushButton(tr("実測値から求める…"), group);
    measurement->setObjectName("MeasurementButton");
    connect(measurement, &QPushButton::clicked, this, &BeamExplorer::ShowMeasurement);
    connect(pinList_, &QListWidget::currentRowChanged, this,
            [this](int row) { unpinButton_->setEnabled(row >= 0); });
    grid->addWidget(pinButton_, 0, 0, 1, 2);
    grid->addWidget(copy, 0, 2);
    grid->addWidget(pinList_, 1, 0, 1, 3);
    grid->addWidget(unpinButton_, 2, 0, 1, 2);
    grid->addWidget(measurement, 2, 2);
    return group;
}

QWidget* BeamExplorer::MakeQualityComparison() {
    qualityComparison_ =
        new QTableWidget(int(std::size(kQualityComparisonRows)), kQualityComparisonColumns, this);
    qualityComparison_->setObjectName("QualityComparison");
    qualityComparison_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    qualityComparison_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    qualityComparison_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    qualityComparison_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    qualityComparison_->verticalHeader()->setDefaultSectionSize(
        qualityComparison_->fontMetrics().height() + 6);
    QStringList captions;
    for (const QualityComparisonRow& row : kQualityComparisonRows) captions << tr(row.caption);
    qualityComparison_->setVerticalHeaderLabels(captions);
    for (int row = 0; row < qualityComparison_->rowCount(); ++row)
        for (int c = 0; c < kQualityComparisonColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            qualityComparison_->setItem(row, c, item);
        }
    return qualityComparison_;
}

QWidget* BeamExplorer::MakeDosePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("DosePanel");
    tubeLabel_ = new QLabel(panel);
    tubeLabel_->setObjectName("TubeCalibration");
    tubeLabel_->setTextFormat(Qt::PlainText);
    tubeLabel_->setWordWrap(true);
    resetTube_ = new QPushButton(tr("典型的な管球に戻す"), panel);
    resetTube_->setObjectName("ResetTubeButton");
    connect(resetTube_, &QPushButton::clicked, this, &BeamExplorer::ResetTube);
    const auto box = [panel](const char* name, double low, double high, double value,
                             const QString& suffix) {
        auto* spin = new QDoubleSpinBox(panel);
        spin->setObjectName(name);
        spin->setLocale(QLocale::c());
        spin->setDecimals(1);
        spin->setRange(low, high);
        spin->setValue(value);
        spin->setSuffix(suffix);
        return spin;
    };
    // From the least a generator sets to the most a radiograph takes; from a tube port's reach to
    // across a large room.
    mas_ = box("DoseMas", 0.1, 1000, DoseSetting{}.Mas, QStringLiteral(" mAs"));
    distance_ = box("DoseDistance", 10, 1000, DoseSetting{}.Distance, QStringLiteral(" cm"));
    focusSkin_ =
        box("DoseFocusSkin", 10, 1000, DoseSetting{}.FocusSkinDistance, QStringLiteral(" cm"));
    // The backscatter table's sides and no others: the box never takes one the table refuses.
    field_ = box("DoseField", BackscatterSmallestField, BackscatterLargestField,
                 DoseSetting{}.Field, QStringLiteral(" cm"));
    for (QDoubleSpinBox* spin : {mas_, distance_, focusSkin_, field_})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &BeamExplorer::ShowDose);
    QLabel* at = Caption(tr("焦点からの距離"), panel);
    at->setBuddy(distance_);
    QLabel* skin = Caption(tr("焦点–皮膚間距離"), panel);
    skin->setBuddy(focusSkin_);
    QLabel* field = Caption(tr("照射野の一辺"), panel);
    field->setBuddy(field_);
    field->setToolTip(tr("皮膚の位置での正方形の照射野の一辺（後方散乱係数の表の 5～35 cm）"));
    field_->setToolTip(field->toolTip());
    const auto line = [panel](const char* name) {
        auto* label = new QLabel(panel);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        return label;
    };
    doseLine_ = line("DoseLine");
    entranceLine_ = line("EntranceLine");
    referenceLine_ = line("ReferenceLine");
    referenceLine_->hide();
    exams_ = new QComboBox(panel);
    exams_->setObjectName("ReferenceExam");
    // None, then ReferenceExams() in their order.
    exams_->addItem(tr("なし"));
    for (const ReferenceLevel* exam : ReferenceExams()) exams_->addItem(ReferenceName(*exam));
    // The row has room for a short name; a long one is written whole in the line under the ESAK
    // and in the list.
    exams_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    exams_->setMinimumContentsLength(4);
    exams_->view()->setMinimumWidth(exams_->view()->sizeHintForColumn(0) +
                                    2 * exams_->view()->frameWidth());
    connect(exams_, &QComboBox::currentIndexChanged, this, &BeamExplorer::ShowDose);
    const QString level = tr(
        "日本の診断参考レベル（2020年版、J-RIME）の一般撮影の値との比較。診断参考レベルは標準体格"
        "の患者の入射表面線量（後方散乱を含む）の全国調査の 75 パーセンタイル値で、施設の線量を"
        "最適化する目安です。線量限度ではなく、個々の患者の線量を判定するものでもありません。");
    exams_->setToolTip(tr("比べる検査") + '\n' + level);
    referenceLine_->setToolTip(level);
    entranceLine_->setToolTip(
        tr("入射空気カーマ: 患者のいないときに皮膚の位置で測る空気カーマ（出力を焦点–皮膚間距離へ"
           "逆二乗で換算）。\n入射表面空気カーマ: それに患者からの後方散乱を加えたもの。後方散乱"
           "係数は水ファントムの表から、管電圧、第1半価層と照射野の一辺で補間します。"));
    // The exposure and the radiograph on a row each: the panel shares its height with the
    // waveform's chart.
    auto* exposure = new QHBoxLayout;
    exposure->addWidget(mas_);
    exposure->addWidget(at);
    exposure->addWidget(distance_);
    exposure->addStretch(1);
    exposure->addWidget(resetTube_);
    auto* radiograph = new QHBoxLayout;
    radiograph->addWidget(skin);
    radiograph->addWidget(focusSkin_);
    radiograph->addWidget(field);
    radiograph->addWidget(field_);
    radiograph->addWidget(exams_, 1);
    auto* layout = new QVBoxLayout(panel);
    // Narrower margins and spacing leave the two lines of the ESAK and the two of the reference
    // level their room: the tab has the height the conditions leave it.
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left(), margins.top() / 2, margins.right(),
                               margins.bottom() / 2);
    layout->setSpacing(2);
    layout->addWidget(tubeLabel_);
    layout->addLayout(exposure);
    layout->addWidget(doseLine_);
    layout->addLayout(radiograph);
    layout->addWidget(entranceLine_);
    layout->addWidget(referenceLine_);
    layout->addStretch(1);
    return panel;
}

void BeamExplorer::SetExposure(double mas, double distance) {
    mas_->setValue(mas);
    distance_->setValue(distance);
}

void BeamExplorer::CalibrateTube(const TubeReading& reading, const QDateTime& when) {
    const std::optional<TubeCalibration> calibrated = kivora::CalibrateTube(table_, reading);
    if (!calibrated) return;
    tube_ = *calibrated;
    calibrated_ = when;
    QSettings settings;
    settings.beginGroup(kCalibrationGroup);
    const SpectrumConditions& c = reading.Beam.Conditions;
    settings.setValue("TubeVoltage", c.TubeVoltage);
    settings.setValue("TargetAngle", c.TargetAngle);
    settings.setValue("InherentFiltration", c.InherentFiltration);
    settings.setValue("AddedAluminium", c.AddedAluminium);
    settings.setValue("AddedCopper", c.AddedCopper);
    settings.setValue("Waveform", int(reading.Beam.Rectification));
    settings.setValue("Output", reading.Output);
    settings.setValue("Distance", reading.Distance);
    settings.setValue("When", when);
}

void BeamExplorer::ReadCalibration() {
    QSettings settings;
    settings.beginGroup(kCalibrationGroup);
    if (!settings.contains("Output")) return;
    TubeReading reading;
    SpectrumConditions& c = reading.Beam.Conditions;
    c.TubeVoltage = settings.value("TubeVoltage").toDouble();
    c.TargetAngle = settings.value("TargetAngle").toDouble();
    c.InherentFiltration = settings.value("InherentFiltration").toDouble();
    c.AddedAluminium = settings.value("AddedAluminium").toDouble();
    c.AddedCopper = settings.value("AddedCopper").toDouble();
    const int waveform = settings.value("Waveform").toInt();
    if (waveform < int(Waveform::ConstantPotential) ||
        waveform > int(Waveform::SinglePhaseFullWave))
        return;
    reading.Beam.Rectification = static_cast<Waveform>(waveform);
    reading.Output = settings.value("Output").toDouble();
    reading.Distance = settings.value("Distance").toDouble();
    // A damaged entry leaves the typical tube.
    if (const auto calibrated = kivora::CalibrateTube(table_, reading)) {
        tube_ = *calibrated;
        calibrated_ = settings.value("When").toDateTime();
    }
}

void BeamExplorer::ResetTube() {
    QSettings().remove(kCalibrationGroup);
    tube_ = typical_.value_or(TubeCalibration{});
    calibrated_ = {};
    ShowTube();
    ShowFigures();
}

void BeamExplorer::ShowTube() {
    resetTube_->setEnabled(tube_.Reading.has_value());
    if (!tube_.Reading) {
        tubeLabel_->setText(
            tr("管球: 典型的な管球（一般撮影装置の実測出力の調査による。%1 kV で %2 µGy/mAs、1 m）")
                .arg(TypicalTubeVoltage)
                .arg(SurveyOutput(TypicalTubeVoltage), 0, 'f', 1));
        return;
    }
    const TubeReading& reading = *tube_.Reading;
    tubeLabel_->setText(
        tr("管球: 実測で校正（%1 に %2 で %3 µGy/mAs、%4 cm）")
            .arg(QLocale::c().toString(calibrated_, "yyyy-MM-dd HH:mm"), BeamName(reading.Beam))
            .arg(reading.Output, 0, 'g', 6)
            .arg(reading.Distance, 0, 'g', 6));
}

void BeamExplorer::SetConditions(const BeamConditions& conditions) {
    solved_.reset();
    ShowConditions(conditions);
    UpdateNow();
}

void BeamExplorer::ConditionsEdited() {
    solved_.reset();
    ScheduleUpdate();
}

void BeamExplorer::SetReferenceQualities(ReferenceQualitiesLoad qualities) {
    qualities_ = std::move(qualities);
    qualityChoice_->clear();
    qualityChoice_->addItem(tr("なし"), 0);
    for (const ReferenceQuality& quality : qualities_.Qualities)
        qualityChoice_->addItem(QStringLiteral("%1 (%2 kV)")
                                    .arg(QString::fromStdString(quality.Name()))
                                    .arg(quality.TubeVoltage),
                                quality.Number);
    const bool offered = !qualities_.Qualities.empty();
    qualityChoice_->setEnabled(offered);
    qualityTableButton_->setEnabled(offered);
    const QString why = qualities_.Error ? WarningText(*qualities_.Error) : QString();
    qualityChoice_->setToolTip(why);
    qualityTableButton_->setToolTip(why);
}

void BeamExplorer::ChooseQuality(int number) {
    const ReferenceQuality* quality = qualities_.Find(number);
    if (!quality) {
        SetConditions(ConditionsShown());
        return;
    }
    HvlMatch match = MatchReferenceQuality(table_, ConditionsShown().Conditions, *quality);
    if (const auto warning = MatchWarning(match)) {
        ShowQualityComparison();  // the choice goes back to the beam's own
        status_->setText(QString::fromStdString(quality->Name()) + ": " + WarningText(*warning));
        return;
    }
    const BeamConditions conditions = match.Beam.Computed;
    MakeSolved({conditions, QString::fromStdString(quality->Name()), *quality, std::move(match)});
    lowerLeft_->setCurrentWidget(qualityComparison_);
}

void BeamExplorer::MakeSolved(Solved solved) {
    solved_ = std::move(solved);
    ShowConditions(solved_->conditions);
    UpdateNow();
}

void BeamExplorer::ShowQualityComparison() {
    const QSignalBlocker blocker(qualityChoice_);
    const int number = solved_ && solved_->quality ? solved_->quality->Number : 0;
    qualityChoice_->setCurrentIndex(std::max(0, qualityChoice_->findData(number)));
    const QStringList texts = solved_ && solved_->quality
                                  ? QualityTexts(*solved_->quality, solved_->match)
                                  : QStringList();
    const QString standard = texts.isEmpty() ? tr("規格値") : tr("%1 の規格値").arg(solved_->label);
    qualityComparison_->setHorizontalHeaderLabels(
        {standard, tr("モデル"), DifferenceHeader(tr("モデル − 規格"))});
    for (int row = 0; row < qualityComparison_->rowCount(); ++row) {
        const QualityComparisonRow& columns = kQualityComparisonRows[row];
        const int cells[] = {columns.standard, columns.model, columns.difference};
        for (int c = 0; c < kQualityComparisonColumns; ++c)
            qualityComparison_->item(row, c)->setText(
                cells[c] >= 0 && !texts.isEmpty() ? texts.value(cells[c]) : QStringLiteral("—"));
    }
}

void BeamExplorer::ShowQualityTable() {
    const SpectrumConditions tube = ConditionsShown().Conditions;
    std::vector<QStringList> rows;
    for (const ReferenceQuality& quality : qualities_.Qualities)
        rows.push_back(QualityTexts(quality, MatchReferenceQuality(table_, tube, quality)));
    qualityTable_->Show(tr("ターゲット角度 %1°、固有ろ過 %2 mm Al、銅付加フィルタ %3 mm、定電圧")
                            .arg(tube.TargetAngle)
                            .arg(tube.InherentFiltration)
                            .arg(tube.AddedCopper),
                        rows);
    // Wide enough for every column, within the screen.
    qualityTable_->resize(qualityTable_->sizeHint().boundedTo(screen()->availableSize()));
    qualityTable_->show();
    qualityTable_->raise();
    qualityTable_->activateWindow();
}

void BeamExplorer::ShowMeasurement() {
    // Opened afresh, the form starts from the live beam; open, it keeps what was typed.
    if (!measurement_->isVisible())
        measurement_->SetTube(live_.Computed.Conditions.TubeVoltage, live_.Computed.Rectification);
    measurement_->show();
    measurement_->raise();
    measurement_->activateWindow();
}

void BeamExplorer::FitMeasurement() {
    const MeasurementEntries entries = measurement_->Entries();
    BeamConditions tube = ConditionsShown();
    tube.Conditions.TubeVoltage = entries.TubeVoltage;
    tube.Rectification = entries.Rectification;
    MeasurementFit fit = kivora::FitMeasurement(table_, tube, entries.Texts);
    if (fit.Rejection) {
        measurement_->ShowMessage(WarningText(*fit.Rejection));
        return;
    }
    measurement_->ShowFit(fit, typical_);
    if (fit.Reading) {
        CalibrateTube(*fit.Reading, QDateTime::currentDateTime());
        ShowTube();
    }
    const BeamConditions conditions = fit.Match.Beam.Computed;
    MakeSolved({conditions, tr("実測"), std::nullopt, std::move(fit.Match)});
}

QString BeamExplorer::LiveName() const {
    const QString name = BeamName(live_.Computed);
    return solved_ ? solved_->label + ' ' + name : name;
}

QString BeamExplorer::PinName(const Pin& pin) const {
    const QString name = BeamName(pin.beam.Computed);
    return pin.label.isEmpty() ? name : pin.label + ' ' + name;
}

void BeamExplorer::ShowConditions(const BeamConditions& beam) {
    for (int c = 0; c < ConditionCount; ++c)
        conditions_[c]->SetValue(beam.Conditions.*kConditionRows[c].field);
    const QSignalBlocker blocker(waveforms_);
    waveforms_->setCurrentIndex(waveforms_->findData(int(beam.Rectification)));
}

BeamConditions BeamExplorer::ConditionsShown() const {
    BeamConditions beam;
    for (int c = 0; c < ConditionCount; ++c)
        beam.Conditions.*kConditionRows[c].field = conditions_[c]->Value();
    beam.Rectification = static_cast<Waveform>(waveforms_->currentData().toInt());
    return beam;
}

void BeamExplorer::ScheduleUpdate() {
    if (updatePending_) return;
    updatePending_ = true;
    // The update reads the controls when it runs: however many changes came before it, one
    // computation of the latest values.
    QTimer::singleShot(0, this, [this] {
        if (updatePending_) UpdateNow();
    });
}

void BeamExplorer::UpdateNow() {
    updatePending_ = false;
    const BeamConditions wanted = solved_ ? solved_->conditions : ConditionsShown();
    live_ = SnapshotBeam(table_, wanted);
    // Corrected values go back into their boxes, as the spectrum window writes them back.
    if (!live_.Corrections.empty()) ShowConditions(live_.Computed);
    if (shownWaveform_ != wanted.Rectification) {
        waveform_->Show(wanted.Rectification);
        shownWaveform_ = wanted.Rectification;
    }
    ShowStatus();
    ShowSpectra();
    ShowAttenuation();
    ShowFigures();
    ShowQualityComparison();
    pinButton_->setEnabled(PinCount() < kMaximumPins && !live_.Rejection);
    emit Updated();
}

const BeamSnapshot& BeamExplorer::Live() const { return live_; }

void BeamExplorer::ShowStatus() {
    QStringList messages;
    for (const Message& correction : live_.Corrections) messages << WarningText(correction);
    if (live_.Rejection) messages << WarningText(*live_.Rejection);
    status_->setText(messages.join(QStringLiteral(" / ")));
}

void BeamExplorer::ShowSpectra() {
    const SpectrumQuantity quantity = kQuantities[std::max(0, quantity_->currentIndex())];
    std::vector<SpectrumView::Curve> curves;
    const auto add = [&](const QString& title, const QString& beamName, const BeamSnapshot& beam,
                         PaletteColour colour) {
        const QString name = title + ": " + beamName;
        curves.push_back(
            {title, {name.toStdString(), SpectrumOf(beam, quantity)}, PaletteRgb(colour)});
    };
    if (!live_.Rejection) add(tr("ライブ"), LiveName(), live_, kLiveColour);
    for (std::size_t p = 0; p < pins_.size(); ++p)
        add(tr("固定%1").arg(p + 1), PinName(pins_[p]), pins_[p].beam, pins_[p].colour);
    spectrum_->Show(quantity, std::move(curves));
}

void BeamExplorer::ShowAttenuation() {
    // The live beam first, even refused: the readings are matched on its tube.
    std::vector<AttenuationPanel::Beam> beams{{tr("ライブ"), PaletteRgb(kLiveColour), live_}};
    for (std::size_t p = 0; p < pins_.size(); ++p)
        beams.push_back({tr("固定%1").arg(p + 1), PaletteRgb(pins_[p].colour), pins_[p].beam});
    attenuation_->Show(std::move(beams));
}

QStringList BeamExplorer::ColumnTitles() const {
    QStringList titles{tr("ライブ")};
    for (std::size_t p = 0; p < pins_.size(); ++p) titles << tr("固定%1").arg(p + 1);
    for (std::size_t p = 0; p < pins_.size(); ++p) titles << tr("ライブ − 固定%1").arg(p + 1);
    return titles;
}

DoseSetting BeamExplorer::Dose() const {
    return {tube_, mas_->value(), distance_->value(), focusSkin_->value(), field_->value()};
}

std::vector<QStringList> BeamExplorer::Columns() const {
    const BeamSnapshot* reference = pins_.empty() ? nullptr : &pins_.front().beam;
    std::vector<QStringList> columns{FigureTexts(live_, reference, tube_)};
    for (const Pin& pin : pins_) columns.push_back(FigureTexts(pin.beam, reference, tube_));
    for (const Pin& pin : pins_) columns.push_back(DifferenceTexts(live_, pin.beam, *reference));
    return columns;
}

void BeamExplorer::ShowFigures() {
    const QStringList titles = ColumnTitles();
    const std::vector<QStringList> columns = Columns();
    if (figures_->columnCount() != int(columns.size())) {
        figures_->setColumnCount(int(columns.size()));
        for (int c = 0; c < int(columns.size()); ++c)
            for (int row = 0; row < FigureCount; ++row) {
                auto* item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                figures_->setItem(row, c, item);
            }
    }
    for (int c = 0; c < int(columns.size()); ++c) {
        auto* header =
            new QTableWidgetItem(c > PinCount() ? DifferenceHeader(titles[c]) : titles[c]);
        const int pin = c - 1;
        if (c == 0) {
            header->setForeground(PaletteRgb(PaletteColour::Red));
            header->setToolTip(LiveName());
        } else if (pin < PinCount()) {
            header->setForeground(PaletteRgb(pins_[pin].colour));
            header->setToolTip(PinName(pins_[pin]));
        }
        figures_->setHorizontalHeaderItem(c, header);
        // Only what changed is set: a drag changes the live beam's column and the differences.
        for (int row = 0; row < FigureCount; ++row) {
            QTableWidgetItem* item = figures_->item(row, c);
            if (item->text() != columns[c].value(row)) item->setText(columns[c].value(row));
        }
    }
    ShowDose();
    // The table shows every row without scrolling.
    const int height = figures_->horizontalHeader()->sizeHint().height() +
                       FigureCount * figures_->verticalHeader()->defaultSectionSize() +
                       2 * figures_->frameWidth() + 2;
    if (figures_->height() != height) figures_->setFixedHeight(height);
}

void BeamExplorer::ShowDose() {
    const DoseSetting setting = Dose();
    const QStringList dose = DoseTexts(live_, setting);
    doseLine_->setText(
        tr("ライブ: 空気カーマ %1 Gy、照射線量 %2 C/kg、水吸収線量 %3 Gy（設定の mAs・距離）")
            .arg(dose.value(0), dose.value(1), dose.value(2)));
    entranceLine_->setText(EntranceText(live_, setting));
    const int exam = exams_->currentIndex() - 1;
    const QString reference =
        ReferenceText(live_, setting, exam >= 0 ? ReferenceExams()[exam] : nullptr);
    referenceLine_->setText(reference);
    referenceLine_->setVisible(!reference.isEmpty());
}

void BeamExplorer::ShowPins() {
    pinList_->clear();
    for (std::size_t p = 0; p < pins_.size(); ++p) {
        QPixmap swatch(12, 12);
        swatch.fill(PaletteRgb(pins_[p].colour));
        pinList_->addItem(
            new QListWidgetItem(QIcon(swatch), tr("固定%1").arg(p + 1) + ": " + PinName(pins_[p])));
    }
    unpinButton_->setEnabled(pinList_->currentRow() >= 0);
    pinButton_->setEnabled(PinCount() < kMaximumPins && !live_.Rejection);
    ShowSpectra();
    ShowAttenuation();
    ShowFigures();
}

void BeamExplorer::PinLive() {
    if (PinCount() >= kMaximumPins || live_.Rejection) return;
    // Each pin keeps its colour while others come and go.
    const PaletteColour* colour =
        std::find_if(std::begin(kPinColours), std::end(kPinColours), [this](PaletteColour c) {
            return std::none_of(pins_.begin(), pins_.end(),
                                [c](const Pin& pin) { return pin.colour == c; });
        });
    pins_.push_back({live_, *colour, solved_ ? solved_->label : QString()});
    ShowPins();
}

void BeamExplorer::Unpin(int index) {
    if (index < 0 || index >= PinCount()) return;
    pins_.erase(pins_.begin() + index);
    ShowPins();
}

void BeamExplorer::CopyFigures() {
    QStringList titles = ColumnTitles();
    // The beams' conditions with their titles, so that the text stands on its own.
    titles[0] += ": " + LiveName();
    for (int p = 0; p < PinCount(); ++p) titles[p + 1] += ": " + PinName(pins_[p]);
    QApplication::clipboard()->setText(FiguresTsv(titles, Columns()));
}

// Wide enough for three pinned beams' figures; high enough for every line of the output tab,
// whose height is what the conditions leave it.
QSize BeamExplorer::sizeHint() const { return {1280, 744}; }

}  // namespace kivora
