#include "core/ReferenceQualities.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

#include "core/DataFile.h"
#include "core/DecimalConversion.h"

namespace kivora {
namespace {

constexpr std::string_view Header = "quality\ttube_voltage_kV\tHVL1_mm_Al\thomogeneity";
constexpr int FieldCount = 4;
constexpr int QualityCount = LastReferenceQuality - FirstReferenceQuality + 1;

// A field that is wholly one decimal number, read the same in every locale.
std::optional<double> ReadField(std::string_view text) {
    double value = 0;
    const auto [end, error] =
        ReadDecimal(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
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

// The quality that the line must hold, or why it does not ("" when it does).
std::string ReadQuality(std::string_view line, int number, ReferenceQuality& quality) {
    const std::string name = "RQR" + std::to_string(number);
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields.size() != FieldCount)
        return name + " の行の項目がタブ区切りで " + std::to_string(FieldCount) +
               " 個ではありません（" + std::to_string(fields.size()) + " 個）";
    if (fields[0] != name) return name + " のはずですが「" + std::string(fields[0]) + "」です";
    const auto voltage = ReadField(fields[1]);
    const auto hvl1 = ReadField(fields[2]);
    const auto homogeneity = ReadField(fields[3]);
    if (!voltage || !hvl1 || !homogeneity) return name + " の値に数値でないものがあります";
    if (!(*voltage >= 30 && *voltage <= 150))
        return name + " の管電圧が 30 kV から 150 kV の範囲にありません";
    if (!(*hvl1 > 0)) return name + " の第1半価層が 0 mm Al より大きくありません";
    if (!(*homogeneity > 0 && *homogeneity <= 1))
        return name + " の均等度が 0 より大きく 1 以下の範囲にありません";
    quality = {number, *voltage, *hvl1, *homogeneity};
    return {};
}

}  // namespace

const ReferenceQuality* ReferenceQualitiesLoad::Find(int number) const {
    for (const ReferenceQuality& quality : Qualities)
        if (quality.Number == number) return &quality;
    return nullptr;
}

ReferenceQualitiesLoad LoadReferenceQualities(const std::filesystem::path& file) {
    const auto fail = [&](const std::string& cause) -> ReferenceQualitiesLoad {
        return {{}, UnreadableDataFile("線質ファイル", file, cause)};
    };
    std::ifstream in;
    if (const auto cause = OpenDataFile(file, in)) return fail(*cause);

    std::vector<ReferenceQuality> qualities;
    bool headerRead = false;
    int lineNumber = 0;
    for (std::string text; std::getline(in, text);) {
        ++lineNumber;
        std::string_view line = text;
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::string where = std::to_string(lineNumber) + " 行目: ";
        if (line.starts_with('#')) continue;
        if (!headerRead) {
            if (line != Header) return fail(where + "見出しの行が違います");
            headerRead = true;
            continue;
        }
        if (qualities.size() == QualityCount) return fail(where + "RQR10 の後に行があります");
        ReferenceQuality quality;
        const int number = FirstReferenceQuality + static_cast<int>(qualities.size());
        if (const std::string cause = ReadQuality(line, number, quality); !cause.empty())
            return fail(where + cause);
        qualities.push_back(quality);
    }
    if (in.bad()) return fail("ファイルの読み取り中にエラーが起きました");
    if (!headerRead) return fail("見出しの行がありません");
    if (qualities.size() != QualityCount)
        return fail("線質が途中で終わっています（RQR" +
                    std::to_string(FirstReferenceQuality + static_cast<int>(qualities.size())) +
                    " がありません）");
    return {std::move(qualities), std::nullopt};
}

}  // namespace kivora
