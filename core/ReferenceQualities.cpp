#include "core/ReferenceQualities.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

#include "core/DataFile.h"

namespace kivora {
namespace {

constexpr std::string_view Header = "quality\ttube_voltage_kV\tHVL1_mm_Al\thomogeneity";
constexpr int FieldCount = 4;
constexpr int QualityCount = LastReferenceQuality - FirstReferenceQuality + 1;

// A field that is wholly one decimal number; from_chars reads it the same in every locale.
std::optional<double> ReadField(std::string_view text) {
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Why a line does not hold the quality it must: a code of a line, the Numbers it carries after
// the line number and n, and the text found where it names one.
struct LineFault {
    MessageCode Code;
    std::vector<double> Numbers{};
    std::string Text{};
};

// The quality that the line must hold, or why it does not.
std::optional<LineFault> ReadQuality(std::string_view line, int number, ReferenceQuality& quality) {
    const std::string name = "RQR" + std::to_string(number);
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields.size() != FieldCount)
        return LineFault{MessageCode::QualityFieldCount,
                         {FieldCount, static_cast<double>(fields.size())}};
    if (fields[0] != name)
        return LineFault{MessageCode::QualityNameWrong, {}, std::string(fields[0])};
    const auto voltage = ReadField(fields[1]);
    const auto hvl1 = ReadField(fields[2]);
    const auto homogeneity = ReadField(fields[3]);
    if (!voltage || !hvl1 || !homogeneity) return LineFault{MessageCode::QualityNotNumber};
    if (!(*voltage >= 30 && *voltage <= 150))
        return LineFault{MessageCode::QualityVoltageOutOfRange};
    if (!(*hvl1 > 0)) return LineFault{MessageCode::QualityHvl1NotPositive};
    if (!(*homogeneity > 0 && *homogeneity <= 1))
        return LineFault{MessageCode::QualityHomogeneityOutOfRange};
    quality = {number, *voltage, *hvl1, *homogeneity};
    return std::nullopt;
}

}  // namespace

const ReferenceQuality* ReferenceQualitiesLoad::Find(int number) const {
    for (const ReferenceQuality& quality : Qualities)
        if (quality.Number == number) return &quality;
    return nullptr;
}

ReferenceQualitiesLoad LoadReferenceQualities(const std::filesystem::path& file) {
    const auto fail = [&](MessageCode cause, std::vector<double> numbers = {},
                          std::string text = {}) -> ReferenceQualitiesLoad {
        return {{}, UnreadableDataFile(cause, file, std::move(numbers), std::move(text))};
    };
    std::ifstream in;
    if (const auto cause =
            OpenDataFile(file, in,
                         {MessageCode::QualityFileIsFolder, MessageCode::QualityFileMissing,
                          MessageCode::QualityFileNotReadable}))
        return fail(*cause);

    std::vector<ReferenceQuality> qualities;
    bool headerRead = false;
    int lineNumber = 0;
    for (std::string text; std::getline(in, text);) {
        ++lineNumber;
        std::string_view line = text;
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const double where = lineNumber;
        if (line.starts_with('#')) continue;
        if (!headerRead) {
            if (line != Header) return fail(MessageCode::QualityHeaderWrong, {where});
            headerRead = true;
            continue;
        }
        if (qualities.size() == QualityCount)
            return fail(MessageCode::QualityLineAfterLast, {where});
        ReferenceQuality quality;
        const int number = FirstReferenceQuality + static_cast<int>(qualities.size());
        if (const auto fault = ReadQuality(line, number, quality)) {
            std::vector<double> numbers{where, static_cast<double>(number)};
            numbers.insert(numbers.end(), fault->Numbers.begin(), fault->Numbers.end());
            return fail(fault->Code, std::move(numbers), fault->Text);
        }
        qualities.push_back(quality);
    }
    if (in.bad()) return fail(MessageCode::QualityFileReadFailed);
    if (!headerRead) return fail(MessageCode::QualityHeaderMissing);
    if (qualities.size() != QualityCount)
        return fail(
            MessageCode::QualityFileEndsEarly,
            {static_cast<double>(FirstReferenceQuality + static_cast<int>(qualities.size()))});
    return {std::move(qualities), std::nullopt};
}

}  // namespace kivora
