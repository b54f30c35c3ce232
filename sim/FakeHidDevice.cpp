// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/FakeHidDevice.h"

#include <algorithm>

#include "sim/VirtualProcessor.h"

namespace orv {
namespace {

// Written after a short read into the rest of the caller's buffer: header-like
// bytes, so a reader that takes more than it read corrupts the frames it builds.
constexpr std::array<std::uint8_t, 4> kJunk{0xFF, 0x55, 0x03, 0xCC};

}  // namespace

FakeHidDevice::FakeHidDevice() : FakeHidDevice(std::vector<Entry>{Entry{}}) {}

FakeHidDevice::FakeHidDevice(std::vector<Entry> entries) : entries_(std::move(entries)) {}

HidReport FakeHidDevice::ProcessorUartConfiguration() {
    HidReport r{};
    r[0] = 0xFF;
    r[1] = 0xC7;  // enabled both ways, no parity, one stop bit, 8 data bits
    r[2] = 0x83;  // 115200
    r[3] = 0xCC;
    r[4] = 0x30;  // packing interval of about 9 ms
    return r;
}

void FakeHidDevice::SetPeer(Peer peer) {
    std::lock_guard lock(peerMutex_);
    peer_ = std::move(peer);
}

void FakeHidDevice::SetPeerClock(PeerClock clock) {
    std::lock_guard lock(peerMutex_);
    peerClock_ = std::move(clock);
    lastPump_ = std::chrono::steady_clock::now();
}

void FakeHidDevice::ConnectProcessor(VirtualProcessor& processor) {
    SetPeer([&processor](std::span<const std::uint8_t> in) {
        processor.Receive(in);
        return processor.TakeDue();
    });
    SetPeerClock([&processor](std::chrono::milliseconds elapsed) {
        processor.Advance(elapsed);
        return processor.TakeDue();
    });
}

void FakeHidDevice::WithPeer(const std::function<void()>& look) {
    std::lock_guard lock(peerMutex_);
    look();
}

void FakeHidDevice::PumpPeerClock() {
    std::vector<std::uint8_t> due;
    {
        std::lock_guard lock(peerMutex_);
        if (!peerClock_) return;
        const auto now = std::chrono::steady_clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastPump_);
        if (elapsed.count() == 0) return;
        lastPump_ += elapsed;
        due = peerClock_(elapsed);
    }
    if (!due.empty()) QueueFromProcessor(due);
}

void FakeHidDevice::SetInputShape(InputShape shape) {
    std::lock_guard lock(mutex_);
    shape.bytesPerReport = std::clamp(shape.bytesPerReport, 1, 31);
    shape.emptyReportsBefore = std::max(shape.emptyReportsBefore, 0);
    shape_ = shape;
}

void FakeHidDevice::QueueRawReport(std::vector<std::uint8_t> raw) {
    {
        std::lock_guard lock(mutex_);
        if (raw.size() > kHidReportSize) raw.resize(kHidReportSize);
        input_.push_back(std::move(raw));
    }
    inputArrived_.notify_all();
}

void FakeHidDevice::QueueFromProcessor(std::span<const std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        QueueAnswerLocked(bytes);
    }
    inputArrived_.notify_all();
}

void FakeHidDevice::QueueAnswerLocked(std::span<const std::uint8_t> bytes) {
    const std::size_t step = static_cast<std::size_t>(shape_.bytesPerReport);
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        const std::size_t n = std::min(step, bytes.size() - at);
        for (int i = 0; i < shape_.emptyReportsBefore; ++i)
            input_.push_back(std::vector<std::uint8_t>(kHidReportSize, 0));
        std::vector<std::uint8_t> report(kHidReportSize, 0);
        report[0] = shape_.overlongCounts ? 0xFF : static_cast<std::uint8_t>(n);
        std::copy_n(bytes.begin() + static_cast<long>(at), n, report.begin() + 1);
        if (shape_.shortReads || shape_.overlongCounts) report.resize(n + 1);
        input_.push_back(std::move(report));
    }
}

void FakeHidDevice::FailNextWrites(int count) {
    std::lock_guard lock(mutex_);
    failWrites_ = count;
}

void FakeHidDevice::Unplug() {
    {
        std::lock_guard lock(mutex_);
        if (open_ != nullptr)
            unplugged_.push_back(open_->path);
        else
            for (const auto& e : entries_) unplugged_.push_back(e.path);
    }
    inputArrived_.notify_all();
}

std::vector<HidReport> FakeHidDevice::WrittenReports() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::vector<std::uint8_t> FakeHidDevice::BytesToProcessor() const {
    std::lock_guard lock(mutex_);
    return toProcessor_;
}

std::vector<HidReport> FakeHidDevice::Configurations() const {
    std::lock_guard lock(mutex_);
    return configurations_;
}

bool FakeHidDevice::UartReady() const {
    std::lock_guard lock(mutex_);
    return uartReady_;
}

int FakeHidDevice::LayoutErrors() const {
    std::lock_guard lock(mutex_);
    return layoutErrors_;
}

std::size_t FakeHidDevice::GarbledBytes() const {
    std::lock_guard lock(mutex_);
    return garbled_;
}

int FakeHidDevice::ContractViolations() const {
    std::lock_guard lock(mutex_);
    return contractViolations_;
}

int FakeHidDevice::OpenCount() const {
    std::lock_guard lock(mutex_);
    return openCount_;
}

