// SPDX-License-Identifier: GPL-3.0-or-later
#include "presets/PresetReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orv {

// Fills the caller's buffer from a regular file and reports whether the file was long enough.
PresetError PresetReader::Read(const std::filesystem::path& path, std::span<std::uint8_t> out) {
    // O_NONBLOCK: opening a pipe by mistake must not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return PresetError::ReadFailed;
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return PresetError::ReadFailed;
    }
    std::size_t got = 0;
    PresetError result = PresetError::None;
    while (got < out.size()) {
        // A read may return fewer bytes than asked for, so the next one continues at `got`.
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        // A signal interrupted the call before data arrived; nothing is lost by repeating it.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = PresetError::ReadFailed;
            break;
        }
        if (n == 0) {
            result = PresetError::ShortFile;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return result;
}

}  // namespace orv
