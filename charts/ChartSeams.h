#pragma once
// What the bar-fill animation depends on beyond the surface: the pause after each bar, and
// whether the program is ending. Tests replace the pause with a recorder.

#include <functional>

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

}  // namespace kivora
