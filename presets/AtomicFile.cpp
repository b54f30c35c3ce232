// SPDX-License-Identifier: GPL-3.0-or-later
#include "presets/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace orv {
namespace {

// Temporary names only need to be unique among the saves of this process; the
// process id keeps concurrent processes apart and O_EXCL catches the rest.
std::atomic<unsigned> tempCounter{0};

std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                       "-" + std::to_string(tempCounter.fetch_add(1));
    return target.parent_path() / name;
}

// Follows a symbolic link at the target to the file it names, as opening the
// target for writing would. A dangling link is kept as the name to replace.
std::filesystem::path ResolveTarget(const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) return target;
    std::filesystem::path resolved = std::filesystem::canonical(target, ec);
    return ec ? target : resolved;
}

void SyncFolder(const std::filesystem::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename already happened; a folder that cannot be flushed (some file
    // systems refuse) still holds the complete new file.
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Open() {
    if (fd_ >= 0 || failed_) return false;
    const std::string leaf = target_.filename().string();
    if (leaf.empty() || leaf == "." || leaf == "..") {
        Fail(EISDIR);
        return false;
    }
    target_ = ResolveTarget(target_);

    struct stat existing {};
    bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists) {
        // Only a regular file is replaced, and only when it could be written in place.
        if (!S_ISREG(existing.st_mode)) {
            Fail(S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
            return false;
        }
        if (::access(target_.c_str(), W_OK) != 0) {
            Fail(errno);
            return false;
        }
    } else if (errno != ENOENT) {
        Fail(errno);
        return false;
    }

    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = TempNameFor(target_);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        Fail(errno);
        temp_.clear();
        return false;
    }
    // A replaced file keeps its owner and group where this process may give
    // them (root may; others may keep at least a group they belong to), and
    // its permissions; a new file gets ours and those of the umask. The owner
    // goes first: changing it clears set-id bits that fchmod then restores.
    if (exists && ::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
        // Where the group cannot be kept either, the file is simply ours: no
        // reason to fail the save. (A cast to void does not quiet the checked
        // build's unused-result warning.)
        [[maybe_unused]] const int groupKept =
            ::fchown(fd_, static_cast<uid_t>(-1), existing.st_gid);
    }
    if (exists && ::fchmod(fd_, existing.st_mode & 07777) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    return true;
}

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0 || failed_) return false;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(n < 0 ? errno : ENOSPC);
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool AtomicFile::Commit() {
    if (fd_ < 0 || failed_) {
        Discard();
        return false;
    }
    int error = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) {
        Fail(error);
        Discard();
        return false;
    }
    temp_.clear();
    SyncFolder(target_.parent_path());
    return true;
}

void AtomicFile::Fail(int systemError) {
    failed_ = true;
    if (error_ == 0) error_ = systemError != 0 ? systemError : EIO;
}

void AtomicFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace orv
