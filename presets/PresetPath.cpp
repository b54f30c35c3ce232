// SPDX-License-Identifier: GPL-3.0-or-later
#include "presets/PresetPath.h"

#include <string>

namespace orv {

namespace {

// The file name as UTF-8 on every system (string() on Windows would give the
// narrow code page's version of a name, where one exists at all).
std::string FileNameOf(const std::filesystem::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

bool PresetPath::NamesExtension(const std::filesystem::path& path, std::string_view extension) {
    const std::string name = FileNameOf(path);
    return name.find(extension) != std::string::npos;
}

std::filesystem::path PresetPath::ForSave(const std::filesystem::path& chosen,
                                          std::string_view extension) {
    if (NamesExtension(chosen, extension)) return chosen;
    std::filesystem::path target = chosen;
    target += std::string(extension);
    return target;
}

std::filesystem::path PresetPath::FromUtf8(std::string_view name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

PresetKind PresetPath::KindOf(const std::filesystem::path& path) {
    const std::string name = FileNameOf(path);
    auto endsWith = [&](std::string_view ext) {
        return name.size() > ext.size() &&
               std::string_view(name).substr(name.size() - ext.size()) == ext;
    };
    if (endsWith(kModeExtension)) return PresetKind::Mode;
    if (endsWith(kAllModesExtension)) return PresetKind::AllModes;
    return PresetKind::Unknown;
}

}  // namespace orv
