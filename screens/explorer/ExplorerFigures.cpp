#include "screens/explorer/ExplorerFigures.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "core/MessageCatalogue.h"
#include "core/NumberText.h"
#include "core/Spectrum.h"
#include "screens/explorer/ExplorerTranslation.h"

namespace kivora {
namespace {

const QString kDash = QStringLiteral("—");

// The explorer's texts share one context of translation.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kivora::BeamExplorer)
};

// Conditions print as the shortest text of their number; millimetres of aluminium keep one
// decimal at least ("2.5+1.0"), as the sliders step them.
QString Shortest(double value) { return QString::number(value + 0.0, 'g', 10); }

// To 0.001 mm at most: a matched aluminium is found to finer than any name needs.
QString Millimetres(double value) {
    const QString text = Shortest(std::round(value * 1000) / 1000);
    return text.contains('.') || text.contains('e') ? text : text + QStringLiteral(".0");
}

double Rounded(double value, int decimals) {
    const double unit = std::pow(10.0, decimals);
    return std::round(value * unit) / unit;
}

QString Fixed(double value, int decimals) {
    if (!(value > 0) || !std::isfinite(value)) return kDash;
    return QString::number(value, 'f', decimals);
}

// Significant figures written out, never in powers of ten: mGy as a dosimeter shows them, to
// three.
QString Significant(double value, int figures = 3) {
    if (!(value > 0) || !std::isfinite(value)) return kDash;
    int decimals = std::max(0, figures - 1 - int(std::floor(std::log10(value))));
    // 0.9996 rounds up to 1.000: one place fewer keeps the figures.
    if (decimals > 0 && Rounded(value, decimals) >= std::pow(10.0, figures - decimals)) --decimals;
    return QString::number(value, 'f', decimals);
}

constexpr double MilliGrayPerGray = 1000;

// The difference of two figures as shown: both rounded first, so that the column agrees with the
// columns beside it.
QString SignedDifference(double live, double pin, int decimals) {
    if (!(live > 0) || !(pin > 0) || !std::isfinite(live) || !std::isfinite(pin)) return kDash;
    const double difference = Rounded(live, decimals) - Rounded(pin, decimals);
    const QString text = QString::number(std::abs(difference), 'f', decimals);
    if (Rounded(difference, decimals) == 0) return text;
    return (difference > 0 ? QStringLiteral("+") : QStringLiteral("-")) + text;
}

struct Places {
    double BeamQuality::*field;
    int decimals;
};
constexpr Places kQualityPlaces[] = {
    {&BeamQuality::MeanEnergy, 1},
    {&BeamQuality::HVL1, 3},
    {&BeamQuality::HVL2, 3},
    {&BeamQuality::Homogeneity, HomogeneityDecimals},
    {&BeamQuality::EffectiveEnergy, 1},
};

QString Ratio(double ratio) { return ratio > 0 ? QString::number(ratio, 'f', 3) : kDash; }

QString Scientific(double value) {
    const QString text = QString::fromStdString(FormatScientific(value));
    return text.isEmpty() ? kDash : text;
}

}  // namespace

QString WaveformName(Waveform waveform) {
    switch (waveform) {
        case Waveform::ConstantPotential:
            return Texts::tr("定電圧");
        case Waveform::ThreePhase12Pulse:
            return Texts::tr("三相12");
        case Waveform::SinglePhaseFullWave:
            return Texts::tr("単相全波");
    }
    return kDash;
}

QString BeamName(const BeamConditions& beam) {
    const SpectrumConditions& c = beam.Conditions;
    return QStringLiteral("%1 kV %2 %3° %4+%5 mm Al %6 mm Cu")
        .arg(Shortest(c.TubeVoltage), WaveformName(beam.Rectification), Shortest(c.TargetAngle),
             Millimetres(c.InherentFiltration), Millimetres(c.AddedAluminium),
             Shortest(c.AddedCopper));
}

QString WarningText(const Message& warning) {
    return QString::fromStdString(WordMessage(warning, ExplorerLanguage()));
}

