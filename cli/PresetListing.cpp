// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PresetListing.h"

#include "dsp/TextFields.h"
#include "image/ImageLayout.h"
#include "image/ParameterNames.h"
#include "presets/ModeFile.h"

namespace orv::cli {
namespace {

// Turns the bytes of a preset file into rows of text that a printer can use unchanged.
// PresetListing::Of cuts the file into the system block and one or more mode blocks, and ValuesOf
// walks the parameter table once for each block, keeping the table's order. ModeOf settles the
// scene first, because the scene decides which output values ValuesOf reads.
std::vector<ListedValue> ValuesOf(ImageBlock area, const ByteArea& bytes, int scene) {
    std::vector<ListedValue> out;
    for (const ParameterRow& e : ParameterTable()) {
        if (e.area != area) continue;
        const int raw = ReadParameter(e, bytes, scene);
        std::string value = FormatParameterValue(e, raw);
        // Units go with numbers: not with "OFF" nor with a raw value.
        const bool withUnit = value != "OFF" && value.rfind("raw:", 0) != 0;
        out.push_back({e.name, std::move(value), withUnit ? e.unit : std::string(), raw});
    }
    return out;
}

// A file has no remembered scene: "Auto" (or any other value) shows scene 1,
// as the system does right after start-up.
int SceneOf(const ByteArea& mode) {
    const int scene = mode.Get(layout::mode::kOutputScene);
    return scene >= 1 && scene <= 3 ? scene : 1;
}

// Number 0 stands for the single mode of a mode file and leaves the label empty.
ListedMode ModeOf(const ByteArea& mode, int number) {
    ListedMode listed;
    listed.number = number;
    listed.label = number == 0 ? std::string() : ModeLabel(number);
    listed.name = FieldToText(mode.Sub(layout::mode::kName, layout::mode::kNameSize));
    listed.effectiveScene = SceneOf(mode);
    listed.values = ValuesOf(ImageBlock::Mode, mode, listed.effectiveScene);
    return listed;
}

}  // namespace

// There is no range check: 17 gives "F1" and 21 gives "F5", but 0 would give "0", which is why
// ModeOf keeps 0 away from here.
std::string ModeLabel(int number) {
    return number <= 16 ? std::to_string(number) : "F" + std::to_string(number - 16);
}

PresetListing PresetListing::Of(PresetInput& input) {
    PresetListing listing;
    listing.path = input.path;
    listing.kind = input.kind;
    const ByteArea file(input.bytes.data(), input.bytes.size());
    const ByteArea system = file.Sub(0, layout::sys::kSize);
    listing.currentModeNumber = system.Get(layout::sys::kLastMode);
    listing.system = ValuesOf(ImageBlock::System, system, 1);
    if (input.kind == PresetKind::Mode) {
        listing.modes.push_back(ModeOf(file.Sub(ModeFile::kModeOffset, layout::mode::kSize), 0));
    } else {
        // Any value but zero counts as valid. The modes are listed either way, so a caller has to
        // look at this flag itself.
        listing.allModesValid = file.Get(layout::kAllModesValid) != 0;
        for (int k = 1; k <= static_cast<int>(layout::kStoredModeCount); ++k)
            listing.modes.push_back(ModeOf(
                file.Sub(layout::StoredMode(static_cast<std::size_t>(k)), layout::mode::kSize), k));
    }
    return listing;
}

}  // namespace orv::cli
