// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial/Win32SerialBackend.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace orv {

namespace {

// Drives a serial port with overlapped I/O. ArmReadWait keeps at most one one-byte read in flight
// as the wait for input; SettleRead ends it and keeps a byte it took in readByte_, marked by
// haveByte_. Read and Purge settle that read before they touch the queue, and InputQueueSize
// counts the kept byte, so none is lost or put out of order. Open comes first, and failures leave
// a C error number in lastError_.
OVERLAPPED* Ov(void* p) {
    return static_cast<OVERLAPPED*>(p);
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

}  // namespace

Win32SerialBackend::~Win32SerialBackend() {
    Close();
}

// Access denied counts as busy because that is how Windows reports a port that is already open.
// Codes not listed become EIO.
int Win32SerialBackend::ErrorNumberFor(unsigned long win32Error) {
    switch (win32Error) {
        case ERROR_SUCCESS:
            return 0;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_BUSY:
            return EBUSY;
        case ERROR_INVALID_PARAMETER:
        case ERROR_NOT_SUPPORTED:
            return EINVAL;
        case ERROR_OPERATION_ABORTED:
            return EINTR;
        case WAIT_TIMEOUT:
        case ERROR_TIMEOUT:
            return ETIMEDOUT;
        default:
            return EIO;
    }
}

// Must run before any other system call, such as a CloseHandle during clean-up, can replace the
// error code.
bool Win32SerialBackend::Fail() {
    lastError_ = ErrorNumberFor(GetLastError());
    return false;
}

std::string Win32SerialBackend::LastErrorText() const {
    return std::strerror(lastError_);
}

std::string Win32SerialBackend::DevicePath(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The length test keeps a bare "COM" out, for which the digit check would pass on an empty
    // range. "com3" becomes \\.\COM3; a name already in that form starts with a backslash and is
    // kept.
    const bool isCom = upper.size() > 3 && upper.compare(0, 3, "COM") == 0 &&
                       std::all_of(upper.begin() + 3, upper.end(),
                                   [](unsigned char c) { return std::isdigit(c) != 0; });
    // COM10 and above open only in the device namespace; the lower ones
    // open there as well.
    return isCom ? "\\\\.\\" + upper : name;
}

// Until the handles are stored in the members, each failure closes the local ones by hand; after
// that Close does it. Either way a failed Open leaves the port closed and the reason in
// lastError_.
bool Win32SerialBackend::Open(const std::string& name) {
    Close();
    const std::wstring path = Wide(DevicePath(name));
    // No sharing: the port is ours alone while we hold it.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Fail();
    // CreateFile opens ordinary files as well; those are refused here.
    if (GetFileType(h) != FILE_TYPE_CHAR) {
        lastError_ = ENOTTY;
        CloseHandle(h);
        return false;
    }
    // The serial lock beside the driver's exclusive open, as the lock file is
    // on Linux: a named object per port that every Orv program takes. It
    // binds where the device itself does not refuse a second open (a port
    // that Wine maps to a Unix terminal).
    std::wstring lockName = L"Local\\orv-serial-" + path.substr(path.find_last_of(L'\\') + 1);
    // The object's existence is the lock; nobody waits on it or owns it. CreateMutex hands out a
    // handle even when the name exists, so only ERROR_ALREADY_EXISTS tells that another holder is
    // there. Our handle stays open until Close, and the system drops it if the process ends.
    HANDLE lock = CreateMutexW(nullptr, FALSE, lockName.c_str());
    if (lock == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        lastError_ = lock == nullptr ? ErrorNumberFor(GetLastError()) : EBUSY;
        if (lock != nullptr) CloseHandle(lock);
        CloseHandle(h);
        return false;
    }
    // A read returns at once with what is queued, and otherwise as soon as
    // the first byte arrives; writes time out in Write's own wait.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    // Just under MAXDWORD milliseconds is about 49.7 days. A read that does run out ends with no
    // byte, which is why its count is checked before haveByte_ is set.
    timeouts.ReadTotalTimeoutConstant = MAXDWORD - 1;
    if (!SetCommTimeouts(h, &timeouts)) {
        Fail();
        CloseHandle(lock);
        CloseHandle(h);
        return false;
    }
    handle_ = h;
    lock_ = lock;
    // Manual-reset, so the signal is still there after the worker's wait has seen it; the code
    // resets the event before each new transfer.
    readEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    writeEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    readOverlapped_ = new OVERLAPPED{};
    if (readEvent_ == nullptr || writeEvent_ == nullptr) {
        Fail();
        Close();
        return false;
    }
    path_ = name;
    lastError_ = 0;
    return true;
}

// Works on a closed or half-opened port too, as Open uses it for both. It leaves lastError_ alone,
// so the reason for a failed Open outlasts the clean-up.
void Win32SerialBackend::Close() {
    if (handle_ != nullptr) {
        if (readPending_) {
            CancelIoEx(handle_, Ov(readOverlapped_));
            DWORD got = 0;
            // Waits for the cancelled read to finish: until then the system may write to readByte_
            // and the OVERLAPPED, which is deleted below.
            GetOverlappedResult(handle_, Ov(readOverlapped_), &got, TRUE);
            readPending_ = false;
        }
        CloseHandle(handle_);
        handle_ = nullptr;
    }
    if (lock_ != nullptr) CloseHandle(lock_);
    lock_ = nullptr;
    if (readEvent_ != nullptr) CloseHandle(readEvent_);
    if (writeEvent_ != nullptr) CloseHandle(writeEvent_);
    readEvent_ = writeEvent_ = nullptr;
    delete Ov(readOverlapped_);
    readOverlapped_ = nullptr;
    haveByte_ = false;
    path_.clear();
}

// Starts from the driver's present state, so fields not set here keep their values. The settings
// are checked after that read, so a bad one is reported as a failed write.
Win32SerialBackend::ConfigureResult Win32SerialBackend::Configure(const LineSettings& settings) {
    if (handle_ == nullptr) {
        lastError_ = EBADF;
        return ConfigureResult::ReadFailed;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle_, &dcb)) {
        Fail();
        return ConfigureResult::ReadFailed;
    }
    if (settings.baud <= 0 || settings.dataBits < 5 || settings.dataBits > 8) {
        lastError_ = EINVAL;
        return ConfigureResult::WriteFailed;
    }
    dcb.BaudRate = static_cast<DWORD>(settings.baud);
    dcb.ByteSize = static_cast<BYTE>(settings.dataBits);
    dcb.fBinary = TRUE;
    switch (settings.parity) {
        case SerialParity::None:
            dcb.Parity = NOPARITY;
            break;
        case SerialParity::Odd:
            dcb.Parity = ODDPARITY;
            break;
        case SerialParity::Even:
            dcb.Parity = EVENPARITY;
            break;
        case SerialParity::Mark:
            dcb.Parity = MARKPARITY;
            break;
        case SerialParity::Space:
            dcb.Parity = SPACEPARITY;
            break;
    }
    dcb.fParity = dcb.Parity != NOPARITY;
    switch (settings.stopBits) {
        case SerialStopBits::One:
            dcb.StopBits = ONESTOPBIT;
            break;
        case SerialStopBits::OneAndHalf:
            dcb.StopBits = ONE5STOPBITS;
            break;
        case SerialStopBits::Two:
            dcb.StopBits = TWOSTOPBITS;
            break;
    }
    // Raw bytes both ways: no flow control, no characters with a meaning.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    // Held on, not handed to a handshake, so that SetRts can switch the line itself.
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    // Otherwise a line error, such as a framing error, would stop all transfers until it is
    // cleared.
    dcb.fAbortOnError = FALSE;
    if (!SetCommState(handle_, &dcb)) {
        Fail();
        return ConfigureResult::WriteFailed;
    }
    return ConfigureResult::Done;
}