bool PerReferenceFluence(Figure figure) {
    return figure == Figure::EnergyFluence || figure == Figure::AirKerma ||
           figure == Figure::Exposure || figure == Figure::WaterDose;
}

QString FigureCaption(Figure figure) {
    return PerReferenceFluence(figure) ? FigureName(figure) + Texts::tr("（10⁸ 光子/cm² あたり）")
                                       : FigureName(figure);
}

QString FigureHeader(Figure figure) {
    return PerReferenceFluence(figure) ? FigureName(figure) + QStringLiteral(" ※")
                                       : FigureName(figure);
}

QString PerReferenceFluenceNote() { return Texts::tr("※ 10⁸ 光子/cm² あたり"); }

QString FigureName(Figure figure) {
    switch (figure) {
        case Figure::MeanEnergy:
            return Texts::tr("平均エネルギー [keV]");
        case Figure::HVL1:
            return Texts::tr("第1半価層 [mm Al]");
        case Figure::HVL2:
            return Texts::tr("第2半価層 [mm Al]");
        case Figure::Homogeneity:
            return Texts::tr("均等度（第1半価層／第2半価層）");
        case Figure::EffectiveEnergy:
            return Texts::tr("実効エネルギー [keV]");
        case Figure::Fluence:
            return Texts::tr("全フルエンス Φ [1/cm²]");
        case Figure::EnergyFluence:
            return Texts::tr("全エネルギーフルエンス Ψ [keV/cm²]");
        case Figure::AirKerma:
            return Texts::tr("空気カーマ Ka [Gy]");
        case Figure::Exposure:
            return Texts::tr("照射線量 X [C/kg]");
        case Figure::WaterDose:
            return Texts::tr("水吸収線量 Dw [Gy]");
        case Figure::RelativeOutput:
            return Texts::tr("1 mAs あたりの相対出力（固定1 = 1）");
        case Figure::OutputPerMas:
            return Texts::tr("出力 [µGy/mAs]（1 m）");
    }
    return {};
}

QStringList FigureTexts(const BeamSnapshot& beam, const BeamSnapshot* reference,
                        const TubeCalibration& tube) {
    QStringList texts;
    const bool computed = !beam.Rejection;
    for (const Places& places : kQualityPlaces)
        texts << (computed ? Fixed(beam.Quality.*places.field, places.decimals) : kDash);
    for (const double total : beam.Totals) texts << (computed ? Scientific(total) : kDash);
    texts << (reference ? Ratio(RelativeOutput(beam, *reference)) : kDash);
    texts << Fixed(OutputAtOneMetre(tube, beam), 1);
    return texts;
}

QStringList DoseTexts(const BeamSnapshot& beam, const DoseSetting& dose) {
    const std::optional<BeamDose> at = DoseAt(dose.Tube, beam, dose.Mas, dose.Distance);
    if (!at) return {kDash, kDash, kDash};
    return {Scientific(at->AirKerma), Scientific(at->Exposure), Scientific(at->WaterDose)};
}

QString EntranceText(const BeamSnapshot& beam, const DoseSetting& dose) {
    const EntranceDose entrance =
        EntranceAt(dose.Tube, beam, dose.Mas, dose.FocusSkinDistance, dose.Field);
    if (entrance.Refusal)
        return Texts::tr("入射表面空気カーマ ESAK: %1").arg(WarningText(*entrance.Refusal));
    return Texts::tr(
               "入射表面空気カーマ ESAK %1 mGy（入射空気カーマ %2 mGy × 後方散乱係数 %3、"
               "水ファントム）")
        .arg(Significant(entrance.EntranceSurfaceAirKerma * MilliGrayPerGray),
             Significant(entrance.IncidentAirKerma * MilliGrayPerGray),
             QString::number(entrance.Backscatter, 'f', 3));
}

