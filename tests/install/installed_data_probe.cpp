// Run from the bin folder of an installed tree, in another working directory: prints the
// coefficient file the program would read there and fails unless that file loads.
#include <QCoreApplication>
#include <iostream>

#include "core/CoefficientFile.h"
#include "core/Coefficients.h"
#include "core/MessageCatalogue.h"
#include "screens/flow/InstalledData.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const std::filesystem::path file = kivora::LocateCoefficientFile(kivora::InstalledDataFolder());
    std::cout << file.string() << '\n';
    if (const auto error = kivora::LoadCoefficients(file).Error) {
        std::cerr << kivora::WordMessage(*error, kivora::Language::English) << '\n';
        return 1;
    }
    return 0;
}
