#include "screens/windows/BeamQualityWindow.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <charconv>
#include <cmath>
#include <memory>

#include "core/WholeChain.h"
#include "screens/kit/Assets.h"
#include "screens/kit/ControlTable.h"
#include "screens/kit/FontStandIns.h"
#include "screens/kit/Session.h"
#include "screens/kit/TaskbarHint.h"

namespace kivora {
namespace {

const QString kDash = QStringLiteral("—");

struct Row {
    const char* name;  // of the value label: the field's
    const char* caption;
    const char* unit;
    QString BeamQualityTexts::*text;
};

// Captions and units as the spectrum window has them.
constexpr Row kConditionRows[] = {
    {"Waveform", "整流方式", "", &BeamQualityTexts::Waveform},
    {"TubeVoltage", "Ｘ線管電圧", "kV", &BeamQualityTexts::TubeVoltage},
    {"TargetAngle", "ターゲット角度", "degree", &BeamQualityTexts::TargetAngle},
    {"InherentFiltration", "固有ろ過（Al当量）", "mmAl eq.", &BeamQualityTexts::InherentFiltration},
    {"AddedAluminium", "アルミ付加フィルタ", "mm", &BeamQualityTexts::AddedAluminium},
    {"AddedCopper", "銅付加フィルタ", "mm", &BeamQualityTexts::AddedCopper},
};

constexpr Row kQualityRows[] = {
    {"MeanEnergy", "平均エネルギー", "keV", &BeamQualityTexts::MeanEnergy},
    {"HVL1", "第1半価層", "mmAl", &BeamQualityTexts::HVL1},
    {"HVL2", "第2半価層", "mmAl", &BeamQualityTexts::HVL2},
    {"Homogeneity", "均等度（第1半価層／第2半価層）", "", &BeamQualityTexts::Homogeneity},
    {"EffectiveEnergy", "実効エネルギー", "keV", &BeamQualityTexts::EffectiveEnergy},
};

constexpr int kRowCount = std::size(kConditionRows) + std::size(kQualityRows);

const Row& RowAt(int index) {
    constexpr int conditions = std::size(kConditionRows);
    return index < conditions ? kConditionRows[index] : kQualityRows[index - conditions];
}

constexpr Rgb kTextColour = kDarkBlue;

const QString kComputedNote = QStringLiteral(
    "最後に計算したスペクトルの線質です\n（スペクトルの画面で計算するたびに更新されます）");
const QString kNothingComputedNote = QStringLiteral(
    "まだスペクトルが計算されていません\nスペクトルの画面で「計算する」を押して下さい");

// The shortest text that reads back to the same double, in C-locale notation; a typed −0
// prints as 0.
QString Shortest(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value + 0.0);
    return QString::fromLatin1(text, end - text);
}

QString Fixed(double value, int decimals) {
    if (!(value > 0) || !std::isfinite(value)) return kDash;
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(text, end - text);
}

QString WaveformName(Waveform waveform) {
    switch (waveform) {
        case Waveform::ConstantPotential:
            return QStringLiteral("定電圧");
        case Waveform::ThreePhase12Pulse:
            return QStringLiteral("三相12");
        case Waveform::SinglePhaseFullWave:
            return QStringLiteral("単相全波");
    }
    return kDash;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font, Rgb colour = {}) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    if (colour.IsSet()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(colour.red, colour.green, colour.blue));
        label->setPalette(palette);
    }
    return label;
}

}  // namespace

BeamQualityTexts FormatBeamQuality(const SpectrumConditions& conditions, Waveform waveform,
                                   const BeamQuality& quality) {
    return {.Waveform = WaveformName(waveform),
            .TubeVoltage = Shortest(conditions.TubeVoltage),
            .TargetAngle = Shortest(conditions.TargetAngle),
            .InherentFiltration = Shortest(conditions.InherentFiltration),
            .AddedAluminium = Shortest(conditions.AddedAluminium),
            .AddedCopper = Shortest(conditions.AddedCopper),
            .MeanEnergy = Fixed(quality.MeanEnergy, 1),
            .HVL1 = Fixed(quality.HVL1, 3),
            .HVL2 = Fixed(quality.HVL2, 3),
            .Homogeneity = Fixed(quality.Homogeneity, 2),
            .EffectiveEnergy = Fixed(quality.EffectiveEnergy, 1)};
}

