// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An EQ text file named on the command line, read whole. EQ texts are a few
// kilobytes; anything beyond kMaxSize is not one and is refused unread.

#include <optional>
#include <string>

#include "cli/CliCommand.h"

namespace orv::cli {

class EqTextFile {
public:
    static constexpr std::size_t kMaxSize = 1 << 20;

    // The file's text; on failure prints why on standard error and returns
    // nullopt (the exit code for that is kExitFileError).
    static std::optional<std::string> Read(const std::string& path, CliStreams& io);
};

}  // namespace orv::cli
