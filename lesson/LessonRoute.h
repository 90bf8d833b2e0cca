#pragma once
// The route of the lesson: for each window, where its forward button leads, the note it opens,
// and what its close box returns to. Windows are named as the lesson describes them ("Form2").
// A face executes each move by its kind; the windows themselves never show or hide each other.

#include <span>
#include <string_view>

namespace kivora {

// How a window is reached or left.
enum class MoveKind {
    None,
    GoOn,              // on to `window` (created and loaded if need be); the window left hides
    PrepareAndGoOn,    // `prepared` is prepared for the arrival (created if need be), then
                       // GoOn `window`
    OpenBeside,        // the note `window` opens beside the window left, which stays
    ShowAgain,         // back to `window` as it was left; the window left hides afterwards
    HideAndShowAgain,  // the same, the window left hidden first
    BackToOverview,    // every step window hides (keeping its state), the window left too, then
                       // `window` (the overview) shows as it was left
    HideNote,          // a note's own button: the note hides; its opener gets the focus on its
                       // way on
    EndProgram,
};

struct Move {
    MoveKind kind = MoveKind::None;
    const char* window = nullptr;
    const char* prepared = nullptr;

    bool operator==(const Move& other) const;
};

struct RouteRow {
    const char* window;
    Move next{};      // its forward button
    Move note{};      // its button that opens a note
    Move closeBox{};  // its close box, besides discarding the window
};

// Every window of the lesson has a row, the notes included (whose rows are empty: their own button
// hides them, their close box discards them).
std::span<const RouteRow> LessonRoute();

// The row of that window; null for a window the lesson does not know.
const RouteRow* RouteOf(std::string_view window);

// The windows that BackToOverview hides, in that order.
std::span<const char* const> StepWindows();

// The stable name of a kind ("GoOn"), as the web page reads it.
const char* MoveKindName(MoveKind kind);

}  // namespace kivora
