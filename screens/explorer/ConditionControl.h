#pragma once
// One condition of the beam as a slider and a number box kept in step. The slider covers the
// usual range in the box's steps; the box also takes values beyond it, which the beam's checks
// then correct or refuse, so that the warnings can be shown.

#include <QObject>

class QDoubleSpinBox;
class QSlider;
class QWidget;

namespace kivora {

struct ConditionRange {
    double sliderMinimum;
    double sliderMaximum;
    double step;  // of the slider and the box's arrows
    int decimals;
    double boxMinimum;
    double boxMaximum;
};

class ConditionControl : public QObject {
    Q_OBJECT

  public:
    ConditionControl(const ConditionRange& range, const QString& suffix, QWidget* parent);

    QSlider* Slider() const { return slider_; }
    QDoubleSpinBox* Box() const { return box_; }
    double Value() const;
    // Shows the value in both without reporting a change. A value the box's decimals would round
    // (an added filter solved for a standard quality or a measurement, 0.438 mm) is shown to
    // kMostDecimals, so that it is not rounded when another condition is edited next; a value
    // set with the slider goes back to the box's own decimals.
    void SetValue(double value);

    static constexpr int kMostDecimals = 3;

  signals:
    // The slider moved (while dragging too) or a value was entered in the box.
    void Changed();

  private:
    int SliderPosition(double value) const;

    double step_;
    int decimals_;
    QSlider* slider_;
    QDoubleSpinBox* box_;
};

}  // namespace kivora
