#include "screens/flow/InstalledData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <system_error>

#include "core/CoefficientFile.h"

namespace kivora {

std::filesystem::path InstalledDataFolder() {
    // KIVORA_DATADIR_FROM_BINDIR: the data folder relative to the bin folder, set by the build
    // from the install layout.
    const QDir bin(QCoreApplication::applicationDirPath());
    return QFileInfo(QDir::cleanPath(bin.filePath(QStringLiteral(KIVORA_DATADIR_FROM_BINDIR))))
        .filesystemFilePath();
}

std::filesystem::path LocateProgramDataFile(std::string_view name) {
    std::error_code ignored;
    const std::filesystem::path workingDirectory = std::filesystem::current_path(ignored);
    const std::filesystem::path folders[] = {
        workingDirectory, InstalledDataFolder(),
        QFileInfo(QCoreApplication::applicationDirPath()).filesystemAbsoluteFilePath()};
    if (const auto found = FindDataFile(name, folders)) return *found;
    return LocateDataFile(name, folders[1], workingDirectory);
}

}  // namespace kivora
