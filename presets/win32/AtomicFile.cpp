// SPDX-License-Identifier: GPL-3.0-or-later
// AtomicFile on Windows: the temporary file beside the target, flushed with
// FlushFileBuffers, then put in the target's place with ReplaceFileW (which
// keeps the old file's attributes and security) or, for a new target,
// MoveFileExW with MOVEFILE_WRITE_THROUGH. Every name goes through the wide
// API, so any file name the system takes works.
#include "presets/AtomicFile.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

namespace orv {
namespace {

// Carries a save from a checked target to a finished swap. Open creates the temporary file, Write
// appends to it, and Commit flushes, closes and swaps it in. Failing steps go through Fail, whose
// flag makes later calls refuse; Discard, shared by Commit and the destructor, removes what is
// left.
std::atomic<unsigned> tempCounter{0};

// The process id separates running programs, the counter separates objects in one of them:
// preset.dia in process 4120 gives .preset.dia.tmp-4120-0 first.
std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    std::wstring name = L"." + target.filename().wstring() + L".tmp-" +
                        std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(tempCounter.fetch_add(1));
    return target.parent_path() / name;
}

// Translates to errno values because MessageWithReason passes the number to strerror; codes not
// listed become EIO.
int ErrorNumberFor(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return ENOENT;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        default:
            return EIO;
    }
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Open() {
    if (handle_ != nullptr || failed_) return false;
    const std::wstring leaf = target_.filename().wstring();
    if (leaf.empty() || leaf == L"." || leaf == L"..") {
        Fail(EISDIR);
        return false;
    }
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            Fail(EISDIR);
            return false;
        }
        // A read-only file stays as it is, as an open for writing would leave it.
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            Fail(EACCES);
            return false;
        }
    } else if (const DWORD error = GetLastError();
               error != ERROR_FILE_NOT_FOUND) {
        // Only a missing file may pass; a missing folder gives ERROR_PATH_NOT_FOUND and ends here
        // as ENOENT.
        Fail(ErrorNumberFor(error));
        return false;
    }
    // CREATE_NEW never opens an existing file. Only a name already taken is worth another try, and
    // each try draws a new counter value.
    for (int attempt = 0; attempt < 100 && handle_ == nullptr; ++attempt) {
        temp_ = TempNameFor(target_);
        HANDLE h = CreateFileW(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = h;
            break;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (handle_ == nullptr) {
        Fail(ErrorNumberFor(GetLastError()));
        // No file was created under this name, so Discard must not find it and delete someone
        // else's.
        temp_.clear();
        return false;
    }
    return true;
}

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) {
    if (handle_ == nullptr || failed_) return false;
    while (!bytes.empty()) {
        DWORD put = 0;
        // WriteFile takes a 32-bit count, so a call gets at most 1 GiB; the loop sends the rest.
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(handle_, bytes.data(), size, &put, nullptr) || put == 0) {
            Fail(put == 0 && GetLastError() == ERROR_SUCCESS ? ENOSPC
                                                              : ErrorNumberFor(GetLastError()));
            return false;
        }
        bytes = bytes.subspan(put);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (handle_ == nullptr || failed_) {
        Discard();
        return false;
    }
    int error = FlushFileBuffers(handle_) ? 0 : ErrorNumberFor(GetLastError());
    // Closed even after a failed flush, and before the swap: the file was created without sharing,
    // so an open handle would block the rename.
    if (!CloseHandle(handle_) && error == 0) error = ErrorNumberFor(GetLastError());
    handle_ = nullptr;
    if (error == 0) {
        // ReplaceFileW needs an existing target, while MoveFileExW without a replace flag needs a
        // free name.
        const bool exists = GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
        const bool replaced =
            exists ? ReplaceFileW(target_.c_str(), temp_.c_str(), nullptr,
                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                   : MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        if (!replaced) error = ErrorNumberFor(GetLastError());
    }
    if (error != 0) {
        Fail(error);
        Discard();
        return false;
    }
    // The temporary name is used up, so the destructor has nothing to delete.
    temp_.clear();
    return true;
}

void AtomicFile::Fail(int systemError) {
    failed_ = true;
    // The first error is kept, and a zero becomes EIO so that a failure never reports 0.
    if (error_ == 0) error_ = systemError != 0 ? systemError : EIO;
}

// Can run repeatedly, as after a failed Commit and again in the destructor: each part clears what
// it has released.
void AtomicFile::Discard() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
        handle_ = nullptr;
    }
    if (!temp_.empty()) {
        DeleteFileW(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace orv
