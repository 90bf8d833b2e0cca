#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/Coefficients.h"
#include "tests/core/MessageText.h"

namespace kivora {
namespace {

namespace fs = std::filesystem;

// Item 1 of record i is its energy 0.5·i keV; the coefficients are distinct, recognisable
// values: item k of record i is i + k/10.
double ItemValue(int record, int item) { return item == 1 ? 0.5 * record : record + item / 10.0; }

// The 2100 items as text, joined by the separator that `separator(n)` gives after item n.
std::string Items(const std::function<std::string(int)>& separator, int count = 2100) {
    std::ostringstream out;
    for (int n = 0; n < count; ++n) {
        out << ItemValue(n / 7 + 1, n % 7 + 1);
        out << separator(n);
    }
    return out.str();
}
std::string OneRecordPerLine(int n) { return n % 7 == 6 ? "\n" : ","; }

class CoefficientFile : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kivora-coefficients-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = dir_ / CoefficientFileName;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    // The table the file gives, after the test has checked that it gave one and no error.
    const CoefficientTable& Loaded(const std::string& what = "") {
        load_ = LoadCoefficients(path_);
        EXPECT_EQ(load_.Error, std::nullopt) << what;
        static const CoefficientTable none;
        return load_.Table ? *load_.Table : none;
    }

