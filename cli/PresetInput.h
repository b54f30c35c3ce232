// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A preset file named on the command line, read whole by the same readers the
// GUI loads with. Its kind comes from the name's ending (".dia" or ".dat").

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "presets/PresetPath.h"

namespace orv::cli {

struct PresetInput {
    std::string path;
    PresetKind kind = PresetKind::Unknown;
    std::vector<std::uint8_t> bytes;  // exactly the format's size
    // A mode file's bytes past its format's size: a command that rewrites
    // the file writes them back, so the file loses nothing it held.
    std::vector<std::uint8_t> trailing;

    // Reads `path`. On failure prints the reason (the GUI's message for a short
    // or unreadable file) on standard error and returns nullopt; the exit code
    // for that is kExitFileError. A file named as a mode file that is as long
    // as an all-modes file is one: it is refused, since reading it as a mode
    // file would take stored mode 1 for the mode and rewriting it would drop
    // the other 20.
    static std::optional<PresetInput> Read(const std::string& path, CliStreams& io);
};

}  // namespace orv::cli
