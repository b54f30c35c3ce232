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
#include "link/CurveModels.h"
#include "link/ParameterImage.h"
#include "link/ParameterNames.h"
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
void FormatFields(ParameterArea area, const ByteArea& bytes) {
    std::size_t total = 0;
    for (const ParameterEntry& e : ParameterTable()) {
        if (e.area != area) continue;
        for (int scene = 1; scene <= 3; ++scene) {
            const int raw = ReadParameter(e, bytes, scene);
            total += FormatParameterValue(e, raw).size();
            if (e.style == ValueStyle::Label) total += LabelText(e.kind, raw, e.label).size();
            if (e.style == ValueStyle::NumEdit) total += NumEditText(e.kind, raw, e.edit).size();
            if (!e.inOutputSet) break;
        }
    }
    if (area == ParameterArea::CurrentMode)
        total += FieldToText(bytes.Sub(layout::mode::kName, layout::mode::kNameSize)).size();
    Check(total > 0);
}

// Every model is built over what was loaded, then lays out and sums its
// curve, as the graph does before drawing. (The models are built after the
// checks above: binding a band currently writes a stray Q index back clamped,
// which would change the loaded bytes under the checks.)
void CombineCurves(ParameterImage& image) {
    CurveModels models(image);
    for (int g = 0; g < kGraphGroupCount; ++g) {
        const auto group = static_cast<GraphGroup>(g);
        models.SetGroupRect(group, Rect{0, 0, 700, 300});
        for (CurveModel* model : models.Group(group)) model->Combine();
    }
}

void LoadAsModeFile(std::span<const std::uint8_t> data, bool withCurves) {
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
    FormatFields(ParameterArea::CurrentMode, image.CurrentMode());
    if (withCurves) CombineCurves(image);
}

void LoadAsAllModesFile(std::span<const std::uint8_t> data, bool withCurves) {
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
    FormatFields(ParameterArea::SystemBlock, image.SystemBlock());
    // The current mode is one stored mode; one other, picked by the input,
    // covers the rest (all 21 would make each run twenty times slower).
    FormatFields(ParameterArea::CurrentMode, image.CurrentMode());
    FormatFields(ParameterArea::CurrentMode,
                 image.StoredMode(1 + static_cast<int>(data.size() % 21)));
    if (withCurves) CombineCurves(image);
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
    std::span<const std::uint8_t> bytes(data, size);
    // Building all 34 curve models is the slow part; each input draws them for
    // one of the two formats.
    const bool modeCurves = size % 2 == 0;
    LoadAsModeFile(bytes, modeCurves);
    LoadAsAllModesFile(bytes, !modeCurves);
    LoadAsModeFile(Repeated(bytes, ModeFile::kSize), modeCurves);
    LoadAsAllModesFile(Repeated(bytes, AllModesFile::kSize), !modeCurves);
    return 0;
}
