#pragma once
// The standard radiation qualities RQR2 to RQR10 of diagnostic radiology, read from the data file
// rqr-qualities.tsv that ships with the program.
//
// The file: lines starting with '#' are comments; the first other line is the header
//   quality<TAB>tube_voltage_kV<TAB>HVL1_mm_Al<TAB>homogeneity
// and each line after it one quality, RQR2 to RQR10 in that order, four fields separated by
// single tabs: the name, the tube voltage (kV, 30 to 150), the first half-value layer (mm Al,
// above 0) and the homogeneity coefficient (above 0, at most 1). Numbers are read as C-locale
// decimals whatever the locale; a line may end in CR LF; a UTF-8 byte order mark at the start
// is skipped. Nothing else is accepted: no blank line, no line after RQR10.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Message.h"

namespace kivora {

inline constexpr const char* ReferenceQualitiesFileName = "rqr-qualities.tsv";
inline constexpr int FirstReferenceQuality = 2;  // RQR2
inline constexpr int LastReferenceQuality = 10;  // RQR10

struct ReferenceQuality {
    int Number = 0;          // n of RQRn
    double TubeVoltage = 0;  // kV, constant potential
    double HVL1 = 0;         // mm Al
    double Homogeneity = 0;  // HVL1 / HVL2
    std::string Name() const { return "RQR" + std::to_string(Number); }
};

// What reading the file gave: either all nine qualities or, instead, why not.
struct ReferenceQualitiesLoad {
    std::vector<ReferenceQuality> Qualities;  // RQR2 first
    // The fault, with the file, the path tried and the line where it is.
    std::optional<Message> Error;

    // The quality RQRn; nullptr for an n outside 2..10 or when the file was not read.
    const ReferenceQuality* Find(int number) const;
};

// Reads the whole file; a damaged one gives no quality at all.
ReferenceQualitiesLoad LoadReferenceQualities(const std::filesystem::path& file);

}  // namespace kivora
