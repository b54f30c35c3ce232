// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The all-modes file (".dat"): AllModesImage byte for byte, 57019 bytes: the
// system block, the 21 stored modes and allModesValid (1 in every file the
// system writes).
//
// Saving applies each stored mode's own links first. Loading replaces the
// image, the system block and its sent copy, makes the stored mode named by
// the system block's mode number current, and when the link is open writes
// all 21 stored modes and the system block to the processor. A file that is
// not complete changes nothing.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "presets/PresetError.h"
#include "presets/PresetLink.h"

namespace orv {

class AllModesFile {
public:
    static constexpr std::size_t kSize = layout::kAllModesSize;  // 57019
    static constexpr std::string_view kExtension = ".dat";

    // Writes the file for `chosen` (".dat" appended unless the name carries
    // it): ApplyStoredModeLinks, then AllModesImage. An existing file at the
    // path is left intact on failure. The callers save only an image whose
    // allModesValid is set (see StartExport and AllModesReceived).
    // `systemError`, when given, gets the system's reason of a failed write.
    static PresetError Save(ParameterImage& image, const std::filesystem::path& chosen,
                            int* systemError = nullptr);

    // The bytes a save writes, as the image stands (links not applied).
    static std::vector<std::uint8_t> Capture(const ParameterImage& image);

    // Reads an all-modes file without touching any image; `out` gets kSize bytes.
    static PresetError Read(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

    // NotAllModesFile (no message) when the file name does not name ".dat";
    // otherwise Read, then LoadBytes.
    static PresetError Load(ParameterImage& image, const std::filesystem::path& path,
                            PresetLink& link);

    // The load of a file's bytes (more than kSize: the rest is ignored; fewer:
    // ShortFile and nothing changes). Under the link's lock: AllModesImage
    // from the file, ApplyStoredModeLinks, allModesValid = 1, SystemBlock and
    // SentSystem from its system part, CurrentMode = the stored mode of
    // SystemBlock[0], SyncAfterLoad without system; with the link open
    // SendCommand(CmdWriteMode, 1), SendCommand(CmdWriteSystem, 1), ArmProgress.
    //
    // The image holds stored modes 1..21 only; a mode number outside that
    // range (0 when the unit had recalled nothing) loads stored mode 1 and
    // the number becomes 1 in SystemBlock and in the image's system part, so
    // that what is shown, what the system block says and what is written to
    // the processor agree.
    static PresetError LoadBytes(ParameterImage& image, std::span<const std::uint8_t> file,
                                 PresetLink& link);

    // The stored mode a load makes current for a mode number.
    static int ModeToLoad(std::uint8_t modeNumber);

    // "导出所有" (ExportAllModes).
    enum class ExportStart {
        ReadingModes,  // link open: the read of all stored modes is queued; the save
                       // follows AllModesReceived when mode 21 has arrived
        SaveNow,       // off-line with allModesValid: the system part is up to date, save
        Nothing,       // off-line without allModesValid
    };
    static ExportStart StartExport(ParameterImage& image, PresetLink& link);

    // When the last stored mode of a read-back arrived: under the lock, the
    // image's system part = SystemBlock and allModesValid = 1. Save follows.
    static void AllModesReceived(ParameterImage& image, PresetLink& link);

    // Under the lock, the image's system part = SystemBlock.
    static void CaptureSystem(ParameterImage& image, PresetLink& link);

    static bool IsValid(const ParameterImage& image);
};

}  // namespace orv
