#include "screens/explorer/ConditionControl.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace kivora {

ConditionControl::ConditionControl(const ConditionRange& range, const QString& suffix,
                                   QWidget* parent)
    : QObject(parent),
      step_(range.step),
      decimals_(range.decimals),
      slider_(new QSlider(Qt::Horizontal, parent)),
      box_(new QDoubleSpinBox(parent)) {
    slider_->setRange(SliderPosition(range.sliderMinimum), SliderPosition(range.sliderMaximum));
    slider_->setPageStep(std::max(1, (slider_->maximum() - slider_->minimum()) / 10));
    box_->setRange(range.boxMinimum, range.boxMaximum);
    box_->setDecimals(range.decimals);
    box_->setSingleStep(range.step);
    box_->setSuffix(suffix);
    box_->setAlignment(Qt::AlignRight);
    // A value counts once typed whole (Enter or leaving the box), not at each digit: "200" must
    // not pass through 2 and 20 kV, each corrected and written back while typing.
    box_->setKeyboardTracking(false);
    box_->setLocale(QLocale::c());

    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        const QSignalBlocker blocker(box_);
        box_->setDecimals(decimals_);
        box_->setValue(position * step_);
        emit Changed();
    });
    connect(box_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        const QSignalBlocker blocker(slider_);
        slider_->setValue(SliderPosition(value));
        emit Changed();
    });
}

double ConditionControl::Value() const { return box_->value(); }

void ConditionControl::SetValue(double value) {
    const QSignalBlocker sliderBlocker(slider_);
    const QSignalBlocker boxBlocker(box_);
    const double unit = std::pow(10.0, decimals_);
    const bool rounded = std::abs(std::round(value * unit) / unit - value) > 1e-9;
    box_->setDecimals(rounded ? std::max(decimals_, kMostDecimals) : decimals_);
    box_->setValue(value);
    slider_->setValue(SliderPosition(value));
}

int ConditionControl::SliderPosition(double value) const {
    return static_cast<int>(std::lround(value / step_));
}

}  // namespace kivora
