#include "core/DataFile.h"

namespace kivora {

Message UnreadableDataFile(MessageCode cause, const std::filesystem::path& file,
                           std::vector<double> numbers, std::string text) {
    std::error_code ignored;
    const std::filesystem::path tried = std::filesystem::absolute(file, ignored);
    Message message{cause, std::move(numbers), {file.filename().string(), tried.string()}};
    if (!text.empty()) message.Texts.push_back(std::move(text));
    return message;
}

std::optional<MessageCode> OpenDataFile(const std::filesystem::path& file, std::ifstream& in,
                                        const OpenFaults& faults) {
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) return faults.IsFolder;
    in.open(file, std::ios::binary);
    if (in) return std::nullopt;
    if (!std::filesystem::exists(file, ignored)) return faults.Missing;
    return faults.NotReadable;
}

}  // namespace kivora
