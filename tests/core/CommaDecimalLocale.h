#pragma once
// A comma-decimal locale for the tests that numbers are written and read alike in every locale.

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace kivora {

// Builds a comma-decimal locale (de_DE) into a scratch folder, since a fresh machine has only C
// and POSIX, and switches LC_NUMERIC to it. Puts back LOCPATH and the locale and removes the
// folder however the test ends.
class CommaDecimalLocale {
  public:
    CommaDecimalLocale()
        : folder_(std::filesystem::temp_directory_path() /
                  ("kivora-locale-" + std::to_string(::getpid()))),
          savedLocale_(std::setlocale(LC_NUMERIC, nullptr)) {
        if (const char* path = std::getenv("LOCPATH")) savedPath_ = path;
        std::filesystem::create_directories(folder_);
    }
    ~CommaDecimalLocale() {
        std::setlocale(LC_NUMERIC, savedLocale_.c_str());
        if (savedPath_)
            ::setenv("LOCPATH", savedPath_->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
        std::filesystem::remove_all(folder_);
    }
    // False when localedef (the locales package) or the switch failed.
    bool Enter() {
        const std::string build = "localedef -i de_DE -f UTF-8 '" +
                                  (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(build.c_str()) != 0) return false;
        ::setenv("LOCPATH", folder_.c_str(), 1);
        return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }

  private:
    std::filesystem::path folder_;
    std::string savedLocale_;
    std::optional<std::string> savedPath_;
};

}  // namespace kivora
