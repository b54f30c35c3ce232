// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/win32/WindowsHelp.h"

namespace orv::cli {

std::string WindowsHelp() {
    return "\nOn Windows a port is named as the Device Manager shows it (COM3), a file\n"
           "with its drive and backslashes; names with spaces go in quotes.\n"
           "Ctrl+C ends a command as SIGINT does (130), closing the console window as\n"
           "SIGHUP does (129), the port closed first.\n"
           "\nExamples:\n"
           "  orv-cli ports\n"
           "  orv-cli pull --port COM3 C:\\Presets\\room.dia\n"
           "  orv-cli pull --port COM3 \"C:\\Presets\\all modes.dat\"\n"
           "  orv-cli push --port COM3 C:\\Presets\\room.dia\n"
           "  orv-cli set --port COM3 music-a.eq.3.gain=-3\n"
           "  orv-cli diff C:\\Presets\\room.dia device --port COM3\n";
}

}  // namespace orv::cli
