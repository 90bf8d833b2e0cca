#pragma once
// Where the installed program keeps its data.

#include <filesystem>
#include <string_view>

namespace kivora {

// The data folder of an installed Kivora-3 (share/kivora beside the bin folder that holds the
// running program, e.g. /usr/share/kivora for /usr/bin/kivora). Found from the program's own
// folder, so an installation moved as a whole still finds it. For a program run from its build
// directory it names a folder that does not exist, and the working directory's Mus2018.dat is
// the one that counts. Needs a QCoreApplication.
std::filesystem::path InstalledDataFolder();

// The data file `name` (Mus2018.dat, rqr-qualities.tsv) to read, looked for as kivora-calc looks
// for it: in the working directory, then the installed data folder, then beside the program
// itself (the build directory, or a folder the program was copied to with its data). When none
// has it, the path LocateDataFile names as missing. Needs a QCoreApplication.
std::filesystem::path LocateProgramDataFile(std::string_view name);

}  // namespace kivora
