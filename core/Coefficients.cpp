#include "core/Coefficients.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

#include "core/DataFile.h"

namespace kivora {
namespace {

constexpr int ItemsPerRecord = 7;
constexpr int ItemCount = BinCount * ItemsPerRecord;
// No number in the file needs more characters; a longer run is reported, not buffered.
constexpr std::size_t MaxItemLength = 64;

struct Item {
    std::string text;
    int line = 0;
};

// Splits the stream into items at commas and line breaks. Blank lines are skipped; an empty
// item between separators on a line is reported as such.
class ItemReader {
  public:
    explicit ItemReader(std::istream& in) : in_(in) {}

    enum class Status { Item, End, Empty, TooLong };

    Status Next(Item& item) {
        item.text.clear();
        while (true) {
            const int c = in_.get();
            const bool eof = c == std::char_traits<char>::eof();
            if (eof || c == ',' || c == '\n') {
                item.line = line_;
                if (c == '\n') ++line_;
                const std::string_view text = Trimmed(item.text);
                const bool afterComma = afterComma_;
                afterComma_ = c == ',';
                if (!text.empty()) {
                    item.text = std::string(text);
                    return Status::Item;
                }
                if (eof) return Status::End;
                if (c == ',' || afterComma) return Status::Empty;
                item.text.clear();  // a blank line
                continue;
            }
            item.text += static_cast<char>(c);
            if (item.text.size() > MaxItemLength) {
                item.line = line_;
                return Status::TooLong;
            }
        }
    }

  private:
    static std::string_view Trimmed(std::string_view s) {
        const auto first = s.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) return {};
        return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
    }

    std::istream& in_;
    int line_ = 1;
    bool afterComma_ = false;
};

// Only printable ASCII goes into a message; anything else in a damaged file shows as '?'.
std::string Printable(std::string_view s) {
    std::string out;
    for (char c : s) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out;
}

// A record's first item is its bin energy, 0.5·n keV, written to any number of digits: it matches
// when it differs from 0.5·n by no more than half a unit of its last written digit (a quarter of
// a bin at most, so that it can never name the neighbouring bin).
bool IsEnergyOfBin(const std::string& text, double value, int bin) {
    const std::string_view s = text;
    const std::size_t e = s.find_first_of("eE");
    const std::string_view mantissa = s.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int fractionDigits =
        point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = s.substr(e + 1);
        if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
        // A parsed item's exponent is a valid integer; one beyond int range is far from any bin.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec !=
            std::errc())
            return false;
    }
    const double energy = 0.5 * bin;
    const double halfDigit = 0.5 * std::pow(10.0, exponent - fractionDigits);
    const double tolerance = std::min(halfDigit, 0.25) + energy * 1e-12;
    return std::fabs(value - energy) <= tolerance;
}

bool ParseItem(const std::string& text, double& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;  // from_chars does not take a plus sign
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    return error == std::errc() && end == last;
}

}  // namespace

CoefficientLoad LoadCoefficients(const std::filesystem::path& file) {
    const auto fail = [&](MessageCode cause, std::vector<double> numbers = {},
                          std::string text = {}) -> CoefficientLoad {
        return {nullptr, UnreadableDataFile(cause, file, std::move(numbers), std::move(text))};
    };
    std::ifstream in;
    if (const auto cause =
            OpenDataFile(file, in,
                         {MessageCode::CoefficientFileIsFolder, MessageCode::CoefficientFileMissing,
                          MessageCode::CoefficientFileNotReadable}))
        return fail(*cause);

    // A table saved by a spreadsheet on Windows starts with a UTF-8 byte order mark.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    for (std::size_t k = 0; k < ByteOrderMark.size(); ++k) {
        if (in.peek() != static_cast<unsigned char>(ByteOrderMark[k])) {
            if (k > 0) in.seekg(0);
            break;
        }
        in.get();
    }

    std::array<double, ItemCount> items{};
    ItemReader reader(in);
    for (int n = 0; n < ItemCount; ++n) {
        const int record = n / ItemsPerRecord + 1;
        const int index = n % ItemsPerRecord + 1;
        Item item;
        const ItemReader::Status status = reader.Next(item);
        // Where the item is: its record, its place in the record and its line.
        const std::vector<double> where{static_cast<double>(record), static_cast<double>(index),
                                        static_cast<double>(item.line)};
        const auto faultyItem = [&](MessageCode cause) {
            return fail(cause, where, Printable(item.text));
        };
        switch (status) {
            case ItemReader::Status::End:
                return fail(MessageCode::CoefficientFileEndsEarly,
                            {static_cast<double>(ItemCount), static_cast<double>(n)});
            case ItemReader::Status::Empty:
                return fail(MessageCode::CoefficientItemEmpty, where);
            case ItemReader::Status::TooLong:
                return fail(MessageCode::CoefficientItemTooLong, where);
            case ItemReader::Status::Item:
                break;
        }
        if (in.bad()) return fail(MessageCode::CoefficientFileReadFailed);
        double value = 0;
        if (!ParseItem(item.text, value)) return faultyItem(MessageCode::CoefficientItemNotNumber);
        if (!std::isfinite(value)) return faultyItem(MessageCode::CoefficientItemNotFinite);
        if (index == 1 && !IsEnergyOfBin(item.text, value, record)) {
            std::vector<double> energy = where;
            energy.push_back(BinEnergy(record));
            return fail(MessageCode::CoefficientEnergyMismatch, energy, Printable(item.text));
        }
        // Attenuation and absorption coefficients are positive; a subnormal one would turn
        // the ratio and the kerma into infinities.
        if (index > 1 && !(value > 0 && std::isnormal(value)))
            return faultyItem(MessageCode::CoefficientNotPositive);
        // The ratio of water to air enters the water dose: it must stay a normal number too.
        if (index == ItemsPerRecord && !std::isnormal(value / items[n - 1]))
            return faultyItem(MessageCode::CoefficientRatioOutOfRange);
        items[n] = value;
    }

    auto table = std::make_shared<CoefficientTable>();
    for (int i = 1; i <= BinCount; ++i) {
        const double* record = &items[(i - 1) * ItemsPerRecord];
        table->MuW[i] = record[1];
        table->MuAl[i] = record[2];
        table->MuCu[i] = record[3];
        table->MuTrAir[i] = record[4];
        table->MuEnAir[i] = record[5];
        table->MuEnWater[i] = record[6];
        table->MuEnRatio[i] = table->MuEnWater[i] / table->MuEnAir[i];
    }
    return {std::move(table), std::nullopt};
}

}  // namespace kivora
