#include "cli/PresetInput.h"

#include <ostream>

#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"
#include "presets/PresetReader.h"

namespace orv::cli {

std::optional<PresetInput> PresetInput::Read(const std::string& path, CliStreams& io) {
    PresetInput input;
    input.path = path;
    input.kind = PresetPath::KindOf(path);
    if (input.kind == PresetKind::Unknown) {
        io.err << "orv-cli: " << path
               << ": not a preset file (the name must end in .dia or .dat)\n";
        return std::nullopt;
    }
    input.bytes.assign(input.kind == PresetKind::Mode ? ModeFile::kSize : AllModesFile::kSize, 0);
    const PresetError error = PresetReader::Read(path, input.bytes);
    if (error != PresetError::None) {
        io.err << "orv-cli: " << path << ": " << MessageFor(error).english << "\n";
        return std::nullopt;
    }
    return input;
}

}  // namespace orv::cli
