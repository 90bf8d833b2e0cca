#pragma once
// The diagnostic reference levels of general radiography published in Japan in 2020
// (data/reference-levels-japan-2020.tsv names the source), and where an entrance surface air
// kerma lies against the level of an examination. A level is set in entrance surface dose with
// backscatter, which is what the entrance surface air kerma estimates.

#include <optional>
#include <span>
#include <string_view>

#include "core/Message.h"

namespace kivora {

struct ReferenceLevel {
    std::string_view Exam;  // the short name a script gives: "chest-pa", "lumbar-lat" …
    double LowestVoltage;   // kV: the level is set for this voltage and above (0: any)
    double VoltageBelow;    // kV: … and below this one (infinity: any)
    double Level;           // Gy, entrance surface dose
    std::string_view Japanese;
    std::string_view English;
};

// Every level in the table's order; an examination whose level depends on the tube voltage has a
// line for each range.
std::span<const ReferenceLevel> ReferenceLevels();

// The first line of each examination, in the table's order: the examinations to choose from.
std::span<const ReferenceLevel* const> ReferenceExams();

struct ReferenceJudgement {
    // Why there is no level: ReferenceExamUnknown, or
    // ReferenceLevelVoltageOutside {kV} for an examination with no level at the beam's voltage.
    std::optional<Message> Refusal;
    const ReferenceLevel* Level = nullptr;  // the line that applies
    double Ratio = 0;                       // the entrance surface air kerma over the level
    bool Above = false;                     // strictly above; at the level is within it
};

// The level of `exam` for a beam of `kV`, and where the entrance surface air kerma `esak` (Gy)
// lies against it.
ReferenceJudgement JudgeAgainstReferenceLevel(std::string_view exam, double kV, double esak);

}  // namespace kivora