QString ReferenceName(const ReferenceLevel& level) {
    const std::string_view name =
        ExplorerLanguage() == Language::Japanese ? level.Japanese : level.English;
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QString ReferenceText(const BeamSnapshot& beam, const DoseSetting& dose,
                      const ReferenceLevel* exam) {
    if (!exam) return {};
    const EntranceDose entrance =
        EntranceAt(dose.Tube, beam, dose.Mas, dose.FocusSkinDistance, dose.Field);
    if (entrance.Refusal) return {};
    const ReferenceJudgement judged = JudgeAgainstReferenceLevel(
        exam->Exam, beam.Computed.Conditions.TubeVoltage, entrance.EntranceSurfaceAirKerma);
    if (judged.Refusal)
        return Texts::tr("診断参考レベル（2020）%1：%2")
            .arg(ReferenceName(*exam), WarningText(*judged.Refusal));
    const ReferenceLevel& level = *judged.Level;
    QString name = ReferenceName(level);
    // A level set for a range of voltages says which: the chest's changes at 100 kV.
    if (std::isfinite(level.VoltageBelow))
        name = Texts::tr("%1（%2 kV 未満）").arg(name, Shortest(level.VoltageBelow));
    else if (level.LowestVoltage > 0)
        name = Texts::tr("%1（%2 kV 以上）").arg(name, Shortest(level.LowestVoltage));
    return Texts::tr("診断参考レベル（2020）%1 %2 mGy：ESAK はその %3 倍（%4）")
        .arg(name, Shortest(level.Level * MilliGrayPerGray), Significant(judged.Ratio, 2),
             judged.Above ? Texts::tr("上回る") : Texts::tr("下回る"));
}

QStringList DifferenceTexts(const BeamSnapshot& live, const BeamSnapshot& pin,
                            const BeamSnapshot& reference) {
    QStringList texts;
    const bool computed = !live.Rejection && !pin.Rejection;
    for (const Places& places : kQualityPlaces)
        texts << (computed ? SignedDifference(live.Quality.*places.field, pin.Quality.*places.field,
                                              places.decimals)
                           : kDash);
    for (int total = 0; total < SummaryQuantityCount; ++total) texts << kDash;
    // A difference under a difference's header: of the ratios shown in the two columns.
    texts << (computed ? SignedDifference(RelativeOutput(live, reference),
                                          RelativeOutput(pin, reference), 3)
                       : kDash);
    while (texts.size() < FigureCount) texts << kDash;
    return texts;
}

QString QualityCaption(QualityColumn column) {
    switch (column) {
        case QualityColumn::Name:
            return Texts::tr("線質");
        case QualityColumn::TubeVoltage:
            return Texts::tr("管電圧 [kV]");
        case QualityColumn::StandardHVL1:
            return Texts::tr("規格の第1半価層 [mm Al]");
        case QualityColumn::StandardHomogeneity:
            return Texts::tr("規格の均等度");
        case QualityColumn::Aluminium:
            return Texts::tr("求めたアルミ付加フィルタ [mm]");
        case QualityColumn::ModelHVL1:
            return Texts::tr("モデルの第1半価層 [mm Al]");
        case QualityColumn::ModelHVL2:
            return Texts::tr("モデルの第2半価層 [mm Al]");
        case QualityColumn::ModelHomogeneity:
            return Texts::tr("モデルの均等度");
        case QualityColumn::HVL1Difference:
            return Texts::tr("第1半価層の差（モデル − 規格）");
        case QualityColumn::HomogeneityDifference:
            return Texts::tr("均等度の差（モデル − 規格）");
    }
    return {};
}

QStringList QualityTexts(const ReferenceQuality& quality, const HvlMatch& match) {
    QStringList texts{QString::fromStdString(quality.Name()), Shortest(quality.TubeVoltage),
                      Fixed(quality.HVL1, 3), Fixed(quality.Homogeneity, HomogeneityDecimals)};
    if (const auto warning = MatchWarning(match)) return texts << WarningText(*warning);
    const BeamQuality& model = match.Beam.Quality;
    return texts << QString::number(match.Aluminium, 'f', 3) << Fixed(model.HVL1, 3)
                 << Fixed(model.HVL2, 3) << Fixed(model.Homogeneity, HomogeneityDecimals)
                 << SignedDifference(model.HVL1, quality.HVL1, 3)
                 << SignedDifference(model.Homogeneity, quality.Homogeneity, HomogeneityDecimals);
}

QString FitCaption(FitRow row) {
    switch (row) {
        case FitRow::Aluminium:
            return Texts::tr("アルミ付加フィルタ [mm]");
        case FitRow::HVL1:
            return FigureCaption(Figure::HVL1);
        case FitRow::HVL2:
            return FigureCaption(Figure::HVL2);
        case FitRow::Homogeneity:
            return FigureCaption(Figure::Homogeneity);
        // The fitted beam's totals are at the air kerma measured, not per 10⁸ photons/cm².
        case FitRow::Fluence:
            return FigureCaption(Figure::Fluence);
        case FitRow::EnergyFluence:
            return Texts::tr("全エネルギーフルエンス Ψ [keV/cm²]");
        case FitRow::AirKerma:
            return Texts::tr("空気カーマ Ka [Gy]");
        case FitRow::Exposure:
            return Texts::tr("照射線量 X [C/kg]");
        case FitRow::WaterDose:
            return Texts::tr("水吸収線量 Dw [Gy]");
        case FitRow::OutputPerMas:
            return Texts::tr("出力 [µGy/mAs]（1 m、モデルは典型的な管球）");
    }
    return {};
}

std::vector<QStringList> FitColumns(const MeasurementFit& fit,
                                    const std::optional<TubeCalibration>& typical) {
    std::vector<QStringList> columns(3);
    QStringList& measured = columns[0];
    QStringList& model = columns[1];
    QStringList& difference = columns[2];
    const BeamQuality& beam = fit.Match.Beam.Quality;
    const auto dash = [](std::optional<double> value, int decimals) {
        return value ? Fixed(*value, decimals) : kDash;
    };
    measured << kDash << Fixed(fit.MeasuredHVL1, 3) << dash(fit.MeasuredHVL2, 3)
             << dash(fit.MeasuredHomogeneity, HomogeneityDecimals);
    model << QString::number(fit.Match.Aluminium, 'f', 3) << Fixed(beam.HVL1, 3)
          << Fixed(beam.HVL2, 3) << Fixed(beam.Homogeneity, HomogeneityDecimals);
    difference << kDash << SignedDifference(beam.HVL1, fit.MeasuredHVL1, 3)
               << (fit.MeasuredHVL2 ? SignedDifference(beam.HVL2, *fit.MeasuredHVL2, 3) : kDash)
               << (fit.MeasuredHomogeneity
                       ? SignedDifference(beam.Homogeneity, *fit.MeasuredHomogeneity,
                                          HomogeneityDecimals)
                       : kDash);
    for (int k = 0; k < SummaryQuantityCount; ++k) {
        const bool kerma = k == 2;
        const QString scaled = fit.Totals ? QString::fromStdString((*fit.Totals)[k]) : QString();
        measured << (kerma && fit.AirKerma ? QString::fromStdString(FormatScientific(*fit.AirKerma))
                                           : kDash);
        model << (scaled.isEmpty() ? kDash : scaled);
        difference << kDash;
    }
    measured << (fit.Reading ? Fixed(ToOneMetre(fit.Reading->Output, fit.Reading->Distance), 1)
                             : kDash);
    model << (typical ? Fixed(OutputAtOneMetre(*typical, fit.Match.Beam), 1) : kDash);
    difference << kDash;
    return columns;
}

QString FiguresTsv(const QStringList& titles, const std::vector<QStringList>& columns) {
    QString tsv = QStringLiteral("\t") + titles.join('\t') + '\n';
    for (int row = 0; row < FigureCount; ++row) {
        tsv += FigureCaption(Figure(row));
        for (const QStringList& column : columns) tsv += '\t' + column.value(row);
        tsv += '\n';
    }
    return tsv;
}

}  // namespace kivora
