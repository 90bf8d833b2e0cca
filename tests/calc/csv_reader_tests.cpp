// The reader of the batch's CSV on the texts spreadsheets write.

#include <gtest/gtest.h>

#include <sstream>

#include "core/CsvReader.h"

namespace kivora {
namespace {

struct Read {
    std::vector<std::vector<std::string>> records;
    std::vector<int> lines;
    std::vector<std::string> errors;  // "line N: reason"
};

Read ReadAll(const std::string& text) {
    std::istringstream input(text);
    CsvReader reader(input);
    Read read;
    for (;;) {
        const std::optional<CsvRecord> record = reader.Next();
        if (const auto& error = reader.Error())
            read.errors.push_back("line " + std::to_string(error->Line) + ": " + error->Reason);
        if (!record) break;
        if (reader.Error()) continue;
        read.records.push_back(record->Fields);
        read.lines.push_back(record->Line);
    }
    return read;
}

using Records = std::vector<std::vector<std::string>>;

TEST(CsvReader, ReadsQuotedAndUnquotedFields) {
    const struct {
        const char* name;
        std::string text;
        Records records;
    } cases[] = {
        {"plain", "kv,al\n80,1\n", {{"kv", "al"}, {"80", "1"}}},
        {"no line end at the end", "kv,al\n80,1", {{"kv", "al"}, {"80", "1"}}},
        {"spaces around unquoted values", " kv , al\t\n", {{"kv", "al"}}},
        {"quoted, spaces outside the quotes", " \"kv\" ,\"al\"\n", {{"kv", "al"}}},
        {"spaces inside the quotes kept", "\" kv \"\n", {{" kv "}}},
        {"a comma inside quotes", "\"1,5\",2\n", {{"1,5", "2"}}},
        {"a doubled quote", "\"say \"\"80\"\"\",x\n", {{"say \"80\"", "x"}}},
        {"empty fields", ",\"\",\n", {{"", "", ""}}},
        {"a line end inside quotes", "\"a\nb\",c\nd\n", {{"a\nb", "c"}, {"d"}}},
        {"CRLF and a byte order mark",
         "\xEF\xBB\xBFkv,al\r\n80,1\r\n",
         {{"kv", "al"}, {"80", "1"}}},
        {"a mark only at the start",
         "kv\n\xEF\xBB\xBF"
         "80\n",
         {{"kv"},
          {"\xEF\xBB\xBF"
           "80"}}},
        {"a blank line", "kv\n\n80\n", {{"kv"}, {""}, {"80"}}},
    };
    for (const auto& c : cases) {
        const Read read = ReadAll(c.text);
        EXPECT_EQ(read.records, c.records) << c.name;
        EXPECT_TRUE(read.errors.empty()) << c.name << ": " << read.errors.front();
    }
}

TEST(CsvReader, EachRecordKnowsTheLineItStartsOn) {
    const Read read = ReadAll("kv,note\n80,\"two\nlines\"\n\n90,x\n");
    EXPECT_EQ(read.lines, (std::vector<int>{1, 2, 4, 5}));
}

// A malformed record is reported with its line and skipped; the reader goes on after it.
TEST(CsvReader, MalformedRecordsAreReportedAndSkipped) {
    const struct {
        const char* name;
        std::string text;
        Records records;
        std::vector<std::string> errors;
    } cases[] = {
        {"text after a closing quote",
         "kv\n\"80\"x,1\n90\n",
         {{"kv"}, {"90"}},
         {"line 2: text after a closing quote"}},
        {"a quote inside an unquoted value",
         "kv\n8\"0\n90\n",
         {{"kv"}, {"90"}},
         {"line 2: a quote inside a value that is not quoted"}},
        {"a quote never closed",
         "kv\n\"80\n90\n",
         {{"kv"}},
         {"line 2: a quoted value is not closed"}},
    };
    for (const auto& c : cases) {
        const Read read = ReadAll(c.text);
        EXPECT_EQ(read.records, c.records) << c.name;
        EXPECT_EQ(read.errors, c.errors) << c.name;
    }
}

}  // namespace
}  // namespace kivora
