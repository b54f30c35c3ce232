// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/EqTextFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <system_error>

#include "cli/PrintableText.h"
#include "presets/PresetPath.h"

namespace orv::cli {

// Loads a regular file into memory, or prints why it cannot and returns nullopt. The status check
// runs first, so a directory or a missing path is refused before a stream is opened. Binary mode
// keeps line endings as stored.
std::optional<std::string> EqTextFile::Read(const std::string& path, CliStreams& io) {
    std::error_code ec;
    const std::filesystem::path file = PresetPath::FromUtf8(path);
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        io.err << "orv-cli: " << PrintableText(path)
               << ": cannot read the EQ text (not a readable file)\n";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        io.err << "orv-cli: " << PrintableText(path) << ": cannot read the EQ text ("
               << std::strerror(errno) << ")\n";
        return std::nullopt;
    }
    std::string text;
    // Asks for one byte past the limit: 1048576 bytes read is accepted, 1048577 shows the file is
    // too large without reading further.
    text.resize(kMaxSize + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is normal here; badbit means a
    // real read error.
    if (in.bad()) {
        io.err << "orv-cli: " << PrintableText(path) << ": cannot read the EQ text\n";
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxSize) {
        io.err << "orv-cli: " << PrintableText(path) << ": larger than 1 MiB, not an EQ text\n";
        return std::nullopt;
    }
    return text;
}

}  // namespace orv::cli
