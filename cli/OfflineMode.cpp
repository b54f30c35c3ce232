// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OfflineMode.h"

#include "presets/ModeFile.h"
#include "presets/PresetLink.h"

namespace orv::cli {
namespace {

// The models are built over the image's defaults.
ParameterImage& WithDefaults(ParameterImage& image) {
    image.LoadDefaults();
    return image;
}

}  // namespace

OfflineMode::OfflineMode() : models_(WithDefaults(image_)) {}

bool OfflineMode::Load(std::span<const std::uint8_t> file) {
    OfflinePresetLink offline;
    return ModeFile::LoadBytes(image_, file, offline) == PresetError::None;
}

}  // namespace orv::cli
