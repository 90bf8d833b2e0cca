#pragma once
// What the core has to tell the user, as a code with the values its sentence needs. The core
// words nothing itself: every face words a message from the one catalogue (MessageCatalogue.h)
// in its own language.

#include <string>
#include <vector>

namespace kivora {

// The Numbers and Texts each code carries are listed beside it. Every code of a data file carries
// Texts {file name, the absolute path tried, …}; a code "of a line" carries the line number as
// Numbers[0].
enum class MessageCode {
    // Exposure conditions corrected (MaxVoltage … MinInherent) or refused.
    MaxVoltage,      // the tube voltage above 150 kV
    MinVoltage,      // the tube voltage at or below 30 kV
    MinInherent,     // the inherent filtration below 1.0 mm Al
    TargetAngle,     // the target angle outside 0 < θ ≤ 90°
    NegativeFilter,  // an added filter thinner than 0 mm
    OpaqueFilter,    // the filters let nothing through
    SelfAbsorbed,    // the target lets nothing out
    NoCoefficients,  // no coefficient table to compute with

    // A first half-value layer that no added aluminium (0–20 mm) reaches.
    Hvl1BelowReach,  // {the HVL1 with no added aluminium, mm Al}
    Hvl1AboveReach,  // {the HVL1 behind 20 mm Al, mm Al}

    // A measurement that cannot be used.
    Hvl1Missing,
    Hvl1NotNumber,
    Hvl1NotPositive,
    Hvl2NotNumber,
    Hvl2NotPositive,
    Hvl2BelowHvl1,  // behind aluminium the second half-value layer is never the thinner
    AirKermaNotNumber,
    AirKermaNotPositive,
    MasMissing,
    MasNotNumber,
    MasNotPositive,
    DistanceMissing,
    DistanceNotNumber,
    DistanceNotPositive,

    // The entrance surface air kerma: a distance to the skin that cannot be, and a beam or a field
    // that the table of backscatter factors does not reach.
    FocusSkinDistanceNotPositive,
    BackscatterVoltageOutside,  // {kV}: the table spans 50–150 kV
    BackscatterHvlOutside,      // {the beam's HVL1, the least and most reached at its kV, kV}
    BackscatterFieldOutside,    // {side of the square field, cm}: the table spans 5–35 cm

    // The diagnostic reference levels: an examination they do not name, or one whose level is
    // not set at the beam's voltage.
    ReferenceExamUnknown,
    ReferenceLevelVoltageOutside,  // {kV}

    // Transmission readings behind aluminium that give no half-value layer. A row counts from 1.
    TransmissionNotNumber,           // {row}: its aluminium or its reading is not a number
    TransmissionAluminiumNegative,   // {row}
    TransmissionReadingNotPositive,  // {row}
    TransmissionAluminiumTwice,      // {row, later row}: the same thickness in both
    TransmissionRises,               // {row, row behind less aluminium with a lower reading}
    TransmissionOpenMissing,         // no reading with 0 mm Al to take the others relative to
    TransmissionAboveHalf,           // {the lowest transmission}: they never fall to half

    // The coefficient table cannot be read. An item's code carries Numbers {record, item in the
    // record, line}; the item's text, printable ASCII only, is Texts[2] where the code shows it.
    CoefficientFileIsFolder,
    CoefficientFileMissing,
    CoefficientFileNotReadable,
    CoefficientFileReadFailed,
    CoefficientFileEndsEarly,    // Numbers {items needed, items found}
    CoefficientItemEmpty,        // item
    CoefficientItemTooLong,      // item
    CoefficientItemNotNumber,    // item, text
    CoefficientItemNotFinite,    // item, text
    CoefficientEnergyMismatch,   // item + Numbers[3] the record's energy (keV), text
    CoefficientNotPositive,      // item, text
    CoefficientRatioOutOfRange,  // item, text (the water coefficient)

    // The standard qualities cannot be read. n is that of the RQRn the line must hold.
    QualityFileIsFolder,
    QualityFileMissing,
    QualityFileNotReadable,
    QualityFileReadFailed,
    QualityHeaderMissing,
    QualityFileEndsEarly,          // Numbers {n of the first quality missing}
    QualityHeaderWrong,            // of a line
    QualityLineAfterLast,          // of a line
    QualityFieldCount,             // of a line: Numbers {line, n, fields needed, fields found}
    QualityNameWrong,              // of a line: Numbers {line, n}, Texts[2] the name found
    QualityNotNumber,              // of a line: Numbers {line, n}
    QualityVoltageOutOfRange,      // of a line: Numbers {line, n}
    QualityHvl1NotPositive,        // of a line: Numbers {line, n}
    QualityHomogeneityOutOfRange,  // of a line: Numbers {line, n}
    NoReferenceQualities,          // no standard qualities were given (nothing read yet)
};

// Names the last code above: a code added at the end takes its place here.
inline constexpr int MessageCodeCount = static_cast<int>(MessageCode::NoReferenceQualities) + 1;

struct Message {
    MessageCode Code{};
    std::vector<double> Numbers{};
    std::vector<std::string> Texts{};

    bool operator==(const Message&) const = default;
};

}  // namespace kivora
