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

    // Reads `path`. On failure prints the reason (the GUI's message for a short
    // or unreadable file) on standard error and returns nullopt; the exit code
    // for that is kExitFileError.
    static std::optional<PresetInput> Read(const std::string& path, CliStreams& io);
};

}  // namespace orv::cli
