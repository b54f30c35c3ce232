// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial/SerialPortLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace orv {
namespace {

// The process id in a lock file (ASCII, spaces around it allowed); 0 when the
// file holds none. The lock folder may be written by anyone, so what sits at a
// lock file's name is opened without blocking (a FIFO would wait for a writer
// for ever) and counts only when it is a regular file.
pid_t ReadHolder(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return 0;
    }
    char text[32] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    const char* begin = text;
    const char* end = text + n;
    while (begin < end && *begin == ' ') ++begin;
    long pid = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, pid);
    if (ec != std::errc() || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
}

bool Alive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::filesystem::path SerialPortLock::LockFileFor(const std::string& path) const {
    std::error_code ec;
    std::filesystem::path device = std::filesystem::canonical(path, ec);
    if (ec) device = path;
    std::string name = device.lexically_relative("/dev").string();
    if (name.empty() || name.rfind("..", 0) == 0) name = device.filename().string();
    for (char& c : name)
        if (c == '/') c = '_';
    return folder_ / ("LCK.." + name);
}

bool SerialPortLock::Acquire(int fd, const std::string& path) {
    Release();
    holder_ = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return true;  // a device without flock: the file still counts
        holder_ = ReadHolder(LockFileFor(path));
        return false;
    }
    return TakeLockFile(LockFileFor(path));
}

bool SerialPortLock::TakeLockFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec) || ::access(folder_.c_str(), W_OK) != 0)
        return true;  // no lock folder we may use: the flock alone guards the port
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd =
            ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            char text[16];
            const int n = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
            const bool written = ::write(fd, text, static_cast<std::size_t>(n)) == n;
            ::close(fd);
            if (!written) {
                ::unlink(file.c_str());
                return true;  // a full disk: the flock alone guards the port
            }
            ours_ = file;
            return true;
        }
        if (errno != EEXIST) return true;
        const pid_t holder = ReadHolder(file);
        if (holder != 0 && holder != ::getpid() && Alive(holder)) {
            holder_ = holder;
            return false;
        }
        // Stale (its process is gone, or it names none): taken over.
        ::unlink(file.c_str());
    }
    return true;
}

void SerialPortLock::Release() {
    if (ours_.empty()) return;
    if (ReadHolder(ours_) == ::getpid()) ::unlink(ours_.c_str());
    ours_.clear();
}

}  // namespace orv
