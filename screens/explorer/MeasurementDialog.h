#pragma once
// The student's own measurement of a tube, typed in: its tube voltage and waveform, the first
// half-value layer, optionally the second and an air kerma (in Gy, or in µGy/mAs with the mAs and
// the distance). "求める" asks the explorer to fit the model's added aluminium to it; the dialog
// then shows the measured figures beside the fitted beam's, or the reason nothing was fitted.

#include <QDialog>

#include "core/MeasuredBeam.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kivora {

struct MeasurementEntries {
    double TubeVoltage = 0;  // kV
    Waveform Rectification = Waveform::ConstantPotential;
    MeasurementTexts Texts;
};

class MeasurementDialog : public QDialog {
    Q_OBJECT

  public:
    explicit MeasurementDialog(QWidget* parent);

    MeasurementEntries Entries() const;
    // The tube voltage and waveform the entries start from.
    void SetTube(double tubeVoltage, Waveform waveform);
    // The fitted beam's figures beside the measured ones (its output per mAs that of the
    // typical tube); the message cleared.
    void ShowFit(const MeasurementFit& fit, const std::optional<TubeCalibration>& typical);
    // Why nothing was fitted; the figures of an earlier fit stay.
    void ShowMessage(const QString& message);

  signals:
    void FitRequested();

  private:
    QLineEdit* Entry(const char* name);
    void ShowUnit();

    QDoubleSpinBox* voltage_;
    QComboBox* waveform_;
    QLineEdit* hvl1_;
    QLineEdit* hvl2_;
    QLineEdit* kerma_;
    QComboBox* unit_;
    QLineEdit* mas_;
    QLineEdit* distance_;
    QLabel* message_;
    QTableWidget* figures_;
};

}  // namespace kivora