    CoefficientLoad load_;
    fs::path dir_;
    fs::path path_;
};

TEST_F(CoefficientFile, StoresItemsTwoToSevenInTheirColumnsAndDerivesTheRatio) {
    Write(Items(OneRecordPerLine));
    const CoefficientTable& table = Loaded();
    for (int i = 1; i <= BinCount; ++i) {
        EXPECT_EQ(table.MuW[i], ItemValue(i, 2));
        EXPECT_EQ(table.MuAl[i], ItemValue(i, 3));
        EXPECT_EQ(table.MuCu[i], ItemValue(i, 4));
        EXPECT_EQ(table.MuTrAir[i], ItemValue(i, 5));
        EXPECT_EQ(table.MuEnAir[i], ItemValue(i, 6));
        EXPECT_EQ(table.MuEnWater[i], ItemValue(i, 7));
        EXPECT_EQ(table.MuEnRatio[i], table.MuEnWater[i] / table.MuEnAir[i]);
    }
    EXPECT_EQ(table.MuW[0], 0) << "slot 0 is never written";
    EXPECT_EQ(table.MuEnRatio[0], 0);
}

TEST_F(CoefficientFile, AnyLayoutOfTheSameItemsLoadsTheSameTable) {
    Write(Items(OneRecordPerLine));
    const CoefficientTable expected = Loaded();

    const std::pair<const char*, std::string> layouts[] = {
        {"two records a line", Items([](int n) { return n % 14 == 13 ? "\n" : ","; })},
        {"a record over two lines",
         Items([](int n) { return n % 7 == 6 || n % 7 == 2 ? "\n" : ","; })},
        {"one item a line", Items([](int) { return "\n"; })},
        {"one line", Items([](int) { return ","; })},
        {"CRLF and spaces around items",
         Items([](int n) { return n % 7 == 6 ? " \r\n" : " ,  "; })},
        {"blank lines between records", Items([](int n) { return n % 7 == 6 ? "\n\n  \n" : ","; })},
        {"more than 2100 items", Items(OneRecordPerLine, 2100) + "1,2,3,oops,,\n"},
        {"a byte order mark", "\xEF\xBB\xBF" + Items(OneRecordPerLine)},
    };
    for (const auto& [name, text] : layouts) {
        Write(text);
        const CoefficientTable& table = Loaded(name);
        EXPECT_EQ(table.MuW, expected.MuW) << name;
        EXPECT_EQ(table.MuEnWater, expected.MuEnWater) << name;
        EXPECT_EQ(table.MuEnRatio, expected.MuEnRatio) << name;
    }
}

TEST_F(CoefficientFile, ReadsExponentsAndSignsWithoutTheLocale) {
    std::string text = Items(OneRecordPerLine);
    // First record with other spellings of its numbers.
    text.replace(0, text.find('\n'), "5.0E-01, +1.5e+00,2.3E0,2.4,2.5e0,2.6,2.7E+000");
    Write(text);
    const CoefficientTable& table = Loaded();
    EXPECT_EQ(table.MuW[1], 1.5);
    EXPECT_EQ(table.MuAl[1], 2.3);
    EXPECT_EQ(table.MuEnWater[1], 2.7);
}

struct BadFile {
    const char* name;
    std::function<std::string()> text;
    std::vector<const char*> messageParts;
};

TEST_F(CoefficientFile, AFaultyFileIsReportedAndGivesNoTable) {
    const auto withItemIn = [](std::string text, int n, const std::string& item) {
        std::size_t start = 0;
        for (int k = 0; k < n; ++k) start = text.find_first_of(",\n", start) + 1;
        const std::size_t end = text.find_first_of(",\n", start);
        return text.replace(start, end - start, item);
    };
    const auto withItem = [&](int n, const std::string& item) {
        return withItemIn(Items(OneRecordPerLine), n, item);
    };
    const BadFile cases[] = {
        {"ends early", [] { return Items(OneRecordPerLine, 2099); }, {"2100", "2099"}},
        {"empty", [] { return std::string(); }, {"ですが 0 個"}},
        {"letters", [&] { return withItem(9, "abc"); }, {"レコード 2 の 3 番目", "2 行目", "abc"}},
        {"comma decimal", [&] { return withItem(15, "1;5"); }, {"レコード 3 の 2 番目", "1;5"}},
        {"number with a unit",
         [&] { return withItem(1, "3.2cm"); },
         {"レコード 1 の 2 番目", "3.2cm"}},
        {"infinity", [&] { return withItem(20, "inf"); }, {"レコード 3 の 7 番目", "有限"}},
        {"nan", [&] { return withItem(22, "nan"); }, {"レコード 4 の 2 番目"}},
        {"overflow", [&] { return withItem(22, "1e999"); }, {"レコード 4 の 2 番目"}},
        {"empty item", [&] { return withItem(30, ""); }, {"レコード 5 の 3 番目", "空"}},
        {"zero air absorption",
         [&] { return withItem(7 * 41 + 5, "0.0"); },
         {"レコード 42 の 6 番目", "正の係数"}},
        {"negative coefficient",
         [&] { return withItem(7 * 99 + 2, "-1.5"); },
         {"レコード 100 の 3 番目", "-1.5"}},
        {"subnormal air kerma coefficient",
         [&] { return withItem(7 * 9 + 4, "1e-320"); },
         {"レコード 10 の 5 番目", "1e-320"}},
        {"water to air ratio beyond a double",
         [&] { return withItemIn(withItem(7 * 2 + 5, "1e-300"), 7 * 2 + 6, "1e300"); },
         {"レコード 3 の 7 番目", "1e300", "比"}},
        {"water to air ratio below the normal numbers",
         [&] { return withItemIn(withItem(7 * 2 + 5, "1e300"), 7 * 2 + 6, "1e-300"); },
         {"レコード 3 の 7 番目", "比"}},
        {"zero tungsten coefficient", [&] { return withItem(1, "0"); }, {"レコード 1 の 2 番目"}},
        {"records out of order",
         [] {
             std::string text = Items(OneRecordPerLine);
             const std::size_t second = text.find('\n') + 1;
             const std::size_t third = text.find('\n', second) + 1;
             return text.substr(second, third - second) + text.substr(0, second) +
                    text.substr(third);
         },
         {"レコード 1 の 1 番目", "0.5 keV", "「1」", "1 行目"}},
        {"a column too many",
         [] { return Items([](int n) { return n % 7 == 6 ? ",9.9\n" : ","; }); },
         {"レコード 2 の 1 番目", "1.0 keV", "9.9", "1 行目"}},
        {"energy of the neighbouring bin",
         [&] { return withItem(7 * 149, "75.5"); },
         {"レコード 150 の 1 番目", "75.0 keV", "150 行目"}},
        {"energy off by more than its digits",
         [&] { return withItem(7 * 3, "2.01"); },
         {"レコード 4 の 1 番目"}},
        {"a byte order mark not at the start",
         [] { return "\n\xEF\xBB\xBF" + Items(OneRecordPerLine); },
         {"レコード 1 の 1 番目", "???"}},
        {"endless item",
         [] { return std::string(100000, '7'); },
         {"レコード 1 の 1 番目", "長すぎ"}},
        {"binary",
         [&] { return withItem(3, std::string("\x01\xff", 2)); },
         {"レコード 1 の 4 番目", "??"}},
    };
    for (const BadFile& bad : cases) {
        Write(bad.text());
        const CoefficientLoad load = LoadCoefficients(path_);
        ASSERT_TRUE(load.Error.has_value()) << bad.name;
        const std::string error = Japanese(*load.Error);
        EXPECT_NE(error.find(path_.string()), std::string::npos) << bad.name << ": " << error;
        for (const char* part : bad.messageParts)
            EXPECT_NE(error.find(part), std::string::npos) << bad.name << ": " << error;
        EXPECT_EQ(load.Table, nullptr) << bad.name;
    }
}

TEST_F(CoefficientFile, EnergiesMatchTheirBinToTheDigitsWritten) {
    const std::pair<const char*, bool> energies[] = {
        {"5E-1", true},       {"0.50000", true}, {"+0.5", true},      {"5.00000E-01", true},
        {"0.5000001", false}, {"0.54", false},   {"0.500001", false}, {"1", false},
        {"0", false},         {"-0.5", false},   {"5", false},        {"5e-2", false},
    };
    for (const auto& [energy, loads] : energies) {
        std::string text = Items(OneRecordPerLine);
        text.replace(0, text.find(','), energy);
        Write(text);
        const CoefficientLoad load = LoadCoefficients(path_);
        EXPECT_EQ(!load.Error.has_value(), loads) << energy;
        EXPECT_EQ(load.Table != nullptr, loads) << energy;
    }
}

TEST_F(CoefficientFile, AnErrorNamesTheFileThatWasGiven) {
    const fs::path other = dir_ / "other-table.dat";
    const auto missing = LoadCoefficients(other).Error;
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(Japanese(*missing).find("other-table.dat"), std::string::npos) << Japanese(*missing);
    EXPECT_EQ(Japanese(*missing).find("Mus2018.dat"), std::string::npos) << Japanese(*missing);
}

TEST_F(CoefficientFile, AMissingFileOrAFolderIsReportedWithThePathTried) {
    const CoefficientLoad missing = LoadCoefficients(path_);
    ASSERT_TRUE(missing.Error.has_value());
    EXPECT_NE(Japanese(*missing.Error).find(path_.string()), std::string::npos);
    EXPECT_NE(Japanese(*missing.Error).find("ありません"), std::string::npos);
    EXPECT_EQ(missing.Table, nullptr);

    fs::create_directory(path_);
    const CoefficientLoad folder = LoadCoefficients(path_);
    ASSERT_TRUE(folder.Error.has_value());
    EXPECT_NE(Japanese(*folder.Error).find("フォルダ"), std::string::npos);
    EXPECT_EQ(folder.Table, nullptr);
}

TEST_F(CoefficientFile, ABareNameIsFoundInTheWorkingDirectory) {
    Write(Items(OneRecordPerLine));
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    const CoefficientLoad load = LoadCoefficients();
    fs::current_path(previous);
    ASSERT_EQ(load.Error, std::nullopt);
    EXPECT_EQ(load.Table->MuW[300], ItemValue(300, 2));
}

}  // namespace
}  // namespace kivora
