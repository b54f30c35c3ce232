// orv-cli: the processor and its preset files from the command line. Each
// command lives in a file of its own and registers here.
#include <iostream>
#include <string>
#include <vector>

#include "cli/CurveCommand.h"
#include "cli/Dispatcher.h"
#include "cli/ExportEqCommand.h"
#include "cli/ImportEqCommand.h"
#include "cli/ShowCommand.h"

int main(int argc, char** argv) {
    orv::cli::Dispatcher dispatcher("orv-cli", ORV_VERSION);
    dispatcher.Add(orv::cli::ShowCommand());
    dispatcher.Add(orv::cli::CurveCommand());
    dispatcher.Add(orv::cli::ImportEqCommand());
    dispatcher.Add(orv::cli::ExportEqCommand());
    std::vector<std::string> args(argv + 1, argv + argc);
    orv::cli::CliStreams io{std::cout, std::cerr};
    const int code = dispatcher.Run(args, io);
    std::cout.flush();
    return code;
}
