// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/usb/UsbBridge.h"

#include <algorithm>
#include <system_error>

namespace orv {
namespace {

// How long one read of the receive thread waits before it looks at its stop flag.
constexpr std::chrono::milliseconds kReceiveSlice{20};

// Ties a baud code of SetRate to the two bytes that go into the configuration report: code 6 gives
// 0x82 in byte 2 and 0xB2 in byte 3.
struct BaudWire {
    int code;
    std::uint8_t high;
    std::uint8_t low;
};
// The wire values published for the bridge. The other codes (300 .. 76800)
// exist, but without their wire values they are refused rather than guessed.
constexpr std::array<BaudWire, 2> kBaudWire{{{6, 0x82, 0xB2}, {13, 0x83, 0xCC}}};

}  // namespace

UsbBridge::UsbBridge(HidDevice& device) : device_(device) {}

// The thread is joined before the device is closed, because ReceiveLoop reads from device_ without
// holding deviceMutex_.
UsbBridge::~UsbBridge() {
    std::lock_guard lock(deviceMutex_);
    StopThreadLocked();
    if (handle_ != kNoHandle) device_.Close();
    handle_ = kNoHandle;
}

// Checks each code before building anything, so a report is complete or absent. Example: baud 13,
// parity 4, stop 1, data 4 and interval 10 give cfg = 0xC0 | 0x00 | 0x04 | 0x03 = 0xC7, and the
// report starts FF C7 83 CC 0A.
std::optional<HidReport> UsbBridge::UartConfiguration(int baudCode, int parityCode, int stopCode,
                                                      int dataCode, int interval) {
    auto baud = std::find_if(kBaudWire.begin(), kBaudWire.end(),
                             [&](const BaudWire& b) { return b.code == baudCode; });
    if (baud == kBaudWire.end()) return std::nullopt;
    // Parity codes 1 odd, 2 even, 3 space, 4 none.
    constexpr std::array<std::uint8_t, 4> kParityBits{0x08, 0x18, 0x38, 0x00};
    if (parityCode < 1 || parityCode > 4) return std::nullopt;
    const std::uint8_t parity = kParityBits[static_cast<std::size_t>(parityCode - 1)];
    if (stopCode != 1 && stopCode != 2) return std::nullopt;
    if (dataCode < 1 || dataCode > 4) return std::nullopt;
    if (interval < 0 || interval > 0xFF) return std::nullopt;
    constexpr std::uint8_t kEnableBothDirections = 0xC0;
    constexpr std::uint8_t kOneStopBit = 0x04;
    HidReport report{};
    report[0] = 0xFF;
    report[1] = static_cast<std::uint8_t>(kEnableBothDirections | parity |
                                          (stopCode == 1 ? kOneStopBit : 0) | (dataCode - 1));
    report[2] = baud->high;
    report[3] = baud->low;
    report[4] = static_cast<std::uint8_t>(interval);
    return report;
}

std::span<const std::uint8_t> UsbBridge::ReportData(std::span<const std::uint8_t> report, int got) {
    // Covers time-outs and read errors, and keeps arrived at 1 or more, so the unsigned arrived -
    // 1 below cannot wrap.
    if (got < 1 || report.empty()) return {};
    const std::size_t arrived = std::min<std::size_t>(static_cast<std::size_t>(got), report.size());
    // With a count byte of 40 and 10 bytes read, this is min(40, 31, 9) = 9.
    const std::size_t count =
        std::min<std::size_t>({std::size_t{report[0]}, kMaxPiece, arrived - 1});
    return report.subspan(1, count);
}

UsbBridge::DevicePath UsbBridge::GetDevicePath(int number) {
    std::lock_guard lock(deviceMutex_);
    // A negative number gives neither found nor noMoreItems, so it does not look like the end of
    // the list.
    if (number < 0) return {};
    // Listing devices must not overlap the receive thread's read (HidDevice):
    // keep the list taken earlier while a device is being read.
    if (number == 0 && !receiver_.joinable()) paths_ = device_.Enumerate();
    // An empty list ends discovery at number 0 already.
    if (number >= kMaxDeviceNumber || static_cast<std::size_t>(number) >= paths_.size())
        return DevicePath{false, true, {}};
    return DevicePath{true, false, paths_[static_cast<std::size_t>(number)]};
}

int UsbBridge::OpenDevicePath(const std::string& path) {
    std::lock_guard lock(deviceMutex_);
    if (handle_ != kNoHandle) return kNoHandle;
    if (!device_.Open(path)) return kNoHandle;
    lost_ = false;
    {
        std::lock_guard buffer(bufferMutex_);
        received_.clear();
    }
    // Counts up so that a handle kept from an earlier opening no longer matches. After 0x7FFFFFFF
    // it restarts at 1, which avoids signed overflow and keeps handles positive.
    lastHandle_ = lastHandle_ < 0x7FFFFFFF ? lastHandle_ + 1 : 1;
    handle_ = lastHandle_;
    return handle_;
}

// The first test matters while nothing is open: handle_ is then kNoHandle itself, and comparing
// alone would accept it.
bool UsbBridge::Valid(int handle) const {
    return handle != kNoHandle && handle == handle_;
}

std::optional<HidIdentity> UsbBridge::GetAttributes(int handle) {
    std::lock_guard lock(deviceMutex_);
    if (!Valid(handle)) return std::nullopt;
    return device_.Identity();
}

bool UsbBridge::SetRate(int handle, int baudCode, int parityCode, int stopCode, int dataCode,
                        int interval) {
    std::lock_guard lock(deviceMutex_);
    if (!Valid(handle)) return false;
    // Built before the thread is stopped, so refused codes leave reception undisturbed.
    auto config = UartConfiguration(baudCode, parityCode, stopCode, dataCode, interval);
    if (!config) return false;
    // The configuration may reopen the device underneath; no read may be in
    // progress meanwhile, so a running receive thread pauses around it.
    const bool wasReceiving = receiver_.joinable();
    StopThreadLocked();
    const bool sent = device_.SendUartConfiguration(*config);
    // Reception resumes even when the configuration was not sent. A failed restart gives false
    // although the bridge may have taken the new rate.
    if (wasReceiving && !StartReceiverLocked()) return false;
    return sent;
}

bool UsbBridge::GetBufferLen(int handle, std::size_t& inputLength, std::size_t& outputLength) {
    std::lock_guard lock(deviceMutex_);
    if (!Valid(handle)) return false;
    inputLength = kReceiveCapacity;
    outputLength = kMaxPiece;
    return true;
}

bool UsbBridge::SetTimeOut(int handle, std::chrono::milliseconds read,
                           std::chrono::milliseconds write) {
    std::lock_guard lock(deviceMutex_);
    if (!Valid(handle)) return false;
    readTimeout_ = read;
    writeTimeout_ = write;
    return true;
}

bool UsbBridge::InitThreadData(int handle) {
    std::lock_guard lock(deviceMutex_);
    if (!Valid(handle) || !device_.IsOpen()) return false;  // lost to a failed reconfiguration
    if (receiver_.joinable()) return true;
    return StartReceiverLocked();
}

bool UsbBridge::StartReceiverLocked() {
    // Must be cleared before the thread starts: StopThreadLocked leaves it true, and the new loop
    // would end at once.
    stopReceiver_ = false;
    // The link uses no exceptions; a thread that cannot start is a false result.
    try {
        receiver_ = std::thread([this] { ReceiveLoop(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// Takes bufferMutex_ but must never take deviceMutex_: StopThreadLocked joins this thread while
// its caller holds that one, so both would wait forever.
void UsbBridge::ReceiveLoop() {
    HidReport report{};
    while (!stopReceiver_.load()) {
        int got = device_.ReadReport(report, kReceiveSlice);
        // A failed read ends the loop for good; the flag then makes WriteData refuse and
        // DeviceLost report true.
        if (got < 0) {
            lost_ = true;
            return;
        }
        auto data = ReportData(report, got);
        if (data.empty()) continue;
        std::lock_guard lock(bufferMutex_);
        // The buffer never exceeds its capacity, so this cannot wrap. With 16380 bytes waiting and
        // 10 arriving, the first 4 are kept and 6 counted as dropped.
        const std::size_t room = kReceiveCapacity - received_.size();
        const std::size_t keep = std::min(room, data.size());
        received_.insert(received_.end(), data.begin(), data.begin() + static_cast<long>(keep));
        dropped_ += data.size() - keep;
    }
}

bool UsbBridge::WriteData(int handle, std::span<const std::uint8_t> piece) {
    std::lock_guard lock(deviceMutex_);
    if (!Valid(handle) || piece.size() > kMaxPiece || lost_.load()) return false;
    HidReport report{};
    // The report starts zeroed, so bytes after the piece are padding. The size check above keeps
    // the copy inside the 32 bytes; an empty piece goes out with count 0.
    report[0] = static_cast<std::uint8_t>(piece.size());
    std::copy(piece.begin(), piece.end(), report.begin() + 1);
    return device_.WriteReport(report);
}

// The two mutexes are taken one after the other, not nested. The length is a snapshot: the receive
// thread may add bytes right after it is read.
std::size_t UsbBridge::GetThreadDataLen(int handle) {
    {
        std::lock_guard lock(deviceMutex_);
        if (!Valid(handle)) return 0;
    }
    std::lock_guard lock(bufferMutex_);
    return received_.size();
}

bool UsbBridge::ReadThreadData(int handle, std::span<std::uint8_t> buffer, std::size_t& length) {
    {
        std::lock_guard lock(deviceMutex_);
        if (!Valid(handle)) {
            length = 0;
            return false;
        }
    }
    std::lock_guard lock(bufferMutex_);
    // Asking for 100 bytes with a 64-byte buffer and 40 waiting delivers 40. Nothing waiting is
    // still a success, with length 0.
    const std::size_t n = std::min({length, buffer.size(), received_.size()});
    std::copy_n(received_.begin(), n, buffer.begin());
    received_.erase(received_.begin(), received_.begin() + static_cast<long>(n));
    length = n;
    return true;
}

// A loop that ended by itself after a failed read is still joinable and is joined here too.
// Otherwise the loop sees the flag between reads, each asked to wait at most 20 ms.
void UsbBridge::StopThreadLocked() {
    if (!receiver_.joinable()) return;
    stopReceiver_ = true;
    receiver_.join();
}

// Bytes already buffered stay readable, since only closing or a new opening clears them.
bool UsbBridge::StopThread(int handle) {
    std::lock_guard lock(deviceMutex_);
    if (!Valid(handle)) return false;
    StopThreadLocked();
    return true;
}

bool UsbBridge::CloseDevice(int handle) {
    std::lock_guard lock(deviceMutex_);
    if (!Valid(handle)) return false;
    // Joined first, so nothing can be appended once the buffer is cleared below.
    StopThreadLocked();
    device_.Close();
    handle_ = kNoHandle;
    // Taken inside deviceMutex_, the same order as in OpenDevicePath; the reverse order elsewhere
    // could deadlock.
    std::lock_guard buffer(bufferMutex_);
    received_.clear();
    return true;
}

// Only the receive loop sets lost_, so a loss goes unnoticed here while no thread is reading. The
// next successful opening clears it.
bool UsbBridge::DeviceLost(int handle) const {
    std::lock_guard lock(deviceMutex_);
    return Valid(handle) && lost_.load();
}

}  // namespace orv
