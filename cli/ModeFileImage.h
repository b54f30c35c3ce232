// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A mode file (".dia") opened for reading or changing single parameters:
// its system block and mode as the bytes of an image, and written back
// atomically with nothing changed but what was edited (no link copies of the
// whole file, no byte sum: the file stays as it was apart from the edit).

#include <filesystem>
#include <span>

#include "image/ParameterImage.h"
#include "presets/PresetError.h"

namespace orv::cli {

// SystemBlock and CurrentMode take the file's bytes (a mode file's size);
// nothing else of the image changes. A file has no remembered scene: its
// outputs are those of its scene, scene 1 for "Auto", as show lists them.
void LoadModeFileImage(ParameterImage& image, std::span<const std::uint8_t> file);

// Replaces the file at `path` with SystemBlock and CurrentMode as they stand,
// then `trailing` (the bytes the file held past a mode file's size), as a
// whole or not at all. `systemError`, when given, gets the system's reason of
// a failed write.
PresetError SaveModeFileImage(const ParameterImage& image, const std::filesystem::path& path,
                              std::span<const std::uint8_t> trailing = {},
                              int* systemError = nullptr);

}  // namespace orv::cli