std::size_t FakeHidDevice::PendingInputReports() const {
    std::lock_guard lock(mutex_);
    return input_.size();
}

void FakeHidDevice::ClearRecord() {
    std::lock_guard lock(mutex_);
    written_.clear();
    toProcessor_.clear();
}

void FakeHidDevice::CheckNoReaderLocked() {
    if (readersInside_ > 0) ++contractViolations_;
}

const FakeHidDevice::Entry* FakeHidDevice::Find(const std::string& path) const {
    if (std::find(unplugged_.begin(), unplugged_.end(), path) != unplugged_.end()) return nullptr;
    for (const auto& e : entries_)
        if (e.path == path) return &e;
    return nullptr;
}

std::vector<std::string> FakeHidDevice::Enumerate() {
    std::lock_guard lock(mutex_);
    CheckNoReaderLocked();
    std::vector<std::string> paths;
    for (const auto& e : entries_)
        if (Find(e.path) != nullptr) paths.push_back(e.path);
    return paths;
}

bool FakeHidDevice::Open(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        CheckNoReaderLocked();
        open_ = nullptr;
        const Entry* e = Find(path);
        if (e == nullptr || !e->opens) return false;
        open_ = e;
        ++openCount_;
        uartReady_ = false;  // the bridge starts at its default 9600 baud
        input_.clear();
    }
    inputArrived_.notify_all();
    return true;
}

bool FakeHidDevice::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_ != nullptr;
}

std::optional<HidIdentity> FakeHidDevice::Identity() {
    std::lock_guard lock(mutex_);
    if (open_ == nullptr || Find(open_->path) == nullptr || !open_->identityReadable)
        return std::nullopt;
    return open_->identity;
}

int FakeHidDevice::ReadReport(std::span<std::uint8_t, kHidReportSize> report,
                              std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    // A peer with a clock is asked for due bytes every millisecond or so.
    constexpr std::chrono::milliseconds kPumpSlice{1};
    bool pumping = false;
    {
        std::lock_guard lock(peerMutex_);
        pumping = static_cast<bool>(peerClock_);
    }
    const auto deadline = Clock::now() + timeout;
    auto gone = [this] { return open_ == nullptr || Find(open_->path) == nullptr; };
    {
        std::lock_guard lock(mutex_);
        ++readersInside_;
    }
    int result = 0;
    for (;;) {
        if (pumping) PumpPeerClock();
        std::unique_lock lock(mutex_);
        const auto slice = pumping ? std::min(deadline, Clock::now() + kPumpSlice) : deadline;
        inputArrived_.wait_until(lock, slice, [&] { return gone() || !input_.empty(); });
        if (gone()) {
            result = -1;
        } else if (!input_.empty()) {
            std::vector<std::uint8_t> raw = std::move(input_.front());
            input_.pop_front();
            std::copy(raw.begin(), raw.end(), report.begin());
            for (std::size_t i = raw.size(); i < report.size(); ++i)
                report[i] = kJunk[i % kJunk.size()];
            result = static_cast<int>(raw.size());
        } else if (Clock::now() < deadline) {
            continue;
        }
        --readersInside_;
        return result;
    }
}

bool FakeHidDevice::WriteReport(std::span<const std::uint8_t, kHidReportSize> report) {
    std::vector<std::uint8_t> data;
    {
        std::lock_guard lock(mutex_);
        if (open_ == nullptr || Find(open_->path) == nullptr) return false;
        if (failWrites_ > 0) {
            --failWrites_;
            return false;
        }
        HidReport copy{};
        std::copy(report.begin(), report.end(), copy.begin());
        written_.push_back(copy);
        const std::size_t n = std::min<std::size_t>(report[0], kHidReportSize - 1);
        const bool padded = std::all_of(report.begin() + 1 + static_cast<long>(n), report.end(),
                                        [](std::uint8_t b) { return b == 0; });
        if (report[0] > kHidReportSize - 1 || !padded) ++layoutErrors_;
        data.assign(report.begin() + 1, report.begin() + 1 + static_cast<long>(n));
        if (!uartReady_) {
            garbled_ += data.size();
            return true;  // the bridge took it; the processor just cannot read it
        }
        toProcessor_.insert(toProcessor_.end(), data.begin(), data.end());
    }
    // The processor's clock is brought up to now first, so the bytes are
    // stamped, and their delays start, when they arrived.
    PumpPeerClock();
    std::vector<std::uint8_t> answer;
    {
        std::lock_guard peerLock(peerMutex_);
        if (peer_) answer = peer_(data);
    }
    if (!answer.empty()) QueueFromProcessor(answer);
    return true;
}

bool FakeHidDevice::SendUartConfiguration(std::span<const std::uint8_t, kHidReportSize> config) {
    std::lock_guard lock(mutex_);
    CheckNoReaderLocked();
    if (open_ == nullptr || Find(open_->path) == nullptr) return false;
    HidReport copy{};
    std::copy(config.begin(), config.end(), copy.begin());
    configurations_.push_back(copy);
    if (!open_->survivesConfiguration) {
        open_ = nullptr;
        return false;
    }
    uartReady_ = copy == ProcessorUartConfiguration();
    return true;
}

void FakeHidDevice::Close() {
    {
        std::lock_guard lock(mutex_);
        CheckNoReaderLocked();
        open_ = nullptr;
        input_.clear();
    }
    inputArrived_.notify_all();
}

}  // namespace orv
