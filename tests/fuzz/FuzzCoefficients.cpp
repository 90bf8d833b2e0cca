// Any bytes as the coefficient file: the load either gives a whole table that a second, plain
// reading of the same bytes confirms, or fails with a message that names the file and gives no
// table. Never both, never neither.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Coefficients.h"
#include "core/MessageCatalogue.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// The items of the bytes: a leading byte order mark dropped, split at commas and line feeds,
// trimmed of spaces, tabs and carriage returns, empty ones left out.
std::vector<std::string> Items(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<std::string> items;
    std::string item;
    const auto finish = [&] {
        const auto first = item.find_first_not_of(" \t\r");
        if (first != std::string::npos)
            items.push_back(item.substr(first, item.find_last_not_of(" \t\r") - first + 1));
        item.clear();
    };
    for (char c : bytes) {
        if (c == ',' || c == '\n')
            finish();
        else
            item += c;
    }
    finish();
    return items;
}

double Read(const std::string& item) { return std::strtod(item.c_str(), nullptr); }

void CheckLoadedTable(const kivora::CoefficientTable& s, std::string_view bytes) {
    const std::vector<std::string> items = Items(bytes);
    FUZZ_CHECK(items.size() >= 2100, "a table loaded from %zu items", items.size());
    const kivora::Bins* columns[] = {&s.MuW,     &s.MuAl,    &s.MuCu,
                                     &s.MuTrAir, &s.MuEnAir, &s.MuEnWater};
    for (int i = 1; i <= kivora::BinCount; ++i) {
        const std::size_t first = static_cast<std::size_t>(i - 1) * 7;
        FUZZ_CHECK(std::fabs(Read(items[first]) - 0.5 * i) <= 0.25,
                   "record %d loaded with energy \"%s\"", i, items[first].c_str());
        for (int k = 0; k < 6; ++k) {
            const double value = (*columns[k])[i];
            FUZZ_CHECK(value > 0 && std::isnormal(value), "record %d item %d loaded as %g", i,
                       k + 2, value);
            FUZZ_CHECK(value == Read(items[first + 1 + k]), "record %d item %d: %g for \"%s\"", i,
                       k + 2, value, items[first + 1 + k].c_str());
        }
        FUZZ_CHECK(s.MuEnRatio[i] > 0 && std::isnormal(s.MuEnRatio[i]),
                   "record %d: ratio of water to air %g", i, s.MuEnRatio[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("kivora-fuzz-" + std::to_string(::getpid()) + "-table.dat");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    const kivora::CoefficientLoad load = kivora::LoadCoefficients(file);
    FUZZ_CHECK(!load.Table != !load.Error, "a load gave %s", load.Table ? "both" : "neither");
    if (load.Error) {
        const std::string text = kivora::WordMessage(*load.Error, kivora::Language::Japanese);
        FUZZ_CHECK(text.find(file.filename().string()) != std::string::npos &&
                       text.find(file.string()) != std::string::npos,
                   "the message does not name the file: %s", text.c_str());
    } else {
        CheckLoadedTable(*load.Table, bytes);
    }
    std::filesystem::remove(file);
    return 0;
}
