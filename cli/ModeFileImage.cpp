// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ModeFileImage.h"

#include "presets/AtomicFile.h"
#include "presets/ModeFile.h"

namespace orv::cli {

void LoadModeFileImage(ParameterImage& image, std::span<const std::uint8_t> file) {
    image.SystemBlock().Write(0, file.subspan(ModeFile::kSystemOffset, layout::sys::kSize));
    image.CurrentMode().Write(0, file.subspan(ModeFile::kModeOffset, layout::mode::kSize));
}

PresetError SaveModeFileImage(const ParameterImage& image, const std::filesystem::path& path,
                              std::span<const std::uint8_t> trailing, int* systemError) {
    const ModeFile::Bytes bytes = ModeFile::Capture(image);
    AtomicFile file(path);
    if (!file.Open() || !file.Write(bytes) || !file.Write(trailing) || !file.Commit()) {
        if (systemError) *systemError = file.Error();
        return PresetError::WriteFailed;
    }
    return PresetError::None;
}

}  // namespace orv::cli
