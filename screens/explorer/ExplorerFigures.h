#pragma once
// The explorer's texts for one beam: its name, its figures and the warnings about its
// conditions, in the language of the explorer (Japanese, or English with its translation).

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "core/BeamSnapshot.h"
#include "core/EntranceSurface.h"
#include "core/HvlMatch.h"
#include "core/MeasuredBeam.h"
#include "core/ReferenceLevels.h"
#include "core/ReferenceQualities.h"
#include "core/TubeOutput.h"

namespace kivora {

// 定電圧 / 三相12 / 単相全波, as the spectrum window names them.
QString WaveformName(Waveform waveform);

// The beam's conditions in one line: "80 kV 定電圧 12° 2.5+1.0 mm Al 0 mm Cu" (inherent + added
// aluminium).
QString BeamName(const BeamConditions& conditions);

// A message of the core in the explorer's language: a correction or a rejection of conditions, a
// measurement that cannot be used, a first half-value layer that no added aluminium reaches, a
// file of standard qualities that cannot be read.
QString WarningText(const Message& warning);

// Differences of the homogeneity coefficient come in steps of 0.005: three places show them.
inline constexpr int HomogeneityDecimals = 3;

// The tube and the exposure that the absolute figures are for.
struct DoseSetting {
    TubeCalibration Tube;
    double Mas = 10;
    double Distance = OneMetre;  // cm from the focus
    // The radiograph whose entrance surface air kerma is shown: from the focus to the skin, and
    // the side of the square field at the skin (within the backscatter table's 5–35 cm).
    double FocusSkinDistance = OneMetre;  // cm
    double Field = 25;                    // cm
};

// The figures' rows, top to bottom.
enum class Figure {
    MeanEnergy,
    HVL1,
    HVL2,
    Homogeneity,
    EffectiveEnergy,
    Fluence,
    EnergyFluence,
    AirKerma,
    Exposure,
    WaterDose,
    RelativeOutput,
    OutputPerMas,  // µGy/mAs at 1 m
};
inline constexpr int FigureCount = int(Figure::OutputPerMas) + 1;

// The row's caption with its unit.
QString FigureCaption(Figure figure);
// The figure's name and unit, without what it is per.
QString FigureName(Figure figure);
// Whether the figure is a total of the spectrum normalised to 10⁸ photons/cm².
bool PerReferenceFluence(Figure figure);
// The figures table's row header: the name, marked ※ where it is per 10⁸ photons/cm², which the
// note under the table says once, so that the beams' columns keep room for their numbers.
QString FigureHeader(Figure figure);
QString PerReferenceFluenceNote();

// The column of a beam, one text per row: energies to 0.1 keV, half-value layers to 0.001 mm Al,
// the homogeneity coefficient to 0.001, the totals as the summary shows them, the output per mAs
// relative to `reference` to 0.001, and the output of `tube` to 0.1 µGy/mAs. A figure that is
// undefined — the beam was not computed, or there is no reference — is a dash.
QStringList FigureTexts(const BeamSnapshot& beam, const BeamSnapshot* reference,
                        const TubeCalibration& tube);

// The air kerma, the exposure and the dose to water that `dose`'s tube gives the beam for the mAs
// at the distance, as the totals are shown; dashes for a beam not computed.
QStringList DoseTexts(const BeamSnapshot& beam, const DoseSetting& dose);

// The entrance surface air kerma that `dose`'s tube gives the beam for the mAs at the focus–skin
// distance and field, in one line: ESAK and the incident air kerma in mGy to three significant
// figures, and the backscatter factor to 0.001; or, when EntranceAt refuses, why.
QString EntranceText(const BeamSnapshot& beam, const DoseSetting& dose);

// The examination's name in the explorer's language, as the source or this program gives it.
QString ReferenceName(const ReferenceLevel& level);

// Where the entrance surface air kerma of EntranceText lies against the diagnostic reference level
// of `exam` (one of ReferenceExams(); null: none chosen) at the beam's tube voltage, in one line:
// the level in mGy as the source writes it, with the voltages it is set for when it has any, and
// the ESAK over it to two significant figures, above it or below. When the examination has no
// level at that voltage, the core's message. Empty with no examination, and when the ESAK is
// refused: the ESAK's own line says why.
QString ReferenceText(const BeamSnapshot& beam, const DoseSetting& dose,
                      const ReferenceLevel* exam);

// live − pin for the energies, half-value layers and homogeneity coefficient, and for their
// outputs per mAs relative to `reference` (pin 1), as differences of the values shown (signed, to
// the same places); a dash for the totals, which are all of a beam normalised to the same fluence,
// and for the absolute figures, whose difference is that of the relative outputs.
QStringList DifferenceTexts(const BeamSnapshot& live, const BeamSnapshot& pin,
                            const BeamSnapshot& reference);

// A standard quality matched on a tube, left to right: the quality's own figures, the added
// aluminium found, the model's beam with it, and model − standard as differences of the values
// shown.
enum class QualityColumn {
    Name,
    TubeVoltage,
    StandardHVL1,
    StandardHomogeneity,
    Aluminium,
    ModelHVL1,
    ModelHVL2,
    ModelHomogeneity,
    HVL1Difference,
    HomogeneityDifference,
};
inline constexpr int QualityColumnCount = int(QualityColumn::HomogeneityDifference) + 1;

QString QualityCaption(QualityColumn column);

// One text per column: kilovolts as the shortest number, half-value layers and aluminium to
// 0.001 mm, homogeneity coefficients to 0.001. When no aluminium reaches the quality's HVL1, the
// texts end after the standard's figures with one more saying why (MatchWarning).
QStringList QualityTexts(const ReferenceQuality& quality, const HvlMatch& match);

// The measured figures beside the fitted beam's, one row each, top to bottom.
enum class FitRow {
    Aluminium,
    HVL1,
    HVL2,
    Homogeneity,
    Fluence,
    EnergyFluence,
    AirKerma,
    Exposure,
    WaterDose,
    OutputPerMas,
};
inline constexpr int FitRowCount = int(FitRow::OutputPerMas) + 1;

QString FitCaption(FitRow row);

// Three columns: measured, model, model − measured. The totals are the fitted beam's at the
// measured air kerma (a dash without one); a figure not measured is a dash. The output per mAs
// measured is the reading moved to 1 m; the model's is that of `typical`, the typical tube, to
// compare the student's tube with.
std::vector<QStringList> FitColumns(const MeasurementFit& fit,
                                    const std::optional<TubeCalibration>& typical);

// Tab-separated lines: the column titles after an empty cell, then each figure's caption and the
// columns' texts.
QString FiguresTsv(const QStringList& titles, const std::vector<QStringList>& columns);

}  // namespace kivora
