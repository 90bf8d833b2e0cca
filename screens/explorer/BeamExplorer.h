#pragma once
// The beam explorer: a lecturer's window for showing cause and effect live. The beam's conditions
// on sliders, its spectrum, figures and waveform redrawn while a slider is dragged, and up to three
// beams pinned beside it for comparison. It computes on snapshots of its own and shares only the
// coefficient table.

#include <QDateTime>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "charts/PaletteColour.h"
#include "core/BeamSnapshot.h"
#include "core/HvlMatch.h"
#include "core/ReferenceQualities.h"
#include "core/TubeOutput.h"
#include "screens/explorer/ExplorerFigures.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kivora {

class AttenuationPanel;
class ConditionControl;
class MeasurementDialog;
class QualityTableDialog;
class SpectrumView;
class WaveformView;

class BeamExplorer : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kMaximumPins = 3;

    explicit BeamExplorer(std::shared_ptr<const CoefficientTable> table, QWidget* parent = nullptr);
    ~BeamExplorer() override;

    // Sets the live beam's conditions (the controls follow) and computes it at once.
    void SetConditions(const BeamConditions& conditions);
    // Computes the live beam from the controls now and redraws chart and figures (what a
    // coalesced update does); for the benchmark and tests.
    void UpdateNow();
    const BeamSnapshot& Live() const;

    // The beams pinned, oldest first.
    int PinCount() const { return int(pins_.size()); }
    const BeamSnapshot& Pinned(int index) const { return pins_[index].beam; }
    void PinLive();
    void Unpin(int index);

    // The figures of every beam shown as tab-separated text, to the clipboard.
    void CopyFigures();

    // The standard qualities offered, as the program found them; until given, or when the file
    // could not be read, none is offered (the reason in the choice's tooltip).
    void SetReferenceQualities(ReferenceQualitiesLoad qualities);
    // Makes the live beam the quality RQRn on the tube shown (its angle, inherent filtration and
    // copper kept; 0: none), as choosing it does. A quality that no aluminium reaches leaves the
    // beam as it was and says why in the status line.
    void ChooseQuality(int number);
    // Opens the table of every quality matched on the tube shown, computed afresh.
    void ShowQualityTable();
    // Opens the form for a measurement, its tube voltage and waveform those of the live beam.
    void ShowMeasurement();
    // Fits the added aluminium to the measurement typed in the form and makes the fitted beam the
    // live one; entries that cannot be used change nothing, the reason shown beside the form.
    void FitMeasurement();

    // The tube whose output the absolute figures show: the typical tube until a measurement in
    // µGy/mAs calibrates it. The calibration is kept between runs (QSettings).
    const TubeCalibration& Tube() const { return tube_; }
    // Back to the typical tube; the calibration kept is forgotten.
    void ResetTube();
    // The mAs and the distance (cm) the air kerma, exposure and dose to water are shown for.
    void SetExposure(double mas, double distance);

    QSize sizeHint() const override;

  signals:
    // The live beam was computed afresh.
    void Updated();

  private:
    struct Pin {
        BeamSnapshot beam;
        PaletteColour colour;
        QString label;  // the quality or measurement it came from, if any
    };
    // A live beam whose added aluminium was solved for, kept exactly rather than as its box
    // rounds it, until a condition is changed by hand.
    struct Solved {
        BeamConditions conditions;
        QString label;                            // "RQR5", "実測"
        std::optional<ReferenceQuality> quality;  // with the match, when it is one
        HvlMatch match;
    };

    QWidget* MakeConditions();
    QLayout* MakeChartChoice();
    QWidget* MakeComparison();
    QWidget* MakeQualityComparison();
    QWidget* MakeDosePanel();
    void CalibrateTube(const TubeReading& reading, const QDateTime& when);
    void ReadCalibration();
    void ShowTube();
    // A condition changed by hand: the beam is the student's again.
    void ConditionsEdited();
    void MakeSolved(Solved solved);
    void ShowQualityComparison();
    QString LiveName() const;
    QString PinName(const Pin& pin) const;
    BeamConditions ConditionsShown() const;
    void ShowConditions(const BeamConditions& conditions);
    // Marks the beam out of date and, unless one is pending, schedules one update.
    void ScheduleUpdate();
    void ShowStatus();
    void ShowSpectra();
    void ShowAttenuation();
    void ShowFigures();
    // The live beam's absolute figures at the exposure set, below the tube.
    void ShowDose();
    void ShowPins();
    DoseSetting Dose() const;
    // The figures' column titles and texts: live, each pin, then live − each pin.
    QStringList ColumnTitles() const;
    std::vector<QStringList> Columns() const;

    std::shared_ptr<const CoefficientTable> table_;
    BeamSnapshot live_;
    std::vector<Pin> pins_;
    bool updatePending_ = false;
    std::optional<Waveform> shownWaveform_;  // on the waveform's chart
    ReferenceQualitiesLoad qualities_;
    std::optional<Solved> solved_;
    std::optional<TubeCalibration> typical_;  // none without a coefficient table
    TubeCalibration tube_;
    QDateTime calibrated_;  // when the reading was fitted, with a calibration

    enum Condition { Voltage, Angle, Inherent, Aluminium, Copper, ConditionCount };
    std::array<ConditionControl*, ConditionCount> conditions_{};
    QComboBox* waveforms_ = nullptr;
    QComboBox* quantity_ = nullptr;
    QCheckBox* logarithmic_ = nullptr;
    SpectrumView* spectrum_ = nullptr;
    QLabel* readout_ = nullptr;
    WaveformView* waveform_ = nullptr;
    QTableWidget* figures_ = nullptr;
    QListWidget* pinList_ = nullptr;
    QPushButton* pinButton_ = nullptr;
    QPushButton* unpinButton_ = nullptr;
    QLabel* status_ = nullptr;
    QComboBox* qualityChoice_ = nullptr;
    QPushButton* qualityTableButton_ = nullptr;
    QTabWidget* lowerLeft_ = nullptr;
    QTableWidget* qualityComparison_ = nullptr;
    QualityTableDialog* qualityTable_ = nullptr;
    MeasurementDialog* measurement_ = nullptr;
    QLabel* tubeLabel_ = nullptr;
    QPushButton* resetTube_ = nullptr;
    QDoubleSpinBox* mas_ = nullptr;
    QDoubleSpinBox* distance_ = nullptr;
    QLabel* doseLine_ = nullptr;
    QDoubleSpinBox* focusSkin_ = nullptr;
    QDoubleSpinBox* field_ = nullptr;
    QLabel* entranceLine_ = nullptr;
    QComboBox* exams_ = nullptr;  // the examination whose reference level the ESAK is set against
    QLabel* referenceLine_ = nullptr;
    AttenuationPanel* attenuation_ = nullptr;
};

}  // namespace kivora
