// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replaces a file as a whole or not at all.
//
// The bytes go to a temporary file in the target's folder; only when every
// write, the flush to disk and the close succeeded is it renamed over the
// target, so a failed save never leaves a truncated preset behind and the old
// file survives intact. A file the user made read-only stays protected: it is
// refused as it would be by opening it for writing; a replaced file keeps its
// owner, group and permissions where the process may set them. A symbolic link is written
// through, to the file it names, as a plain open for writing would.
//
// Use: Open(), Write() as often as needed, Commit(). An object destroyed
// without a successful Commit() removes its temporary file.

#include <cstdint>
#include <filesystem>
#include <span>

namespace orv {

class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Creates the temporary file. False when the target cannot be replaced.
    bool Open();
    // Appends bytes; false (and every later call false) on any failure.
    bool Write(std::span<const std::uint8_t> bytes);
    // Flushes, closes and renames over the target; false leaves the target as it was.
    bool Commit();

    // The system's error number of the first step that failed, 0 while none
    // did: the reason a user is given with "MusicFile Write Error".
    int Error() const { return error_; }

    // The file that is replaced (symbolic links resolved once Open() ran).
    const std::filesystem::path& Target() const { return target_; }

private:
    void Discard();
    void Fail(int systemError);

    std::filesystem::path target_;
    std::filesystem::path temp_;
#ifdef _WIN32
    void* handle_ = nullptr;  // the temporary file's HANDLE
#else
    int fd_ = -1;
#endif
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace orv
