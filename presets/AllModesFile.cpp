// SPDX-License-Identifier: GPL-3.0-or-later
#include "presets/AllModesFile.h"

#include <mutex>

#include "link/frame/CommandCode.h"
#include "presets/AtomicFile.h"
#include "presets/PresetPath.h"
#include "presets/PresetReader.h"

namespace orv {
namespace {
// Moves the image of all stored modes between memory and a file, and keeps its system part in step
// with the live system block. Load runs Read, then LoadBytes, which changes the image under the
// link's lock and queues the writes to the processor last. An export begins in StartExport:
// off-line it captures the system part at once, while with the link open it only queues a read and
// AllModesReceived does the capture later. The system part is a view, so copying into it changes
// the image.
ByteArea SystemPart(const ParameterImage& image) {
    return image.AllModes().Sub(layout::kAllModesSystem, layout::sys::kSize);
}
}  // namespace

PresetError AllModesFile::Save(ParameterImage& image, const std::filesystem::path& chosen,
                             int* systemError) {
    if (!chosen.has_filename()) return PresetError::WriteFailed;
    AtomicFile file(PresetPath::ForSave(chosen, kExtension));
    // Called only after a step has failed, so it picks up the error that step left in the file
    // object.
    const auto failed = [&] {
        if (systemError) *systemError = file.Error();
        return PresetError::WriteFailed;
    };
    if (!file.Open()) return failed();
    // After Open, so a target that cannot be opened leaves the image as it was; before Capture, so
    // the saved bytes include the links.
    image.ApplyStoredModeLinks();
    const std::vector<std::uint8_t> bytes = Capture(image);
    if (!file.Write(bytes) || !file.Commit()) return failed();
    return PresetError::None;
}

std::vector<std::uint8_t> AllModesFile::Capture(const ParameterImage& image) {
    std::vector<std::uint8_t> bytes(kSize);
    image.AllModes().Read(0, bytes);
    return bytes;
}

PresetError AllModesFile::Read(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
    // Whatever `out` held is gone even when the read then fails.
    out.assign(kSize, 0);
    return PresetReader::Read(path, out);
}

PresetError AllModesFile::Load(ParameterImage& image, const std::filesystem::path& path,
                               PresetLink& link) {
    if (!PresetPath::NamesExtension(path, kExtension)) return PresetError::NotAllModesFile;
    // A local buffer takes the read, so a failed one never reaches the image.
    std::vector<std::uint8_t> bytes;
    if (PresetError error = Read(path, bytes); error != PresetError::None) return error;
    return LoadBytes(image, bytes, link);
}

int AllModesFile::ModeToLoad(std::uint8_t modeNumber) {
    // 0 and 22 both give 1; 21 stays 21.
    return modeNumber >= 1 && modeNumber <= layout::kStoredModeCount ? modeNumber : 1;
}

PresetError AllModesFile::LoadBytes(ParameterImage& image, std::span<const std::uint8_t> file,
                                    PresetLink& link) {
    if (file.size() < kSize) return PresetError::ShortFile;
    std::scoped_lock lock(link.LinkLock());
    ByteArea all = image.AllModes();
    all.Write(0, file.first(kSize));
    image.ApplyStoredModeLinks();
    // Set after the write above, which brought in the file's own value of this flag.
    all.Set(layout::kAllModesValid, 1);

    const int mode = ModeToLoad(all.Get(layout::kAllModesSystem + layout::sys::kLastMode));
    // Corrected before the system part is copied on: a file with mode number 0 ends with 1 here,
    // in SystemBlock and in SentSystem.
    all.Set(layout::kAllModesSystem + layout::sys::kLastMode, static_cast<std::uint8_t>(mode));
    image.SystemBlock().CopyFrom(SystemPart(image));
    image.SentSystem().CopyFrom(image.SystemBlock());
    image.CurrentMode().CopyFrom(image.StoredMode(mode));
    image.SyncAfterLoad(false);

    if (link.LinkOpen()) {
        link.SendCommand(CmdWriteMode, 1);
        link.SendCommand(CmdWriteSystem, 1);
        link.ArmProgress();
    }
    return PresetError::None;
}

AllModesFile::ExportStart AllModesFile::StartExport(ParameterImage& image, PresetLink& link) {
    if (link.LinkOpen()) {
        link.SendCommand(CmdReadMode, 1);
        return ExportStart::ReadingModes;
    }
    if (!IsValid(image)) return ExportStart::Nothing;
    CaptureSystem(image, link);
    return ExportStart::SaveNow;
}

void AllModesFile::AllModesReceived(ParameterImage& image, PresetLink& link) {
    std::scoped_lock lock(link.LinkLock());
    // CaptureSystem takes the link's lock again, so that lock must let its holder re-enter.
    CaptureSystem(image, link);
    image.AllModes().Set(layout::kAllModesValid, 1);
}

void AllModesFile::CaptureSystem(ParameterImage& image, PresetLink& link) {
    std::scoped_lock lock(link.LinkLock());
    SystemPart(image).CopyFrom(image.SystemBlock());
}

bool AllModesFile::IsValid(const ParameterImage& image) {
    return image.AllModes().Get(layout::kAllModesValid) != 0;
}

}  // namespace orv
