// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our layer over the USB-HID-to-UART bridge: exactly the operations UsbPort
// calls (device path by number, open, identity, UART rate, buffer lengths,
// time-outs, a receive thread that fills a byte buffer, 31-byte writes, the
// buffered length and its read, stop of the thread, close), with the results
// UsbPort relies on. It talks to the bridge through a HidDevice.
//
// Report layout. The bridge's reports are 32 bytes in both directions, without
// a report id. Byte 0 is N, the number of valid bytes (0..31); bytes 1..N are
// UART data; the rest is padding. This is the bridge's own framing: a HID
// report has a fixed size, so the count is how a report carries fewer than 31
// bytes of the UART stream.
//  - Out: a piece of n <= 31 bytes becomes [n][piece][zeros]. The link always
//    hands over 31-byte pieces, so every frame byte and the zero padding of
//    its last piece reach the processor exactly as the link cut them; the
//    processor drops bytes outside a frame.
//  - In: N is clamped to 31 and to the bytes actually read minus one, so a
//    corrupt count or a short read never yields bytes that did not arrive.
//    Reports with N = 0 arrive between data and carry nothing.
//
// UART configuration (SetRate) is a separate 32-byte report on the control
// pipe: FF, cfg, baud high, baud low, packing interval, zeros; cfg = 0xC0 (both
// directions on) | parity | 0x04 for one stop bit | data bits - 5.
//
// Handles: the tool reaches one bridge at a time, so one device is open at a
// time. A handle is a positive number that names that opening; a handle of an
// earlier opening is refused by every call.
//
// Threads: Open, SetRate, InitThreadData, StopThread and CloseDevice come from
// the window thread; WriteData, GetThreadDataLen and ReadThreadData from the
// link worker. All calls are safe to make at the same time; CloseDevice waits
// for a write in progress.

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "link/usb/HidDevice.h"

namespace orv {

class UsbBridge {
public:
    static constexpr int kNoHandle = -1;
    static constexpr std::size_t kMaxPiece = kHidReportSize - 1;  // 31 data bytes per report
    // The receive buffer holds several of the longest replies (2719 bytes); bytes
    // arriving while it is full are dropped, as a UART FIFO would drop them.
    static constexpr std::size_t kReceiveCapacity = 16384;
    // Upper bound on device numbers, so discovery ends even on a broken list.
    static constexpr int kMaxDeviceNumber = 256;

    struct DevicePath {
        bool found = false;        // `path` names device `number`
        bool noMoreItems = false;  // `number` is past the last device
        std::string path;
    };

    explicit UsbBridge(HidDevice& device);
    ~UsbBridge();
    UsbBridge(const UsbBridge&) = delete;
    UsbBridge& operator=(const UsbBridge&) = delete;

    // Device `number` of the bridges present. Number 0 takes a fresh list of the
    // devices; higher numbers read from that list, so one discovery pass sees
    // one consistent list.
    DevicePath GetDevicePath(int number);
    // A handle for the device at `path`, or kNoHandle. Fails while another
    // opening is still open, so a discovery pass never disturbs an open link.
    int OpenDevicePath(const std::string& path);
    std::optional<HidIdentity> GetAttributes(int handle);
    // Sets the bridge's UART. Codes: baud 1..13 (300 .. 115200; only 9600 and
    // 115200, whose wire values are published, are accepted), parity 1 odd,
    // 2 even, 3 space, 4 none; stop bits 1 one, 2 two; data bits 1..4 = 5..8;
    // `interval` is the bridge's receive packing time-out byte. A receive
    // thread that was running is started again; false when it cannot start,
    // as InitThreadData reports it.
    bool SetRate(int handle, int baudCode, int parityCode, int stopCode, int dataCode,
                 int interval);
    // The receive buffer's capacity and the most data bytes one write takes.
    bool GetBufferLen(int handle, std::size_t& inputLength, std::size_t& outputLength);
    // Kept for the caller. Writes go out as single reports, which the kernel
    // bounds with its own transfer time-out, and the receive thread waits in
    // short slices so that StopThread returns at once; neither value changes that.
    bool SetTimeOut(int handle, std::chrono::milliseconds read, std::chrono::milliseconds write);
    // Starts the receive thread that keeps reading reports into the buffer
    // (hidraw queues only a few dozen reports per open file and drops newer ones
    // when full, so somebody must keep reading). True when it runs.
    bool InitThreadData(int handle);
    // Hands up to 31 bytes to the bridge as one report; true when it was taken.
    bool WriteData(int handle, std::span<const std::uint8_t> piece);
    // Bytes waiting in the receive buffer.
    std::size_t GetThreadDataLen(int handle);
    // Moves up to `length` waiting bytes (and at most buffer.size()) into
    // `buffer`, in arrival order; `length` becomes the number delivered.
    bool ReadThreadData(int handle, std::span<std::uint8_t> buffer, std::size_t& length);
    bool StopThread(int handle);
    bool CloseDevice(int handle);

    // The device went away (unplugged) while open: nothing more will arrive.
    bool DeviceLost(int handle) const;
    // Bytes dropped because the receive buffer was full.
    std::size_t DroppedBytes() const { return dropped_.load(); }
    std::chrono::milliseconds ReadTimeout() const { return readTimeout_.load(); }
    std::chrono::milliseconds WriteTimeout() const { return writeTimeout_.load(); }

    // The 32-byte configuration report for the codes of SetRate, or nothing for
    // codes it does not accept.
    static std::optional<HidReport> UartConfiguration(int baudCode, int parityCode, int stopCode,
                                                      int dataCode, int interval);
    // The data bytes of one input report of `got` bytes, with the count clamped.
    static std::span<const std::uint8_t> ReportData(std::span<const std::uint8_t> report, int got);

private:
    bool Valid(int handle) const;  // deviceMutex_ held
    void StopThreadLocked();       // deviceMutex_ held
    // Starts the receive thread; false when it cannot start. deviceMutex_ held.
    bool StartReceiverLocked();
    void ReceiveLoop();

    HidDevice& device_;
    std::vector<std::string> paths_;

    mutable std::mutex deviceMutex_;  // handle, thread and every device call but the reader's
    int handle_ = kNoHandle;
    int lastHandle_ = 0;
    std::thread receiver_;
    std::atomic<bool> stopReceiver_{false};
    std::atomic<bool> lost_{false};

    mutable std::mutex bufferMutex_;
    std::deque<std::uint8_t> received_;
    std::atomic<std::size_t> dropped_{0};

    std::atomic<std::chrono::milliseconds> readTimeout_{std::chrono::milliseconds(0)};
    std::atomic<std::chrono::milliseconds> writeTimeout_{std::chrono::milliseconds(0)};
};

}  // namespace orv
