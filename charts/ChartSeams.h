#pragma once
// What the charts depend on beyond the surface: the pause after each bar of the animation,
// whether the program is ending, and the dialogs of the context menu's save items. Tests replace
// the pause and the dialogs with recorders.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kivora {

using BarPause = std::function<void()>;

// The real pause: a fixed amount of computation (two accumulators, 10 000 exponentials each),
// so its length follows the speed of the machine as the animation is meant to.
void RunComputedPause();

// Replaces the pause that AnimateBarFill runs after each bar; an empty function restores
// RunComputedPause.
void SetBarPause(BarPause pause);
void RunBarPause();

// Called when the program ends: from then on no chart step draws anything, even one that is
// still running below the handler that ended the program.
void HaltDrawing();
bool DrawingHalted();
// Tests that end the program through a recorder start the next case with drawing enabled.
void ResumeDrawing();

// What a save item asks the user for.
struct SaveRequest {
    QString caption;
    QString suggestedPath;
    QString filter;  // e.g. "PNG 画像 (*.png)"
    QString suffix;  // added to a name typed without one
};
// Returns the path chosen, or nothing when the user cancels.
using SavePathAsker =
    std::function<std::optional<QString>(QWidget* parent, const SaveRequest& request)>;
// Shows why a file could not be saved.
using SaveWarning = std::function<void(QWidget* parent, const QString& text)>;

// The real ones: a modal save file dialog, and a modal warning box.
std::optional<QString> AskWithFileDialog(QWidget* parent, const SaveRequest& request);
void PresentSaveWarningBox(QWidget* parent, const QString& text);

// Replace the real ones; an empty function restores them.
void SetSavePathAsker(SavePathAsker asker);
void SetSaveWarning(SaveWarning warning);
std::optional<QString> AskSavePath(QWidget* parent, const SaveRequest& request);
void WarnSaveFailed(QWidget* parent, const QString& text);

}  // namespace kivora
