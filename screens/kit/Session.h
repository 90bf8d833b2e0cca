#pragma once
// What the flow hands every window: the quantities that the windows compute and show (one record
// for the program's whole run, the coefficient table in it), the conditions of the spectrum
// computed last, and the warning box. The flow owns it; a window reaches nothing else of the
// program.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "core/MessageCatalogue.h"
#include "core/QuantityState.h"
#include "core/Spectrum.h"

class QWidget;

namespace kivora {

// How a warning reaches the user. Tests substitute recorders.
using WarningPresenter = std::function<void(QWidget* parent, const QString& text)>;

// A message of the core as the teaching windows show it: they speak Japanese.
inline QString JapaneseText(const Message& message) {
    return QString::fromStdString(WordMessage(message, Language::Japanese));
}

// The conditions of a spectrum computed on the spectrum window, as numbers: those it was
// computed with (corrections made) and the waveform chosen.
struct ComputedConditions {
    SpectrumConditions Conditions;
    Waveform Rectification = Waveform::ConstantPotential;
};

class Session : public QObject {
    Q_OBJECT

  public:
    explicit Session(WarningPresenter warn) : warn_(std::move(warn)) {}

    QuantityState& State() { return state_; }
    const QuantityState& State() const { return state_; }

    // A warning in a modal box over `parent`, or through the tests' recorder.
    void Warn(QWidget* parent, const QString& text) const { warn_(parent, text); }

    // Kept when the spectrum window computes a spectrum; a redo, which resets its boxes without
    // computing, leaves them.
    void RecordComputedConditions(const ComputedConditions& conditions);
    const std::optional<ComputedConditions>& LastComputedConditions() const {
        return computedConditions_;
    }

  signals:
    void conditionsComputed();

  private:
    QuantityState state_;
    WarningPresenter warn_;
    std::optional<ComputedConditions> computedConditions_;
};

}  // namespace kivora
