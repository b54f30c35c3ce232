// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mode file (".dia"): the system block and the mode being edited, as plain
// bytes without header, 66 + 2712 = 2778 bytes.
//
// Saving applies the mode links first, so the file holds what the processor
// plays. Loading keeps the system block (master volumes, passwords) as it is,
// takes only the mode, applies its links, stores the byte sum into `sum`, and
// when the link is open writes the whole mode to the processor in one transfer.
// A file that is not complete changes nothing.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "presets/PresetError.h"
#include "presets/PresetLink.h"

namespace orv {

class ModeFile {
public:
    static constexpr std::size_t kSystemOffset = 0;
    static constexpr std::size_t kModeOffset = layout::sys::kSize;
    static constexpr std::size_t kSize = layout::sys::kSize + layout::mode::kSize;  // 2778
    static constexpr std::string_view kExtension = ".dia";
    using Bytes = std::array<std::uint8_t, kSize>;

    // Writes the file for `chosen` (".dia" appended unless the name carries it):
    // ApplyModeLinks, then SystemBlock and CurrentMode. On failure the image is
    // unchanged when the file could not be created, and an existing file at
    // the path is left intact in every case.
    // `systemError`, when given, gets the system's reason of a failed write.
    static PresetError Save(ParameterImage& image, const std::filesystem::path& chosen,
                            int* systemError = nullptr);

    // The bytes a save writes, as the image stands (links not applied).
    static Bytes Capture(const ParameterImage& image);

    // Reads a mode file without touching any image.
    static PresetError Read(const std::filesystem::path& path, Bytes& out);

    // Read, then LoadBytes.
    static PresetError Load(ParameterImage& image, const std::filesystem::path& path,
                            PresetLink& link);

    // The load of a file's bytes (more than kSize: the rest is ignored; fewer:
    // ShortFile and nothing changes). Under the link's lock: SentSystem =
    // SystemBlock, CurrentMode from the file, ApplyModeLinks, `sum`,
    // SyncAfterLoad without system, and with the link open
    // SendCommand(CmdWriteMode, 0).
    static PresetError LoadBytes(ParameterImage& image, std::span<const std::uint8_t> file,
                                 PresetLink& link);

    // 8-bit sum of bytes 0..2711 of a mode block.
    static std::uint8_t ByteSum(const ByteArea& mode);
};

}  // namespace orv
