#include "core/CoefficientFile.h"

#include <system_error>

#include "core/Coefficients.h"

namespace kivora {

std::filesystem::path LocateCoefficientFile(const std::filesystem::path& installedDataFolder,
                                            const std::filesystem::path& workingDirectory) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path local = workingDirectory / CoefficientFileName;
    if (fs::exists(local, ignored) && !fs::is_directory(local, ignored)) return local;
    if (fs::is_directory(installedDataFolder, ignored))
        return (installedDataFolder / CoefficientFileName).lexically_normal();
    return local;
}

}  // namespace kivora
