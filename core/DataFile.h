#pragma once
// What the readers of the program's data files (the coefficient table, the standard qualities)
// share: opening the file, and the message of one that cannot be read.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/Message.h"

namespace kivora {

// The message of a file that cannot be read: Texts {the file's name, the absolute path tried,
// `text` when there is one}.
Message UnreadableDataFile(MessageCode cause, const std::filesystem::path& file,
                           std::vector<double> numbers = {}, std::string text = {});

// A reader's codes for a file it cannot open.
struct OpenFaults {
    MessageCode IsFolder;
    MessageCode Missing;
    MessageCode NotReadable;
};

// Opens the file for reading into `in`; when it cannot, why (a folder, no file, not allowed).
std::optional<MessageCode> OpenDataFile(const std::filesystem::path& file, std::ifstream& in,
                                        const OpenFaults& faults);

}  // namespace kivora
