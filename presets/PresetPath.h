// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File-name rules of the preset files.
//
// The save appends the extension only when the chosen name does not already
// carry it, so "preset" becomes "preset.dia" and "preset.dia" stays as it is.
// Only the file name is looked at: a folder such as "old.dia.d/" must not stop
// the extension from being added to the file inside it.

#include <filesystem>
#include <string_view>

namespace orv {

enum class PresetKind { Unknown, Mode, AllModes };

class PresetPath {
public:
    static constexpr std::string_view kModeExtension = ".dia";
    static constexpr std::string_view kAllModesExtension = ".dat";

    // True when the file name of `path` contains `extension` anywhere.
    static bool NamesExtension(const std::filesystem::path& path, std::string_view extension);
    // `chosen` with `extension` appended unless its file name already names it.
    static std::filesystem::path ForSave(const std::filesystem::path& chosen,
                                         std::string_view extension);
    // The kind of preset a file name ends in (".dia" or ".dat"), for tools that
    // take a file without a dialog.
    static PresetKind KindOf(const std::filesystem::path& path);
    // The path a UTF-8 file name names, on every system (a std::string would
    // be read in the narrow code page on Windows).
    static std::filesystem::path FromUtf8(std::string_view name);
};

}  // namespace orv
