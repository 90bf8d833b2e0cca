#pragma once
// The explorer's texts for one beam: its name, its figures and the warnings about its
// conditions, in the language of the explorer (Japanese, or English with its translation).

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "core/BeamSnapshot.h"
#include "core/HvlMatch.h"
#include "core/MeasuredBeam.h"
#include "core/ReferenceQualities.h"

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
};
inline constexpr int FigureCount = int(Figure::RelativeOutput) + 1;

// The row's caption with its unit.
QString FigureCaption(Figure figure);

// The column of a beam, one text per row: energies to 0.1 keV, half-value layers to 0.001 mm Al,
// the homogeneity coefficient to 0.01, the totals as the summary shows them, the output per mAs
// relative to `reference` to 0.001. A figure that is undefined — the beam was not computed, or
// there is no reference — is a dash.
QStringList FigureTexts(const BeamSnapshot& beam, const BeamSnapshot* reference);

// live − pin for the energies, half-value layers and homogeneity coefficient, as differences of
// the values shown (signed, to the same places); the ratio of their output per mAs; a dash for
// the totals, which are all of a beam normalised to the same fluence.
QStringList DifferenceTexts(const BeamSnapshot& live, const BeamSnapshot& pin);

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
// 0.001 mm, homogeneity coefficients to 0.01. When no aluminium reaches the quality's HVL1, the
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
};
inline constexpr int FitRowCount = int(FitRow::WaterDose) + 1;

QString FitCaption(FitRow row);

// Three columns: measured, model, model − measured. The totals are the fitted beam's at the
// measured air kerma (a dash without one); a figure not measured is a dash.
std::vector<QStringList> FitColumns(const MeasurementFit& fit);

// Tab-separated lines: the column titles after an empty cell, then each figure's caption and the
// columns' texts.
QString FiguresTsv(const QStringList& titles, const std::vector<QStringList>& columns);

}  // namespace kivora
