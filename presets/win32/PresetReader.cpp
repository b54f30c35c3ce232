// SPDX-License-Identifier: GPL-3.0-or-later
// PresetReader on Windows: the wide API (any file name), files on disk only.
#include "presets/PresetReader.h"

#include <windows.h>

namespace orv {

PresetError PresetReader::Read(const std::filesystem::path& path, std::span<std::uint8_t> out) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return PresetError::ReadFailed;
    // A pipe or a device is not a preset, and reading one could wait forever.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return PresetError::ReadFailed;
    }
    std::size_t got = 0;
    PresetError result = PresetError::None;
    while (got < out.size()) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(out.size() - got);
        if (!ReadFile(h, out.data() + got, want, &n, nullptr)) {
            result = PresetError::ReadFailed;
            break;
        }
        if (n == 0) {
            result = PresetError::ShortFile;
            break;
        }
        got += n;
    }
    CloseHandle(h);
    return result;
}

}  // namespace orv
