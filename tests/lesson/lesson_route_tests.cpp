// The route as data: every window has a row, every move leads to a window of the lesson, the
// forward buttons walk the steps in the lesson's order, and the close boxes return where they
// always have.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "lesson/LessonModel.h"
#include "lesson/LessonRoute.h"

namespace kivora {
namespace {

std::vector<std::string> AllWindows() {
    std::vector<std::string> names;
    for (int i = 1; i <= 14; ++i) names.push_back("Form" + std::to_string(i));
    return names;
}

TEST(LessonRoute, EveryWindowHasOneRowAndAnEntryControl) {
    std::map<std::string, int> rows;
    for (const RouteRow& row : LessonRoute()) ++rows[row.window];
    for (const std::string& window : AllWindows()) {
        EXPECT_EQ(rows[window], 1) << window;
        EXPECT_NE(LessonModel::EntryControl(window), nullptr) << window;
    }
    EXPECT_EQ(rows.size(), AllWindows().size()) << "a row for a window the lesson lacks";
    EXPECT_EQ(RouteOf("Form15"), nullptr);
    EXPECT_EQ(LessonModel::EntryControl("BeamQuality"), nullptr);
}

TEST(LessonRoute, EveryMoveLeadsToAWindowOfTheLesson) {
    for (const RouteRow& row : LessonRoute())
        for (const Move& move : {row.next, row.note, row.closeBox}) {
            const bool needsWindow = move.kind != MoveKind::None &&
                                     move.kind != MoveKind::EndProgram &&
                                     move.kind != MoveKind::HideNote;
            EXPECT_EQ(move.window != nullptr, needsWindow) << row.window;
            if (move.window) {
                EXPECT_NE(RouteOf(move.window), nullptr) << row.window;
            }
            EXPECT_EQ(move.prepared != nullptr, move.kind == MoveKind::PrepareAndGoOn)
                << row.window;
            if (move.prepared) {
                EXPECT_NE(RouteOf(move.prepared), nullptr) << row.window;
            }
        }
    for (const char* window : StepWindows()) EXPECT_NE(RouteOf(window), nullptr) << window;
}

// From the title, the forward buttons lead through every step to the summary, preparing each
// step before the student reaches it (past its introduction where it has one).
TEST(LessonRoute, ForwardButtonsWalkTheStepsInOrder) {
    std::vector<std::string> walked;
    std::vector<std::string> prepared;
    for (const char* window = "Form14"; window;) {
        walked.push_back(window);
        const Move next = RouteOf(window)->next;
        if (next.prepared) prepared.push_back(next.prepared);
        window = next.window;
        ASSERT_LT(walked.size(), 20u) << "the forward buttons go round in a circle";
    }
    EXPECT_EQ(walked,
              (std::vector<std::string>{"Form14", "Form1", "Form9", "Form2", "Form12", "Form10",
                                        "Form5", "Form4", "Form11", "Form7", "Form8"}));
    EXPECT_EQ(prepared, (std::vector<std::string>{"Form5", "Form4", "Form7", "Form8"}));
}

TEST(LessonRoute, NotesOpenBesideOneWindowEachAndLeadNowhere) {
    std::map<std::string, std::string> openers;
    for (const RouteRow& row : LessonRoute())
        if (row.note.kind != MoveKind::None) {
            EXPECT_EQ(row.note.kind, MoveKind::OpenBeside) << row.window;
            openers[row.note.window] = row.window;
        }
    EXPECT_EQ(openers, (std::map<std::string, std::string>{
                           {"Form6", "Form10"}, {"Form3", "Form4"}, {"Form13", "Form7"}}));
    for (const auto& [note, opener] : openers) {
        const RouteRow& row = *RouteOf(note);
        EXPECT_EQ(row.next.kind, MoveKind::None) << note;
        EXPECT_EQ(row.closeBox.kind, MoveKind::None) << note;
    }
}

TEST(LessonRoute, CloseBoxesReturnWhereTheyAlwaysHave) {
    const struct {
        const char* window;
        Move closeBox;
    } cases[] = {
        {"Form14", {MoveKind::EndProgram}},
        {"Form1", {MoveKind::EndProgram}},
        {"Form9", {MoveKind::ShowAgain, "Form1"}},
        {"Form2", {MoveKind::ShowAgain, "Form1"}},
        {"Form12", {MoveKind::ShowAgain, "Form1"}},
        {"Form10", {MoveKind::ShowAgain, "Form12"}},
        // The air kerma step hides before the overview shows.
        {"Form5", {MoveKind::HideAndShowAgain, "Form1"}},
        {"Form4", {MoveKind::ShowAgain, "Form5"}},
        // The water dose introduction's close box goes on, as its button does.
        {"Form11", {MoveKind::GoOn, "Form7"}},
        {"Form7", {MoveKind::ShowAgain, "Form4"}},
        {"Form8", {MoveKind::BackToOverview, "Form1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RouteOf(c.window)->closeBox, c.closeBox) << c.window;
        const Reaction reaction = LessonModel().Press(c.window, kCloseBox, {});
        ASSERT_FALSE(reaction.empty()) << c.window;
        EXPECT_EQ(reaction.back().action, StepAction::Go) << c.window;
        EXPECT_EQ(reaction.back().move, c.closeBox) << c.window;
    }
}

// Back to the overview hides exactly the step windows, never an introduction or a note (a note
// opened on the last step stays beside the summary).
TEST(LessonRoute, BackToOverviewHidesTheStepWindows) {
    const std::set<std::string> steps(StepWindows().begin(), StepWindows().end());
    EXPECT_EQ(steps, (std::set<std::string>{"Form2", "Form12", "Form5", "Form4", "Form7"}));
    EXPECT_EQ(steps.size(), StepWindows().size());
}

}  // namespace
}  // namespace kivora
