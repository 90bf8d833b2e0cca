#pragma once
// What the flow hands every window: the lesson model (the quantities that the windows compute and
// show, one record for the program's whole run with the coefficient table in it, and the
// conditions of the spectrum computed last), and the warning box. The flow owns it; a window
// reaches nothing else of the program.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "core/MessageCatalogue.h"
#include "core/QuantityState.h"
#include "lesson/LessonModel.h"

class QWidget;

namespace kivora {

// How a warning reaches the user. Tests substitute recorders.
using WarningPresenter = std::function<void(QWidget* parent, const QString& text)>;

// A message of the core as the teaching windows show it: they speak Japanese.
inline QString JapaneseText(const Message& message) {
    return QString::fromStdString(WordMessage(message, Language::Japanese));
}

class Session : public QObject {
    Q_OBJECT

  public:
    explicit Session(WarningPresenter warn) : warn_(std::move(warn)) {}

    LessonModel& Lesson() { return lesson_; }
    QuantityState& State() { return lesson_.State(); }
    const QuantityState& State() const { return lesson_.State(); }

    // A warning in a modal box over `parent`, or through the tests' recorder.
    void Warn(QWidget* parent, const QString& text) const { warn_(parent, text); }

    // The lesson's answer to a press on a window; conditionsComputed() is emitted when the press
    // computed a spectrum, before the answer is performed.
    Reaction Press(std::string_view window, std::string_view control, const FormInputs& inputs);

    // Kept when the spectrum window computes a spectrum; a redo, which resets its boxes without
    // computing, leaves them.
    const std::optional<ComputedConditions>& LastComputedConditions() const {
        return lesson_.LastComputedConditions();
    }

  signals:
    void conditionsComputed();

  private:
    LessonModel lesson_;
    WarningPresenter warn_;
};

}  // namespace kivora
