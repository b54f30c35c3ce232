// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the bytes of a preset file into memory before anything of the image
// is touched, so that only a complete file can replace parameters.

#include <cstdint>
#include <filesystem>
#include <span>

#include "presets/PresetError.h"

namespace orv {

class PresetReader {
public:
    // Fills `out` with the first out.size() bytes of the file. A longer file is
    // read up to that length and the rest ignored; a shorter one gives
    // ShortFile. Only regular files are read (a folder, a pipe or a device
    // gives ReadFailed instead of blocking or reading without end).
    static PresetError Read(const std::filesystem::path& path, std::span<std::uint8_t> out);
};

}  // namespace orv
