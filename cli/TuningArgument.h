// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One tuning named on the command line, for diff and apply:
//   FILE.dia    a mode file: its system block and mode
//   FILE.dat:N  stored mode N (1..21, or F1..F5) of an all-modes file, with
//               the file's system block
//   device      the processor (connected with --port, read back first)
// A file named "device" is given as ./device.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "image/ParameterDifference.h"

namespace orv::cli {

struct TuningArgument {
    enum class Kind { ModeFile, StoredMode, Device };
    Kind kind = Kind::ModeFile;
    std::string path;                 // the file; empty for the device
    int mode = 0;                     // StoredMode: 1..21
    std::string label;                // as given on the command line, made printable
    std::vector<std::uint8_t> bytes;  // the whole file once Read

    // The kind and the parts of `text`; nullopt (after printing why, a usage
    // error) when it names none of the three.
    static std::optional<TuningArgument> Parse(const std::string& text, CliStreams& io);

    // Reads the file of a file tuning whole (nothing for the device); false
    // (after printing why, kExitFileError) when it is short, unreadable or
    // not of the kind its name says.
    bool Read(CliStreams& io);

    bool IsDevice() const { return kind == Kind::Device; }
    // The tuning as the difference engine reads it: the file's bytes (kept by
    // this object, which must outlive the result).
    ParameterSource Source();
};

}  // namespace orv::cli
