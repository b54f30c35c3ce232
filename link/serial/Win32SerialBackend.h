// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial port driven through the Win32 communications API: \\.\COMn opened
// exclusively with overlapped I/O, the line set with SetCommState, purges,
// the input-queue size from ClearCommError and the RTS line. The same members
// as TermiosBackend, so SerialPort is written once.
//
// Readable input is waited for with a one-byte read kept pending on the port
// (the port's time-outs make a read return as soon as anything has arrived):
// its event goes into the worker's WaitForMultipleObjects beside the worker's
// own events. The byte it takes is handed out first by the next Read.
//
// Errors are kept as the C library's error numbers (EBUSY for a port in use,
// ENOENT for a missing one), as the termios backend keeps them, so the
// messages are the same on both systems. Not thread-safe: the owner
// serialises calls.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "link/serial/LineSettings.h"

namespace orv {

class Win32SerialBackend {
public:
    using ms = std::chrono::milliseconds;

    enum class ConfigureResult { Done, ReadFailed, WriteFailed };
    // What a look at the port found: input to read, a wait pending on
    // ReadEvent(), or a line that is gone.
    enum class ReadState { Readable, Pending, Broken };

    Win32SerialBackend() = default;
    Win32SerialBackend(const Win32SerialBackend&) = delete;
    Win32SerialBackend& operator=(const Win32SerialBackend&) = delete;
    ~Win32SerialBackend();

    // Opens port `name`: COM3, \\.\COM3 (the form every COM number takes), or
    // a device path. Nobody else may open it while we hold it (EBUSY for a
    // port another program or another Orv holds; ENOENT for one that does
    // not exist).
    bool Open(const std::string& name);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& Path() const { return path_; }
    Win32SerialBackend* WaitTarget() { return this; }

    ConfigureResult Configure(const LineSettings& settings);
    bool SetRts(bool on);
    bool Purge();
    // Bytes waiting (the one a pending read took included), or -1.
    int InputQueueSize();

    // Starts the wait for input unless it runs already, and says where the
    // port stands.
    ReadState ArmReadWait();
    // The event the pending read signals (valid while ArmReadWait says Pending).
    void* ReadEvent() const { return readEvent_; }

    std::ptrdiff_t Read(std::span<std::uint8_t> into);
    bool Write(std::span<const std::uint8_t> bytes, ms timeout);

    int LastError() const { return lastError_; }
    // No lock file names a holder on Windows.
    int LockHolder() const { return 0; }
    std::string LastErrorText() const;

    // "COM3" and "com3" become \\.\COM3; anything else is kept.
    static std::string DevicePath(const std::string& name);
    // The C library's error number for a Win32 error code.
    static int ErrorNumberFor(unsigned long win32Error);

private:
    bool Fail();  // keeps GetLastError() as an error number, returns false
    // Ends the pending read (cancelled, or its byte kept); false when the
    // line failed.
    bool SettleRead();

    void* handle_ = nullptr;
    void* lock_ = nullptr;  // the port's named lock object
    void* readEvent_ = nullptr;
    void* writeEvent_ = nullptr;
    void* readOverlapped_ = nullptr;  // OVERLAPPED, allocated with the port
    bool readPending_ = false;
    std::uint8_t readByte_ = 0;
    bool haveByte_ = false;
    std::string path_;
    int lastError_ = 0;
};

}  // namespace orv
