// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PresetInput.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli/PrintableText.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"
#include "presets/PresetReader.h"
#include "presets/PresetPath.h"

namespace orv::cli {

// Loads a preset in up to two reads. The name's ending selects the format, and with it the size of
// the first read. Only a mode file longer than its format is then read again as a whole, to keep
// the bytes behind the mode. Each failure is printed on io.err before nullopt goes back, so the
// caller has only an exit code to choose.
std::optional<PresetInput> PresetInput::Read(const std::string& path, CliStreams& io) {
    PresetInput input;
    input.path = path;
    const std::filesystem::path file = PresetPath::FromUtf8(path);
    input.kind = PresetPath::KindOf(file);
    if (input.kind == PresetKind::Unknown) {
        io.err << "orv-cli: " << PrintableText(path)
               << ": not a preset file (the name must end in .dia or .dat)\n";
        return std::nullopt;
    }
    input.bytes.assign(input.kind == PresetKind::Mode ? ModeFile::kSize : AllModesFile::kSize, 0);
    const PresetError error = PresetReader::Read(file, input.bytes);
    if (error != PresetError::None) {
        io.err << "orv-cli: " << PrintableText(path) << ": " << MessageFor(error).english << "\n";
        return std::nullopt;
    }
    if (input.kind != PresetKind::Mode) return input;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // On an error file_size returns the largest uintmax_t, so ec has to be tested too: the size
    // alone would get the file refused below as an all-modes file.
    if (ec || size <= ModeFile::kSize) return input;
    if (size >= AllModesFile::kSize) {
        io.err << "orv-cli: " << PrintableText(path)
               << ": an all-modes file (.dat) under a mode file's name; a mode file (.dia) is "
                  "needed\n";
        return std::nullopt;
    }
    std::vector<std::uint8_t> whole(size, 0);
    if (const PresetError again = PresetReader::Read(file, whole); again != PresetError::None) {
        io.err << "orv-cli: " << PrintableText(path) << ": " << MessageFor(again).english << "\n";
        return std::nullopt;
    }
    // The size tests above leave at least one byte here; bytes keeps the result of the first read.
    input.trailing.assign(whole.begin() + std::ptrdiff_t(ModeFile::kSize), whole.end());
    return input;
}

}  // namespace orv::cli
