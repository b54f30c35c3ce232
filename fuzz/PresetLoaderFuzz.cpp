// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to both preset loaders, as a damaged or foreign file
// would, and checks that each load either refuses the bytes and changes
// nothing or leaves the image in the state a load promises. Then every named
// field of what was loaded is formatted as the GUI would show it, also with
// stored values that no control can produce, and every curve model is built
// from it and summed into its curve.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "dsp/DisplayKinds.h"
#include "dsp/TextFields.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"
#include "presets/PresetLink.h"

namespace {

using namespace orv;

std::vector<std::uint8_t> Bytes(const ByteArea& area) {
    std::vector<std::uint8_t> out(area.size());
    area.Read(0, out);
    return out;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

// Every field of a mode block (outputs of each scene) or of the system block,
// through the table's formatting and straight through its display kind.
void FormatFields(ImageBlock area, const ByteArea& bytes) {
    std::size_t total = 0;
    for (const ParameterRow& e : ParameterTable()) {
        if (e.area != area) continue;
        for (int scene = 1; scene <= 3; ++scene) {
            const int raw = ReadParameter(e, bytes, scene);
            total += FormatParameterValue(e, raw).size();
            if (e.style == ValueStyle::Label) total += LabelText(e.kind, raw, e.label).size();
            if (e.style == ValueStyle::NumEdit) total += NumEditText(e.kind, raw, e.edit).size();
            if (!e.inOutputSet) break;
        }
    }
    if (area == ImageBlock::Mode)
        total += FieldToText(bytes.Sub(layout::mode::kName, layout::mode::kNameSize)).size();
    Check(total > 0);
}

// The models over what was loaded, and one group of them (picked by the
// input) laid out and summed into its curves, as the graph does before
// drawing; summing all nine groups for every input would make a run a few
// inputs a second. (The models are built after the checks above: binding a
// band currently writes a stray Q index back clamped, which would change the
// loaded bytes under the checks.)
void CombineCurves(ParameterImage& image, std::size_t pick) {
    // Building the 34 models is most of a run's time: one input in eight
    // (picked by its content) draws them, the others check the loads.
    if (pick % 8 != 0) return;
    pick /= 8;
    CurveModels models(image);
    const auto group = static_cast<GraphGroup>(pick % kGraphGroupCount);
    models.SetGroupRect(group, Rect{0, 0, 700, 300});
    for (CurveModel* model : models.Group(group)) model->Combine();
}

// A number taken from the input, the same for the same input.
std::size_t Pick(std::span<const std::uint8_t> data) {
    return data.size() + (data.empty() ? 0 : data[data.size() / 2]);
}

void LoadAsModeFile(std::span<const std::uint8_t> data) {
    ParameterImage image;
    image.LoadDefaults();
    OfflinePresetLink link;
    const auto system = Bytes(image.SystemBlock());
    const auto mode = Bytes(image.CurrentMode());
    const PresetError error = ModeFile::LoadBytes(image, data, link);
    Check(Bytes(image.SystemBlock()) == system);
    if (error != PresetError::None) {
        Check(data.size() < ModeFile::kSize && Bytes(image.CurrentMode()) == mode);
        return;
    }
    Check(Bytes(image.SentMode()) == Bytes(image.CurrentMode()));
    Check(Bytes(image.SentSystem()) == system);
    const ModeFile::Bytes saved = ModeFile::Capture(image);
    Check(std::equal(saved.begin(), saved.begin() + ModeFile::kModeOffset, system.begin()));
    FormatFields(ImageBlock::Mode, image.CurrentMode());
    CombineCurves(image, Pick(data));
}

void LoadAsAllModesFile(std::span<const std::uint8_t> data) {
    ParameterImage image;
    image.LoadDefaults();
    OfflinePresetLink link;
    const auto before = Bytes(image.AllModes());
    const PresetError error = AllModesFile::LoadBytes(image, data, link);
    if (error != PresetError::None) {
        Check(data.size() < AllModesFile::kSize && Bytes(image.AllModes()) == before);
        return;
    }
    const int current = image.SystemBlock().Get(layout::sys::kLastMode);
    Check(current >= 1 && current <= 21);
    Check(AllModesFile::IsValid(image));
    Check(Bytes(image.CurrentMode()) == Bytes(image.StoredMode(current)));
    Check(Bytes(image.SentSystem()) == Bytes(image.SystemBlock()));
    FormatFields(ImageBlock::System, image.SystemBlock());
    // The current mode is one stored mode; one other, picked by the input,
    // covers the rest (all 21 would make each run twenty times slower).
    FormatFields(ImageBlock::Mode, image.CurrentMode());
    FormatFields(ImageBlock::Mode,
                 image.StoredMode(1 + static_cast<int>(data.size() % 21)));
    CombineCurves(image, Pick(data) / 3);
}

// The input repeated to `size` bytes, so that short inputs also reach the
// complete-file paths with arbitrary content.
std::vector<std::uint8_t> Repeated(std::span<const std::uint8_t> data, std::size_t size) {
    std::vector<std::uint8_t> out(size);
    for (std::size_t i = 0; i < size && !data.empty(); ++i) out[i] = data[i % data.size()];
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The input is read as the file its length makes it: the run is seeded
    // with real mode and all-modes files and may grow inputs to an all-modes
    // file's size (scripts/run-fuzzers). A file too short for a format is
    // refused by it; a short input is also repeated to one format's size
    // (picked by its first byte), so its content reaches a complete load too.
    if (size >= AllModesFile::kSize) {
        LoadAsAllModesFile(bytes);
        LoadAsModeFile(bytes);
    } else if (size >= ModeFile::kSize) {
        LoadAsModeFile(bytes);
        LoadAsAllModesFile(bytes);
    } else {
        LoadAsModeFile(bytes);
        LoadAsAllModesFile(bytes);
        if (size > 0 && data[0] % 2 == 0)
            LoadAsModeFile(Repeated(bytes, ModeFile::kSize));
        else if (size > 0)
            LoadAsAllModesFile(Repeated(bytes, AllModesFile::kSize));
    }
    return 0;
}
