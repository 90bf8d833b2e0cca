// The standard radiation qualities file: the copy that ships, the damaged files it refuses, and
// where the program finds it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CoefficientFile.h"
#include "core/ReferenceQualities.h"
#include "tests/core/MessageText.h"

namespace kivora {
namespace {

namespace fs = std::filesystem;

// The values of the standard's table, written out again here so that a slip in the file shows.
TEST(ReferenceQualities, TheShippedFileHoldsTheNineRqrQualities) {
    const ReferenceQualitiesLoad load = LoadReferenceQualities(ReferenceQualitiesFileName);
    ASSERT_EQ(load.Error, std::nullopt);
    const ReferenceQuality expected[] = {
        {2, 40, 1.42, 0.81},  {3, 50, 1.78, 0.76},  {4, 60, 2.19, 0.74},
        {5, 70, 2.58, 0.71},  {6, 80, 3.01, 0.69},  {7, 90, 3.48, 0.68},
        {8, 100, 3.97, 0.68}, {9, 120, 5.00, 0.68}, {10, 150, 6.57, 0.72},
    };
    ASSERT_EQ(load.Qualities.size(), std::size(expected));
    for (const ReferenceQuality& want : expected) {
        const ReferenceQuality* got = load.Find(want.Number);
        ASSERT_NE(got, nullptr) << want.Name();
        EXPECT_EQ(got->Name(), want.Name());
        EXPECT_EQ(got->TubeVoltage, want.TubeVoltage) << want.Name();
        EXPECT_EQ(got->HVL1, want.HVL1) << want.Name();
        EXPECT_EQ(got->Homogeneity, want.Homogeneity) << want.Name();
    }
    EXPECT_EQ(load.Find(1), nullptr);
    EXPECT_EQ(load.Find(11), nullptr);
}

class QualitiesFile : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("kivora-rqr-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Write(const std::string& text) const {
        const fs::path file = folder_ / ReferenceQualitiesFileName;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    fs::path folder_;
};

constexpr const char* Header = "quality\ttube_voltage_kV\tHVL1_mm_Al\thomogeneity\n";

// The nine lines of the table, with line `replaced` (RQRn) swapped for `line`, "" dropping it.
std::string Rows(int replaced = 0, const std::string& line = "") {
    const char* rows[] = {
        "RQR2\t40\t1.42\t0.81\n",  "RQR3\t50\t1.78\t0.76\n",  "RQR4\t60\t2.19\t0.74\n",
        "RQR5\t70\t2.58\t0.71\n",  "RQR6\t80\t3.01\t0.69\n",  "RQR7\t90\t3.48\t0.68\n",
        "RQR8\t100\t3.97\t0.68\n", "RQR9\t120\t5.00\t0.68\n", "RQR10\t150\t6.57\t0.72\n"};
    std::string text;
    for (int n = 2; n <= 10; ++n) text += n == replaced ? line : rows[n - 2];
    return text;
}

TEST_F(QualitiesFile, AcceptsCommentsWindowsLineEndsAndAByteOrderMark) {
    std::string crlf;
    for (char c : "# a comment\n" + std::string(Header) + Rows())
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const ReferenceQualitiesLoad load = LoadReferenceQualities(Write("\xEF\xBB\xBF" + crlf));
    ASSERT_EQ(load.Error, std::nullopt);
    ASSERT_EQ(load.Qualities.size(), 9u);
    EXPECT_EQ(load.Find(9)->HVL1, 5.0);
}

// Each damaged file is refused whole, with a message that names the file and says where.
TEST_F(QualitiesFile, RefusesADamagedFileWhole) {
    const struct {
        const char* what;
        std::string text;
        const char* said;  // part of the message
    } cases[] = {
        {"empty", "", "見出しの行がありません"},
        {"comments only", "# RQR\n", "見出しの行がありません"},
        {"no header", Rows(), "1 行目: 見出しの行が違います"},
        {"header with spaces", "quality tube_voltage_kV HVL1_mm_Al homogeneity\n" + Rows(),
         "1 行目"},
        {"a quality missing", Header + Rows(10, ""), "RQR10 がありません"},
        {"qualities out of order", Header + Rows(2, "RQR3\t50\t1.78\t0.76\n"),
         "2 行目: RQR2 のはずですが「RQR3」です"},
        {"a line after RQR10", Header + Rows() + "RQR11\t160\t7\t0.7\n",
         "11 行目: RQR10 の後に行があります"},
        {"a blank line", Header + Rows(5, "\n"), "5 行目"},
        {"three fields", Header + Rows(4, "RQR4\t60\t2.19\n"), "（3 個）"},
        {"five fields", Header + Rows(4, "RQR4\t60\t2.19\t0.74\t1\n"), "（5 個）"},
        {"spaces for tabs", Header + Rows(4, "RQR4 60 2.19 0.74\n"), "（1 個）"},
        {"a decimal comma", Header + Rows(6, "RQR6\t80\t3,01\t0.69\n"), "数値でない"},
        {"a unit after the number", Header + Rows(6, "RQR6\t80kV\t3.01\t0.69\n"), "数値でない"},
        {"a space before the number", Header + Rows(6, "RQR6\t 80\t3.01\t0.69\n"), "数値でない"},
        {"an empty field", Header + Rows(6, "RQR6\t80\t\t0.69\n"), "数値でない"},
        {"nan", Header + Rows(6, "RQR6\t80\tnan\t0.69\n"), "数値でない"},
        {"infinity", Header + Rows(6, "RQR6\t80\tinf\t0.69\n"), "数値でない"},
        {"a huge number", Header + Rows(6, "RQR6\t80\t1e999\t0.69\n"), "数値でない"},
        {"a voltage above 150 kV", Header + Rows(10, "RQR10\t250\t6.57\t0.72\n"), "管電圧"},
        {"a voltage below 30 kV", Header + Rows(2, "RQR2\t20\t1.42\t0.81\n"), "管電圧"},
        {"HVL1 of 0", Header + Rows(3, "RQR3\t50\t0\t0.76\n"), "第1半価層"},
        {"a negative HVL1", Header + Rows(3, "RQR3\t50\t-1.78\t0.76\n"), "第1半価層"},
        {"a homogeneity above 1", Header + Rows(7, "RQR7\t90\t3.48\t1.2\n"), "均等度"},
        {"a homogeneity of 0", Header + Rows(7, "RQR7\t90\t3.48\t0\n"), "均等度"},
    };
    for (const auto& c : cases) {
        const ReferenceQualitiesLoad load = LoadReferenceQualities(Write(c.text));
        ASSERT_TRUE(load.Error) << c.what;
        EXPECT_TRUE(load.Qualities.empty()) << c.what;
        EXPECT_NE(Japanese(*load.Error).find(ReferenceQualitiesFileName), std::string::npos)
            << c.what;
        EXPECT_NE(Japanese(*load.Error).find(c.said), std::string::npos) << c.what << "\n"
                                                                         << Japanese(*load.Error);
        EXPECT_EQ(load.Find(2), nullptr) << c.what;
    }
}

TEST_F(QualitiesFile, AMissingFileOrAFolderIsNamed) {
    const ReferenceQualitiesLoad missing = LoadReferenceQualities(folder_ / "none.tsv");
    ASSERT_TRUE(missing.Error);
    EXPECT_NE(Japanese(*missing.Error).find("ファイルがありません"), std::string::npos);
    EXPECT_NE(Japanese(*missing.Error).find((folder_ / "none.tsv").string()), std::string::npos);
    const ReferenceQualitiesLoad folder = LoadReferenceQualities(folder_);
    ASSERT_TRUE(folder.Error);
    EXPECT_NE(Japanese(*folder.Error).find("フォルダ"), std::string::npos);
}

// The file is looked for as the coefficient table is: the working directory's first, else the
// installed data folder's.
TEST_F(QualitiesFile, IsFoundInTheWorkingDirectoryThenTheInstalledFolder) {
    const fs::path work = folder_ / "work";
    const fs::path data = folder_ / "share" / "kivora";
    fs::create_directories(work);
    fs::create_directories(data);
    EXPECT_EQ(LocateDataFile(ReferenceQualitiesFileName, data, work),
              data / ReferenceQualitiesFileName);
    std::ofstream(work / ReferenceQualitiesFileName) << Header;
    EXPECT_EQ(LocateDataFile(ReferenceQualitiesFileName, data, work),
              work / ReferenceQualitiesFileName);
    EXPECT_EQ(LocateDataFile(ReferenceQualitiesFileName, folder_ / "nowhere", folder_),
              folder_ / ReferenceQualitiesFileName);
}

}  // namespace
}  // namespace kivora
