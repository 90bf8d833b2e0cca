#include "core/CsvReader.h"

namespace kivora {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool CsvRecord::Blank() const { return Fields.size() == 1 && Fields[0].empty(); }

bool CsvReader::ReadLine(std::string& line) {
    if (!std::getline(input_, line)) return false;
    ++line_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line_ == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    return true;
}

std::optional<CsvRecord> CsvReader::Next() {
    error_.reset();
    std::string line;
    if (!ReadLine(line)) return std::nullopt;
    CsvRecord record{{}, line_, line};
    std::string field;
    // A field is unquoted until its first character other than a space is a quote.
    bool quoted = false;
    bool inQuotes = false;
    std::size_t i = 0;
    const auto endField = [&] {
        record.Fields.push_back(quoted ? field : Trimmed(field));
        field.clear();
        quoted = false;
    };
    for (;;) {
        if (i == line.size()) {
            if (!inQuotes) break;
            // A line end inside quotes belongs to the field.
            if (!ReadLine(line)) {
                error_ = CsvError{"a quoted value is not closed", record.Line};
                return std::nullopt;
            }
            field += '\n';
            record.Text += '\n' + line;
            i = 0;
            continue;
        }
        const char c = line[i++];
        if (inQuotes) {
            if (c != '"') {
                field += c;
            } else if (i < line.size() && line[i] == '"') {
                field += '"';
                ++i;
            } else {
                inQuotes = false;
                while (i < line.size() && IsSpace(line[i])) ++i;
                if (i < line.size() && line[i] != ',') {
                    error_ = CsvError{"text after a closing quote", line_};
                    return record;
                }
            }
        } else if (c == ',') {
            endField();
        } else if (c == '"' && !quoted && Trimmed(field).empty()) {
            field.clear();
            quoted = inQuotes = true;
        } else if (c == '"') {
            error_ = CsvError{"a quote inside a value that is not quoted", line_};
            return record;
        } else {
            field += c;
        }
    }
    endField();
    return record;
}

}  // namespace kivora
