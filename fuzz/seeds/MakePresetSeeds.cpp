// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the preset loaders' fuzzer its first inputs: whole mode and
// all-modes files as the system writes them (the start-up defaults, and the
// virtual processor's factory modes with their names and EQs), so that
// mutation starts from real files instead of growing them from nothing.
//
// orv-make-fuzz-seeds FOLDER

#include <cstdio>
#include <filesystem>
#include <vector>

#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"
#include "presets/PresetLink.h"
#include "sim/VirtualProcessor.h"

int main(int argc, char** argv) {
    using namespace orv;
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv-make-fuzz-seeds FOLDER\n");
        return 64;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    ParameterImage defaults;
    defaults.LoadDefaults();
    defaults.AllModes().Set(layout::kAllModesValid, 1);
    bool ok = ModeFile::Save(defaults, folder / "defaults.dia") == PresetError::None;
    ok = AllModesFile::Save(defaults, folder / "defaults.dat") == PresetError::None && ok;

    // The factory modes: the all-modes file as loaded, and each of a few
    // stored modes as the current mode of a mode file.
    const VirtualProcessor processor;
    const std::vector<std::uint8_t> factory = processor.AllModesImage();
    ParameterImage image;
    image.LoadDefaults();
    OfflinePresetLink link;
    ok = AllModesFile::LoadBytes(image, factory, link) == PresetError::None && ok;
    ok = AllModesFile::Save(image, folder / "factory.dat") == PresetError::None && ok;
    for (int k : {1, 7, 21}) {
        image.CurrentMode().CopyFrom(image.StoredMode(k));
        ok = ModeFile::Save(image, folder / ("factory-" + std::to_string(k) + ".dia")) ==
                 PresetError::None &&
             ok;
    }
    if (!ok) std::fprintf(stderr, "orv-make-fuzz-seeds: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
