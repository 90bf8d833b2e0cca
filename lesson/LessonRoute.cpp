#include "lesson/LessonRoute.h"

#include <cstring>

namespace kivora {
namespace {

constexpr Move GoOn(const char* window) { return {MoveKind::GoOn, window}; }
constexpr Move PrepareAndGoOn(const char* prepared, const char* shown) {
    return {MoveKind::PrepareAndGoOn, shown, prepared};
}
constexpr Move OpenBeside(const char* note) { return {MoveKind::OpenBeside, note}; }
constexpr Move ShowAgain(const char* window) { return {MoveKind::ShowAgain, window}; }
constexpr Move HideAndShowAgain(const char* window) { return {MoveKind::HideAndShowAgain, window}; }
constexpr Move kEndProgram{MoveKind::EndProgram};

// Form14 title, Form1 overview, Form9 / Form10 / Form11 the introductions of steps 1, 3 and 5,
// Form2 spectrum, Form12 energy fluence, Form5 air kerma, Form4 exposure, Form7 water dose,
// Form8 summary; Form6, Form3 and Form13 the notes.
constexpr RouteRow kRoute[] = {
    {.window = "Form14", .next = GoOn("Form1"), .closeBox = kEndProgram},
    {.window = "Form1", .next = GoOn("Form9"), .closeBox = kEndProgram},
    {.window = "Form9", .next = GoOn("Form2"), .closeBox = ShowAgain("Form1")},
    {.window = "Form2", .next = GoOn("Form12"), .closeBox = ShowAgain("Form1")},
    {.window = "Form12", .next = PrepareAndGoOn("Form5", "Form10"), .closeBox = ShowAgain("Form1")},
    {.window = "Form10",
     .next = GoOn("Form5"),
     .note = OpenBeside("Form6"),
     .closeBox = ShowAgain("Form12")},
    {.window = "Form5",
     .next = PrepareAndGoOn("Form4", "Form4"),
     .closeBox = HideAndShowAgain("Form1")},
    {.window = "Form4",
     .next = PrepareAndGoOn("Form7", "Form11"),
     .note = OpenBeside("Form3"),
     .closeBox = ShowAgain("Form5")},
    // Its close box goes on, as its button does.
    {.window = "Form11", .next = GoOn("Form7"), .closeBox = GoOn("Form7")},
    {.window = "Form7",
     .next = PrepareAndGoOn("Form8", "Form8"),
     .note = OpenBeside("Form13"),
     .closeBox = ShowAgain("Form4")},
    {.window = "Form8", .closeBox = {MoveKind::BackToOverview, "Form1"}},
    {.window = "Form3"},
    {.window = "Form6"},
    {.window = "Form13"},
};

constexpr const char* kStepWindows[] = {"Form12", "Form2", "Form4", "Form5", "Form7"};

bool SameName(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

}  // namespace

bool Move::operator==(const Move& other) const {
    return kind == other.kind && SameName(window, other.window) &&
           SameName(prepared, other.prepared);
}

std::span<const RouteRow> LessonRoute() { return kRoute; }

const RouteRow* RouteOf(std::string_view window) {
    for (const RouteRow& row : kRoute)
        if (window == row.window) return &row;
    return nullptr;
}

std::span<const char* const> StepWindows() { return kStepWindows; }

const char* MoveKindName(MoveKind kind) {
    switch (kind) {
        case MoveKind::None:
            return "None";
        case MoveKind::GoOn:
            return "GoOn";
        case MoveKind::PrepareAndGoOn:
            return "PrepareAndGoOn";
        case MoveKind::OpenBeside:
            return "OpenBeside";
        case MoveKind::ShowAgain:
            return "ShowAgain";
        case MoveKind::HideAndShowAgain:
            return "HideAndShowAgain";
        case MoveKind::BackToOverview:
            return "BackToOverview";
        case MoveKind::HideNote:
            return "HideNote";
        case MoveKind::EndProgram:
            return "EndProgram";
    }
    return "None";
}

}  // namespace kivora