bool Win32SerialBackend::SetRts(bool on) {
    if (EscapeCommFunction(handle_, on ? SETRTS : CLRRTS)) return true;
    // A line without modem control lines (a pseudo-terminal behind Wine)
    // accepts this and does nothing, as on Linux.
    const DWORD error = GetLastError();
    // The raw code is compared because ErrorNumberFor would merge these with real failures:
    // ERROR_INVALID_FUNCTION, for one, becomes EIO.
    if (error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
        error == ERROR_INVALID_FUNCTION)
        return true;
    lastError_ = ErrorNumberFor(error);
    return false;
}

bool Win32SerialBackend::Purge() {
    if (!SettleRead()) return false;
    // This byte has already left the driver's queue, so PurgeComm cannot discard it.
    haveByte_ = false;
    return PurgeComm(handle_, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT) ||
           Fail();
}

// A read still in flight is left alone, so asking for the size does not end the worker's wait.
int Win32SerialBackend::InputQueueSize() {
    if (handle_ == nullptr) {
        lastError_ = EBADF;
        return -1;
    }
    // A read that completed took a byte out of the queue: it counts.
    if (readPending_ && HasOverlappedIoCompleted(Ov(readOverlapped_)) && !SettleRead()) return -1;
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle_, &errors, &status)) {
        Fail();
        return -1;
    }
    // With 4 bytes queued and one kept from the pending read, the result is 5.
    return static_cast<int>(status.cbInQue) + (haveByte_ ? 1 : 0);
}

// Afterwards no read is in flight, whatever the result. The cancel can lose the race against an
// arriving byte; the read then succeeds and the byte is kept.
bool Win32SerialBackend::SettleRead() {
    if (!readPending_) return true;
    readPending_ = false;
    if (!HasOverlappedIoCompleted(Ov(readOverlapped_))) CancelIoEx(handle_, Ov(readOverlapped_));
    DWORD got = 0;
    if (GetOverlappedResult(handle_, Ov(readOverlapped_), &got, TRUE)) {
        if (got == 1) haveByte_ = true;
        return true;
    }
    const DWORD error = GetLastError();
    // The expected outcome of our own cancel, not a line failure.
    if (error == ERROR_OPERATION_ABORTED) return true;
    lastError_ = ErrorNumberFor(error);
    return false;
}

