#include "core/ReferenceLevels.h"

#include <algorithm>
#include <array>

#include "core/ReferenceLevelTable.h"

namespace kivora {
namespace {

constexpr std::size_t ExamCount() {
    std::size_t count = 0;
    for (std::size_t i = 0; i < std::size(referencelevels::Levels); ++i)
        if (i == 0 || referencelevels::Levels[i].Exam != referencelevels::Levels[i - 1].Exam)
            ++count;
    return count;
}

constexpr std::array<const ReferenceLevel*, ExamCount()> FirstLines() {
    std::array<const ReferenceLevel*, ExamCount()> first{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(referencelevels::Levels); ++i)
        if (i == 0 || referencelevels::Levels[i].Exam != referencelevels::Levels[i - 1].Exam)
            first[next++] = &referencelevels::Levels[i];
    return first;
}

constexpr auto Exams = FirstLines();

}  // namespace

std::span<const ReferenceLevel> ReferenceLevels() { return referencelevels::Levels; }

std::span<const ReferenceLevel* const> ReferenceExams() { return Exams; }

ReferenceJudgement JudgeAgainstReferenceLevel(std::string_view exam, double kV, double esak) {
    const auto levels = ReferenceLevels();
    if (std::none_of(levels.begin(), levels.end(),
                     [&](const ReferenceLevel& level) { return level.Exam == exam; }))
        return {Message{MessageCode::ReferenceExamUnknown}};
    const auto applies =
        std::find_if(levels.begin(), levels.end(), [&](const ReferenceLevel& level) {
            return level.Exam == exam && kV >= level.LowestVoltage && kV < level.VoltageBelow;
        });
    if (applies == levels.end()) return {Message{MessageCode::ReferenceLevelVoltageOutside, {kV}}};
    return {std::nullopt, &*applies, esak / applies->Level, esak > applies->Level};
}

}  // namespace kivora
