// SPDX-License-Identifier: GPL-3.0-or-later
#include "presets/ModeFile.h"

#include <mutex>

#include "link/frame/CommandCode.h"
#include "presets/AtomicFile.h"
#include "presets/PresetPath.h"
#include "presets/PresetReader.h"

namespace orv {
// Copies one mode, together with the system block, between the parameter image and a fixed-size
// file. Save runs the links over the image, captures both blocks and hands the bytes to
// AtomicFile. Load first reads everything into a local array and then changes the image under the
// link's lock. Capture and LoadBytes share kModeOffset, so both must keep to the same layout.
PresetError ModeFile::Save(ParameterImage& image, const std::filesystem::path& chosen,
                             int* systemError) {
    if (!chosen.has_filename()) return PresetError::WriteFailed;
    AtomicFile file(PresetPath::ForSave(chosen, kExtension));
    const auto failed = [&] {
        if (systemError) *systemError = file.Error();
        return PresetError::WriteFailed;
    };
    if (!file.Open()) return failed();
    image.ApplyModeLinks();
    // The links are already in the image at this point; a failed write or commit does not take
    // them back.
    const Bytes bytes = Capture(image);
    if (!file.Write(bytes) || !file.Commit()) return failed();
    return PresetError::None;
}

ModeFile::Bytes ModeFile::Capture(const ParameterImage& image) {
    Bytes bytes{};
    std::span<std::uint8_t> out(bytes);
    image.SystemBlock().Read(0, out.subspan(kSystemOffset, layout::sys::kSize));
    image.CurrentMode().Read(0, out.subspan(kModeOffset, layout::mode::kSize));
    return bytes;
}

PresetError ModeFile::Read(const std::filesystem::path& path, Bytes& out) {
    return PresetReader::Read(path, out);
}

PresetError ModeFile::Load(ParameterImage& image, const std::filesystem::path& path,
                           PresetLink& link) {
    Bytes bytes{};
    if (PresetError error = Read(path, bytes); error != PresetError::None) return error;
    return LoadBytes(image, bytes, link);
}

PresetError ModeFile::LoadBytes(ParameterImage& image, std::span<const std::uint8_t> file,
                                PresetLink& link) {
    // Checked before the lock is taken: 2777 bytes are refused, 2778 or more go on.
    if (file.size() < kSize) return PresetError::ShortFile;
    std::scoped_lock lock(link.LinkLock());
    // The file's system block is not used: the unit's master volumes and
    // passwords stay, and a system edit not yet sent is dropped.
    image.SentSystem().CopyFrom(image.SystemBlock());
    ByteArea mode = image.CurrentMode();
    mode.Write(0, file.subspan(kModeOffset, layout::mode::kSize));
    image.ApplyModeLinks();
    // Summed after ApplyModeLinks, because the links can change bytes that the sum covers.
    mode.Set(layout::mode::kSum, ByteSum(mode));
    image.SyncAfterLoad(false);
    if (link.LinkOpen()) link.SendCommand(CmdWriteMode, 0);
    return PresetError::None;
}

std::uint8_t ModeFile::ByteSum(const ByteArea& mode) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < layout::mode::kSize; ++i) sum += mode.Get(i);
    // Keeps the low eight bits: a total of 300 is stored as 44.
    return static_cast<std::uint8_t>(sum & 0xFF);
}

}  // namespace orv