Win32SerialBackend::ReadState Win32SerialBackend::ArmReadWait() {
    if (handle_ == nullptr) return ReadState::Broken;
    // A read that ends at once leads to a second round, where InputQueueSize counts its byte and
    // the answer is Readable.
    for (int round = 0; round < 2; ++round) {
        if (readPending_) {
            if (!HasOverlappedIoCompleted(Ov(readOverlapped_))) return ReadState::Pending;
            if (!SettleRead()) return ReadState::Broken;
        }
        const int queued = InputQueueSize();
        if (queued < 0) return ReadState::Broken;
        // A kept byte counts here too, so no new read starts that could overwrite readByte_ before
        // it is handed out.
        if (queued > 0) return ReadState::Readable;
        OVERLAPPED* ov = Ov(readOverlapped_);
        *ov = OVERLAPPED{};
        ov->hEvent = readEvent_;
        ResetEvent(readEvent_);
        DWORD got = 0;
        if (ReadFile(handle_, &readByte_, 1, &got, ov)) {
            // Done at once: the byte is there, or (a time-out) nothing is.
            if (got == 1) haveByte_ = true;
            continue;
        }
        if (GetLastError() != ERROR_IO_PENDING) {
            Fail();
            return ReadState::Broken;
        }
        readPending_ = true;
        return ReadState::Pending;
    }
    // Reached when both rounds' reads ended at once; if the second one brought the byte, it is
    // reported here.
    return haveByte_ ? ReadState::Readable : ReadState::Pending;
}

// Ends the wait for input; the next ArmReadWait starts it again.
std::ptrdiff_t Win32SerialBackend::Read(std::span<std::uint8_t> into) {
    if (into.empty()) return 0;
    // The pending read ends first, so its byte keeps its place in the stream.
    if (!SettleRead()) return -1;
    std::size_t done = 0;
    if (haveByte_) {
        into[0] = readByte_;
        haveByte_ = false;
        done = 1;
    }
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle_, &errors, &status)) {
        Fail();
        // The byte already copied is handed over first instead of being lost with an error.
        return done > 0 ? static_cast<std::ptrdiff_t>(done) : -1;
    }
    // Asking only for what is queued keeps the read from waiting. With 10 bytes queued, room for 8
    // and 1 already copied, it asks for 7 and returns 8.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(status.cbInQue, into.size() - done));
    if (want == 0) return static_cast<std::ptrdiff_t>(done);
    OVERLAPPED ov{};
    // The event is free for this read because SettleRead has ended the pending one.
    ov.hEvent = readEvent_;
    ResetEvent(readEvent_);
    DWORD got = 0;
    // The bytes are queued: the read returns at once.
    if (!ReadFile(handle_, into.data() + done, want, &got, &ov)) {
        if (GetLastError() != ERROR_IO_PENDING || !GetOverlappedResult(handle_, &ov, &got, TRUE)) {
            Fail();
            return done > 0 ? static_cast<std::ptrdiff_t>(done) : -1;
        }
    }
    return static_cast<std::ptrdiff_t>(done + got);
}

// One deadline covers all rounds, and each round sends what the last one left over. A pending read
// stays in flight meanwhile, as writes have their own event. Empty input succeeds without touching
// the port.
bool Win32SerialBackend::Write(std::span<const std::uint8_t> bytes, ms timeout) {
    std::size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (done < bytes.size()) {
        OVERLAPPED ov{};
        ov.hEvent = writeEvent_;
        ResetEvent(writeEvent_);
        DWORD put = 0;
        const DWORD size = static_cast<DWORD>(bytes.size() - done);
        if (!WriteFile(handle_, bytes.data() + done, size, &put, &ov)) {
            if (GetLastError() != ERROR_IO_PENDING) return Fail();
            const auto left = std::chrono::ceil<ms>(deadline - std::chrono::steady_clock::now());
            const DWORD wait = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
            if (WaitForSingleObject(writeEvent_, wait) != WAIT_OBJECT_0) {
                CancelIoEx(handle_, &ov);
                // The driver uses `ov` and the caller's bytes until the cancelled write has ended,
                // so returning earlier would leave it with dead memory. Bytes sent before the
                // time-out stay sent.
                GetOverlappedResult(handle_, &ov, &put, TRUE);
                lastError_ = ETIMEDOUT;
                return false;
            }
            if (!GetOverlappedResult(handle_, &ov, &put, FALSE)) return Fail();
        }
        // A write that succeeds without taking a byte would keep this loop going for ever.
        if (put == 0) {
            lastError_ = EIO;
            return false;
        }
        done += put;
    }
    return true;
}

}  // namespace orv
