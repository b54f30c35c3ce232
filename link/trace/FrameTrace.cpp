// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/trace/FrameTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#ifdef _WIN32
#include <filesystem>
#include <string>
// The Windows C runtime's open(): children do not inherit what it opens
// unless asked, writes never block, there are no sockets among files and no
// controlling terminal to take.
#define O_CLOEXEC O_NOINHERIT
#define O_NONBLOCK 0
#define O_NOCTTY 0
#define S_ISSOCK(mode) false
#endif

#include "link/trace/FrameTraceLine.h"

namespace orv {

FrameTrace::FrameTrace(Clock::time_point origin, std::size_t maxQueuedBytes)
    : origin_(origin), maxQueuedBytes_(maxQueuedBytes) {}

FrameTrace::~FrameTrace() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// The path is UTF-8. Windows opens a name by its UTF-16 form, which holds
// every name; its narrow calls would read the bytes in the system's code
// page and miss a Chinese name.
#ifdef _WIN32
using FileInfo = struct _stat64;
std::filesystem::path NativePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
int StatPath(const std::string& path, FileInfo& info) {
    return ::_wstat64(NativePath(path).c_str(), &info);
}
int StatOpen(int fd, FileInfo& info) {
    return ::_fstat64(fd, &info);
}
int OpenPath(const std::string& path, int flags, int mode) {
    return ::_wopen(NativePath(path).c_str(), flags, mode);
}
#else
using FileInfo = struct stat;
int StatPath(const std::string& path, FileInfo& info) {
    return ::stat(path.c_str(), &info);
}
int StatOpen(int fd, FileInfo& info) {
    return ::fstat(fd, &info);
}
int OpenPath(const std::string& path, int flags, int mode) {
    return ::open(path.c_str(), flags, mode);
}
#endif

// A trace goes to a file, or to a device such as a terminal or /dev/null. A
// FIFO or a socket would hold the program up whenever its reader does.
bool TakesATrace(mode_t mode) {
    return S_ISREG(mode) || S_ISCHR(mode);
}

}  // namespace

int FrameTrace::Open(const std::string& path) {
    if (fd_ >= 0) return EBUSY;
    // Looked at first, so that a FIFO nobody reads is refused as what it is
    // rather than by the error its open without blocking gives.
    FileInfo info{};
    if (StatPath(path, info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
        return kNotAFile;
    // Never blocking, neither to open nor to write: a device that does not
    // take the lines at once costs lines, as a full disk does, never the
    // program's time.
    const int fd =
        OpenPath(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) return errno;
    if (StatOpen(fd, info) != 0 || !TakesATrace(info.st_mode)) {
        ::close(fd);
        return kNotAFile;
    }
    Attach(fd, path);
    return 0;
}

void FrameTrace::Attach(int fd, const std::string& path) {
    if (fd_ >= 0 || fd < 0) return;
    fd_ = fd;
    path_ = path;
    writer_ = std::thread([this] { WriteLoop(); });
}

void FrameTrace::Sent(std::span<const std::uint8_t> frame) {
    Record(frame, FrameDirection::Sent);
}

void FrameTrace::Received(std::span<const std::uint8_t> frame) {
    Record(frame, FrameDirection::Received);
}

void FrameTrace::Record(std::span<const std::uint8_t> frame, FrameDirection direction) {
    if (fd_ < 0) return;
    const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin_);
    TracedFrame traced = TraceOf(frame, direction, at);
    const std::size_t size = sizeof(Queued) + traced.bytes.size();
    Enqueue({std::move(traced), {}}, size);
}

void FrameTrace::Note(const std::string& text) {
    if (fd_ < 0) return;
    const std::size_t size = sizeof(Queued) + text.size();
    Enqueue({{}, "# " + text}, size);
}

void FrameTrace::Enqueue(Queued entry, std::size_t size) {
    {
        std::lock_guard lock(mutex_);
        ++recorded_;
        if (queuedBytes_ + size > maxQueuedBytes_) {
            ++leftOut_;  // the writer notes it, so it is woken as for a frame
        } else {
            queuedBytes_ += size;
            queue_.push_back(std::move(entry));
        }
    }
    wake_.notify_one();
}

void FrameTrace::Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = recorded_;
    written_.wait(lock, [&] { return done_ >= target; });
}

int FrameTrace::WriteError() const {
    std::lock_guard lock(mutex_);
    return writeError_;
}

void FrameTrace::WriteLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty() || leftOut_ != 0; });
        if (queue_.empty() && leftOut_ == 0) return;  // stopped, everything written
        std::vector<Queued> batch;
        batch.swap(queue_);
        const std::size_t leftOut = leftOut_;
        queuedBytes_ = 0;
        leftOut_ = 0;
        lock.unlock();

        std::string text;
        for (const Queued& entry : batch) {
            text += entry.note.empty() ? FrameTraceLine(entry.frame) : entry.note;
            text += '\n';
        }
        if (leftOut != 0)
            text += "# " + std::to_string(leftOut) +
                    " frames left out: the trace file did not keep up\n";
        WriteAll(text);

        lock.lock();
        done_ += batch.size() + leftOut;
        written_.notify_all();
    }
}

void FrameTrace::WriteAll(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + at, text.size() - at);
        if (n > 0) {
            at += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        std::lock_guard lock(mutex_);
        if (writeError_ == 0) writeError_ = n < 0 ? errno : EIO;
        return;
    }
}

}  // namespace orv
