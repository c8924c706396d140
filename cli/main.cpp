// brenvik-cli: designs one deep beam, or a list of them, without a window and writes the chosen
// outputs.
#include "base/uSignalCleanup.h"
#include "cli/uCliOutputs.h"
#include "cli/uCommandLine.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char** argv) {
    using namespace brenvik;
    // An interrupted run leaves no temporary file behind.
    const TSignalCleanup cleanup;
    try {
        TCliPictures pictures;
        const TOutputs outputs = CliOutputs(pictures, std::cerr);
        const std::vector<std::string> args(argv + 1, argv + argc);
        return RunCommandLine(args, outputs, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    } catch (const std::exception& e) {
        std::cerr << "Greška: " << e.what() << "\n";
        return ExitFailure;
    }
}
