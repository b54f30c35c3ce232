// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TuningArgument.h"

#include <ostream>

#include "cli/ModeNumber.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "image/ImageLayout.h"
#include "presets/ModeFile.h"
#include "presets/PresetPath.h"

namespace orv::cli {

// Turns one command-line word into a tuning that can be compared or applied. Parse decides from
// the text alone whether it names the device, a stored mode or a mode file; Read then fetches the
// file's bytes, and Source gives views of the system block and the mode inside them. The calls
// belong in that order, and for a file Source needs a Read that returned true.
std::optional<TuningArgument> TuningArgument::Parse(const std::string& text, CliStreams& io) {
    TuningArgument t;
    t.label = PrintableText(text);
    if (text == "device") {
        t.kind = Kind::Device;
        return t;
    }
    // The last colon is used, so a path may contain colons itself: "a:b.dat:3" splits into
    // "a:b.dat" and mode 3. When the part before it is no all-modes file, the colon counts as part
    // of the name and the whole text is judged below.
    const std::size_t colon = text.rfind(':');
    if (colon != std::string::npos &&
        PresetPath::KindOf(text.substr(0, colon)) == PresetKind::AllModes) {
        const std::optional<int> mode = ParseModeNumber(text.substr(colon + 1));
        if (!mode) {
            io.err << "orv-cli: " << PrintableText(t.label)
                   << ": the mode after ':' is 1..21 or F1..F5\n";
            return std::nullopt;
        }
        t.kind = Kind::StoredMode;
        t.path = text.substr(0, colon);
        t.mode = *mode;
        return t;
    }
    switch (PresetPath::KindOf(text)) {
        case PresetKind::Mode:
            t.kind = Kind::ModeFile;
            t.path = text;
            return t;
        case PresetKind::AllModes:
            io.err << "orv-cli: " << PrintableText(t.label) << ": name one of its modes, as "
                   << PrintableText(t.label) << ":N (1..21 or F1..F5)\n";
            return std::nullopt;
        case PresetKind::Unknown:
            break;
    }
    io.err << "orv-cli: " << PrintableText(t.label)
           << ": not a tuning (a mode file FILE.dia, FILE.dat:N or device)\n";
    return std::nullopt;
}

bool TuningArgument::Read(CliStreams& io) {
    // The device has no file, so bytes stays empty and success only means there was nothing to
    // read.
    if (IsDevice()) return true;
    std::optional<PresetInput> input = PresetInput::Read(path, io);
    if (!input) return false;
    bytes = std::move(input->bytes);
    return true;
}

ParameterSource TuningArgument::Source() {
    // These areas refer to bytes without copying, so reading again or changing bytes makes an
    // earlier result invalid.
    const ByteArea file(bytes.data(), bytes.size());
    const ByteArea system = file.Sub(0, layout::sys::kSize);
    // The mode's place depends on the kind: a mode file has one fixed offset, an all-modes file
    // one per mode number. Parse has set mode to 1..21 for the latter.
    const std::size_t modeAt = kind == Kind::StoredMode
                                   ? layout::StoredMode(static_cast<std::size_t>(mode))
                                   : ModeFile::kModeOffset;
    return ParameterSource::OfMode(file.Sub(modeAt, layout::mode::kSize), system);
}

}  // namespace orv::cli
