// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli: the processor and its preset files from the command line. Each
// command lives in a file of its own and registers here.
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "cli/ApplyCommand.h"
#ifndef ORV_NO_MQTT
#include "cli/agent/AgentCommand.h"
#include "cli/fleet/FleetCommand.h"
#endif
#include "cli/CurveCommand.h"
#include "cli/DiffCommand.h"
#include "cli/Dispatcher.h"
#include "cli/EndSignals.h"
#include "cli/ExportEqCommand.h"
#include "cli/GetCommand.h"
#include "cli/FitCommand.h"
#include "cli/ImportEqCommand.h"
#include "cli/MuteCommand.h"
#include "cli/NamesCommand.h"
#include "cli/PortsCommand.h"
#include "cli/PullCommand.h"
#include "cli/PushCommand.h"
#include "cli/RecallCommand.h"
#include "cli/SetCommand.h"
#include "cli/ShowCommand.h"
#include "cli/StoreCommand.h"
#include "cli/VolumeCommand.h"
#ifdef _WIN32
#include "cli/win32/ConsoleText.h"
#include "cli/win32/WindowsHelp.h"
#endif

int main(int argc, char** argv) {
    // A trace's times count from here.
    const auto started = std::chrono::steady_clock::now();
    orv::cli::EndSignals::Install();
#ifdef _WIN32
    // UTF-8 on the console, and the arguments as typed (UTF-16 from the
    // system, not the narrow code page's guess at them).
    orv::cli::UseUtf8Console();
    std::vector<std::string> args = orv::cli::Utf8Arguments();
    (void)argc;
    (void)argv;
#else
    std::vector<std::string> args(argv + 1, argv + argc);
#endif
    orv::cli::Dispatcher dispatcher("orv-cli", ORV_VERSION, started);
    dispatcher.Add(orv::cli::PortsCommand());
    dispatcher.Add(orv::cli::PullCommand());
    dispatcher.Add(orv::cli::PushCommand());
    dispatcher.Add(orv::cli::ShowCommand());
    dispatcher.Add(orv::cli::CurveCommand());
    dispatcher.Add(orv::cli::NamesCommand());
    dispatcher.Add(orv::cli::GetCommand());
    dispatcher.Add(orv::cli::SetCommand());
    dispatcher.Add(orv::cli::VolumeCommand());
    dispatcher.Add(orv::cli::MuteCommand());
    dispatcher.Add(orv::cli::RecallCommand());
    dispatcher.Add(orv::cli::StoreCommand());
    dispatcher.Add(orv::cli::ImportEqCommand());
    dispatcher.Add(orv::cli::ExportEqCommand());
    dispatcher.Add(orv::cli::FitCommand());
    dispatcher.Add(orv::cli::DiffCommand());
    dispatcher.Add(orv::cli::ApplyCommand());
    orv::cli::CliStreams io{std::cout, std::cerr};
#ifndef ORV_NO_MQTT
    dispatcher.Add(orv::cli::AgentCommand());
    dispatcher.SetEpilogue(orv::cli::FleetHelp());
    if (orv::cli::IsFleetCommandLine(args)) {
        const int code = orv::cli::RunFleetCommand(args, io);
        std::cout.flush();
        return code;
    }
#endif
#ifdef _WIN32
    dispatcher.SetEpilogue(orv::cli::WindowsHelp());
#endif
    const int code = dispatcher.Run(args, io);
    std::cout.flush();
    // A command that a signal broke off says so in its exit code; one that
    // had done its work when the signal came keeps its own.
    if (const int signal = orv::cli::EndSignals::Received(); signal != 0 && code != 0)
        return 128 + signal;
    return code;
}