BeamQualityWindow::BeamQualityWindow(Session& session)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      session_(session) {
    setObjectName(QString::fromUtf8(kName));
    setWindowTitle(QStringLiteral("Kivora - 線質"));
    setWindowIcon(WindowIcon());
    setFont(PointFont(kRoundedGothic, 12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(kPaleCyan.red, kPaleCyan.green, kPaleCyan.blue));
    setPalette(palette);
    setAutoFillBackground(true);

    const QFont captionFont = PointFont(kRoundedGothic, 12);
    const QFont headingFont = PointFont(kMeiryo, 12);
    const QFont numberFont = PointFont(kTimesNewRoman, 12);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(16, 12, 16, 14);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    int line = 0;
    note_ = MakeLabel(this, kComputedNote, captionFont, kTextColour);
    // Room for either note, so that the window keeps its size from one to the other.
    const QSize computedNote = note_->sizeHint();
    note_->setText(kNothingComputedNote);
    note_->setMinimumSize(computedNote.expandedTo(note_->sizeHint()));
    grid->addWidget(note_, line++, 0, 1, 3);
    const auto addHeading = [&](const char* text) {
        QLabel* heading = MakeLabel(this, QString::fromUtf8(text), headingFont, kTextColour);
        heading->setContentsMargins(0, 8, 0, 2);
        grid->addWidget(heading, line++, 0, 1, 3);
    };
    for (int index = 0; index < kRowCount; ++index) {
        if (index == 0) addHeading("照射条件");
        if (index == int(std::size(kConditionRows))) addHeading("線質");
        const Row& row = RowAt(index);
        QLabel* caption = MakeLabel(this, QString::fromUtf8(row.caption), captionFont);
        caption->setContentsMargins(12, 0, 0, 0);
        grid->addWidget(caption, line, 0);
        // The waveform is a name, in the spectrum window's font for it.
        const bool name = row.text == &BeamQualityTexts::Waveform;
        QLabel* value = MakeLabel(this, kDash, name ? captionFont : numberFont, kTextColour);
        value->setObjectName(QString::fromUtf8(row.name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(QFontMetrics(numberFont).horizontalAdvance("0000.000"));
        // The rounded gothic borrows its dash from a taller font: rows keep the caption's height
        // whatever they show.
        value->setFixedHeight(caption->sizeHint().height());
        grid->addWidget(value, line, 1);
        grid->addWidget(MakeLabel(this, QString::fromUtf8(row.unit), numberFont), line, 2);
        values_[index] = value;
        ++line;
    }
    static_assert(kRowCount == std::tuple_size_v<decltype(values_)>);
    auto* explorer = new QPushButton(QStringLiteral("エクスプローラで開く…"), this);
    explorer->setObjectName(QStringLiteral("OpenExplorer"));
    explorer->setFont(captionFont);
    connect(explorer, &QPushButton::clicked, this, &BeamQualityWindow::explorerRequested);
    grid->addWidget(explorer, line++, 0, 1, 3, Qt::AlignRight);
    Refresh();

    // Beside the step windows, which stand in the middle of the screen, rather than over their
    // charts.
    adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.right() - width() - 24, screen.top() + (screen.height() - height()) / 2);
}

void BeamQualityWindow::Refresh() {
    const std::optional<ComputedConditions>& computed = session_.LastComputedConditions();
    if (!computed) {
        note_->setText(kNothingComputedNote);
        Show({});
        return;
    }
    // The copy shares the coefficient table; the chain overwrites everything else it reads.
    auto copy = std::make_unique<QuantityState>(session_.State());
    copy->Rectification = computed->Rectification;
    const ChainOutcome outcome = RunChain(*copy, computed->Conditions);
    if (outcome.Rejection) {
        note_->setText(JapaneseText(*outcome.Rejection));
        Show({});
        return;
    }
    note_->setText(kComputedNote);
    Show(FormatBeamQuality(computed->Conditions, computed->Rectification,
                           MeasureBeamQuality(*copy)));
}

void BeamQualityWindow::Show(const BeamQualityTexts& texts) {
    for (int index = 0; index < kRowCount; ++index) {
        const QString& text = texts.*RowAt(index).text;
        values_[index]->setText(text.isEmpty() ? kDash : text);
    }
}

void BeamQualityWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) KeepOutOfTaskbar(*this);
    QWidget::showEvent(event);
}

}  // namespace kivora
