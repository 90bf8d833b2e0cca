#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ReferenceLevels.h"

namespace kivora {
namespace {

using enum MessageCode;

// Every examination at a voltage it is radiographed at gives the level the source prints (mGy),
// and its names: a fault in the table's transcription or in its compilation (a unit, a voltage
// bound, a shifted column) shows here.
TEST(ReferenceLevels, EachExaminationGivesThePublishedLevel) {
    struct Case {
        const char* exam;
        double kV;
        double mGy;
        const char* japanese;
    };
    const Case cases[] = {
        {"chest-pa", 90, 0.4, "胸部正面"},
        {"chest-pa", 120, 0.3, "胸部正面"},
        {"chest-screening", 125, 0.2, "検診胸部正面"},
        {"abdomen-ap", 80, 2.5, "腹部正面（臥位）"},
        {"skull-ap", 75, 2.5, "頭部正面"},
        {"cervical-ap", 70, 0.8, "頚椎正面"},
        {"thoracic-ap", 75, 3, "胸椎正面"},
        {"thoracic-lat", 80, 5, "胸椎側面"},
        {"lumbar-ap", 80, 3.5, "腰椎正面"},
        {"lumbar-lat", 90, 9, "腰椎側面"},
        {"pelvis-ap", 75, 2.5, "骨盤正面"},
        {"infant-hip", 55, 0.2, "乳児股関節（0～1 歳）"},
        {"infant-chest", 65, 0.2, "乳児胸部（0～1 歳）"},
        {"child-chest", 75, 0.2, "小児胸部（5 歳）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exam) + " at " + std::to_string(c.kV) + " kV");
        const ReferenceJudgement judged = JudgeAgainstReferenceLevel(c.exam, c.kV, 0);
        ASSERT_FALSE(judged.Refusal);
        ASSERT_NE(judged.Level, nullptr);
        EXPECT_DOUBLE_EQ(judged.Level->Level, c.mGy * 1e-3);
        EXPECT_EQ(judged.Level->Exam, c.exam);
        EXPECT_EQ(judged.Level->Japanese, c.japanese);
        EXPECT_FALSE(judged.Level->English.empty());
    }
}

// The chest's level changes at 100 kV, which belongs to the harder beams' level ("100 kV and
// above"); the screening chest has a level only there.
TEST(ReferenceLevels, AVoltageBoundBelongsToTheLevelAboveIt) {
    EXPECT_DOUBLE_EQ(JudgeAgainstReferenceLevel("chest-pa", 99.9, 0).Level->Level, 0.4e-3);
    EXPECT_DOUBLE_EQ(JudgeAgainstReferenceLevel("chest-pa", 100, 0).Level->Level, 0.3e-3);
    EXPECT_DOUBLE_EQ(JudgeAgainstReferenceLevel("chest-pa", 30, 0).Level->Level, 0.4e-3);
    EXPECT_DOUBLE_EQ(JudgeAgainstReferenceLevel("chest-pa", 150, 0).Level->Level, 0.3e-3);
    EXPECT_DOUBLE_EQ(JudgeAgainstReferenceLevel("chest-screening", 100, 0).Level->Level, 0.2e-3);
    const ReferenceJudgement soft = JudgeAgainstReferenceLevel("chest-screening", 99.5, 0.1e-3);
    EXPECT_EQ(soft.Refusal, (Message{ReferenceLevelVoltageOutside, {99.5}}));
    EXPECT_EQ(soft.Level, nullptr);
    EXPECT_FALSE(soft.Above);
}

TEST(ReferenceLevels, AnExaminationTheyDoNotNameIsRefused) {
    for (const char* exam : {"", "chest", "CHEST-PA", "chest-pa ", "mammography"}) {
        SCOPED_TRACE(exam);
        const ReferenceJudgement judged = JudgeAgainstReferenceLevel(exam, 80, 1e-3);
        EXPECT_EQ(judged.Refusal, Message{ReferenceExamUnknown});
        EXPECT_EQ(judged.Level, nullptr);
    }
}

// A kerma at the level lies within it; only one beyond it is above. The ratio says by how much.
TEST(ReferenceLevels, AKermaIsAboveOnlyBeyondTheLevel) {
    struct Case {
        double esak;
        bool above;
        double ratio;
    };
    for (const Case c : {Case{1.75e-3, false, 0.5}, Case{3.5e-3, false, 1},
                         Case{3.5001e-3, true, 3.5001 / 3.5}, Case{7e-3, true, 2}}) {
        SCOPED_TRACE(c.esak);
        const ReferenceJudgement judged = JudgeAgainstReferenceLevel("lumbar-ap", 80, c.esak);
        EXPECT_EQ(judged.Above, c.above);
        EXPECT_NEAR(judged.Ratio, c.ratio, 1e-12);
    }
}

// The examinations to choose from: each once, in the table's order, the chest first.
TEST(ReferenceLevels, EachExaminationIsOfferedOnce) {
    std::set<std::string_view> seen;
    for (const ReferenceLevel* exam : ReferenceExams())
        EXPECT_TRUE(seen.insert(exam->Exam).second) << exam->Exam;
    EXPECT_EQ(seen.size(), 13u);
    EXPECT_EQ(ReferenceExams().front()->Exam, "chest-pa");
    EXPECT_EQ(ReferenceExams().back()->Exam, "child-chest");
    for (const ReferenceLevel& level : ReferenceLevels()) EXPECT_TRUE(seen.contains(level.Exam));
}

}  // namespace
}  // namespace kivora
