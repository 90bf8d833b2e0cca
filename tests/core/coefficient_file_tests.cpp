#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CoefficientFile.h"
#include "core/Coefficients.h"
#include "tests/core/MessageText.h"

namespace kivora {
namespace {

namespace fs = std::filesystem;

// A scratch tree laid out like an installation: <root>/bin, <root>/share/kivora, and a separate
// working directory <root>/work. The data folder is spelled as the program computes it, from
// its own folder: <root>/bin/../share/kivora.
class CoefficientLookup : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("kivora-lookup-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    enum class Entry { None, File, Folder };

    // Lays out a fresh tree: what the working directory holds as Mus2018.dat, and whether the
    // installed data folder exists and holds the table.
    void Lay(Entry local, bool dataFolder, bool dataFile) {
        fs::remove_all(root_);
        fs::create_directories(Work());
        fs::create_directories(root_ / "bin");
        if (local == Entry::File) std::ofstream(Work() / CoefficientFileName) << "1\n";
        if (local == Entry::Folder) fs::create_directory(Work() / CoefficientFileName);
        if (dataFolder) fs::create_directories(root_ / "share" / "kivora");
        if (dataFile) fs::copy_file(CoefficientFileName, Installed());
    }

    fs::path Work() const { return root_ / "work"; }
    fs::path DataFolder() const { return root_ / "bin" / ".." / "share" / "kivora"; }
    fs::path Installed() const { return root_ / "share" / "kivora" / CoefficientFileName; }
    fs::path Local() const { return Work() / CoefficientFileName; }

    fs::path root_;
};

TEST_F(CoefficientLookup, PrefersTheWorkingDirectoryThenTheInstalledCopy) {
    enum class Expect { Local, Installed };
    struct Case {
        const char* what;
        Entry local;
        bool dataFolder;
        bool dataFile;
        Expect expect;
    };
    const Case cases[] = {
        {"both present: the working directory wins", Entry::File, true, true, Expect::Local},
        {"only the installed copy", Entry::None, true, true, Expect::Installed},
        {"only the working directory's, not installed", Entry::File, false, false, Expect::Local},
        {"a folder named Mus2018.dat is passed over", Entry::Folder, true, true, Expect::Installed},
        {"installed but the table is gone: name the installed copy", Entry::None, true, false,
         Expect::Installed},
        {"not installed, nothing anywhere: name the working directory's", Entry::None, false, false,
         Expect::Local},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.local, c.dataFolder, c.dataFile);
        const fs::path found = LocateCoefficientFile(DataFolder(), Work());
        EXPECT_EQ(found, c.expect == Expect::Local ? Local() : Installed());
    }
}

TEST_F(CoefficientLookup, WithNoDataFolderOnlyTheWorkingDirectoryCounts) {
    Lay(Entry::None, false, false);
    EXPECT_EQ(LocateCoefficientFile({}, Work()), Local());
}

TEST_F(CoefficientLookup, TheInstalledTableLoadsFromAnotherWorkingDirectory) {
    Lay(Entry::None, true, true);
    const CoefficientLoad load = LoadCoefficients(LocateCoefficientFile(DataFolder(), Work()));
    ASSERT_EQ(load.Error, std::nullopt);
    EXPECT_GT(load.Table->MuEnWater[300], 0);
}

// What a user reads when an installation lost its table: the place where it should be.
TEST_F(CoefficientLookup, AMissingInstalledTableIsNamedInTheError) {
    Lay(Entry::None, true, false);
    const auto error = LoadCoefficients(LocateCoefficientFile(DataFolder(), Work())).Error;
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(Japanese(*error).find(Installed().string()), std::string::npos) << Japanese(*error);
}

}  // namespace
}  // namespace kivora
