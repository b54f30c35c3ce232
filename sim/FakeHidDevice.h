// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the bridge's HID device, for tests of the USB link. Behind it
// sits a UART peer (the virtual processor, or a scripted one): data of each
// output report goes to the peer once the UART is configured for the
// processor's line settings, and the peer's answer comes back as input reports.
//
// It checks what it receives: every output report must be [N <= 31][N bytes]
// [zero padding], the configuration must be the bridge's 115200 8N1 report (data
// sent before that is lost, as it would be on the wire at the wrong rate), and
// the threading rule of HidDevice must hold. It can shape the input reports
// (payload per report, empty reports in between, over-long counts, short
// reads), fail writes, queue raw reports and unplug.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "link/usb/HidDevice.h"

namespace orv {

class VirtualProcessor;

class FakeHidDevice : public HidDevice {
public:
    static constexpr const char* kDefaultPath = "/dev/hidraw0";

    struct Entry {
        std::string path = kDefaultPath;
        HidIdentity identity{kBridgeVendorId, kBridgeProductId, 0x0100};
        bool opens = true;             // Open succeeds
        bool identityReadable = true;  // Identity succeeds
        // False: the device is closed by its UART configuration and does not
        // come back (as a hidraw node that never reappears after the rebinding).
        bool survivesConfiguration = true;
    };

    // How the peer's answer is cut into input reports.
    struct InputShape {
        int bytesPerReport = 31;      // data bytes per report, 1..31
        int emptyReportsBefore = 0;   // reports with N = 0 before every data report
        bool overlongCounts = false;  // N = 0xFF; only the read length tells the data
        bool shortReads = false;      // reads end after the data, without padding
    };

    // The UART peer: bytes that reached the processor in, its answer out.
    using Peer = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>;

    // A peer with a clock of its own (delayed answers): asked for the bytes that
    // became due in the time passed since the last call, while a reader waits.
    using PeerClock = std::function<std::vector<std::uint8_t>(std::chrono::milliseconds elapsed)>;

    FakeHidDevice();  // one bridge at kDefaultPath
    explicit FakeHidDevice(std::vector<Entry> entries);

    void SetPeer(Peer peer);
    void SetPeerClock(PeerClock clock);
    // The virtual processor as the peer, its clock moved on in real time. It is
    // not thread-safe: look at it only through WithPeer while the link runs.
    void ConnectProcessor(VirtualProcessor& processor);
    // Runs `look` while no peer call is in progress.
    void WithPeer(const std::function<void()>& look);
    void SetInputShape(InputShape shape);
    // A report exactly as ReadReport will hand it out: its size is the read length.
    void QueueRawReport(std::vector<std::uint8_t> raw);
    // Input bytes from the processor that nobody asked for (cut by the input shape).
    void QueueFromProcessor(std::span<const std::uint8_t> bytes);
    void FailNextWrites(int count);
    // The open device goes away: reads return -1, writes fail, it is no longer listed.
    void Unplug();

    // What arrived, for the checks of a test.
    std::vector<HidReport> WrittenReports() const;
    std::vector<std::uint8_t> BytesToProcessor() const;  // data that reached the peer
    std::vector<HidReport> Configurations() const;
    bool UartReady() const;            // the last configuration was 115200 8N1, enabled
    int LayoutErrors() const;          // output reports that broke [N][data][zeros]
    std::size_t GarbledBytes() const;  // data written while the UART was not ready
    int ContractViolations() const;    // calls that overlapped a ReadReport against the rule
    int OpenCount() const;
    std::size_t PendingInputReports() const;
    void ClearRecord();  // forget written reports and bytes seen so far

    // HidDevice
    std::vector<std::string> Enumerate() override;
    bool Open(const std::string& path) override;
    bool IsOpen() const override;
    std::optional<HidIdentity> Identity() override;
    int ReadReport(std::span<std::uint8_t, kHidReportSize> report,
                   std::chrono::milliseconds timeout) override;
    bool WriteReport(std::span<const std::uint8_t, kHidReportSize> report) override;
    bool SendUartConfiguration(std::span<const std::uint8_t, kHidReportSize> config) override;
    void Close() override;

    // The one configuration report the processor's line settings allow.
    static HidReport ProcessorUartConfiguration();

private:
    void PumpPeerClock();                                         // no lock held
    void CheckNoReaderLocked();                                   // mutex_ held
    void QueueAnswerLocked(std::span<const std::uint8_t> bytes);  // mutex_ held
    const Entry* Find(const std::string& path) const;             // mutex_ held

    std::vector<Entry> entries_;
    mutable std::mutex mutex_;
    std::condition_variable inputArrived_;
    const Entry* open_ = nullptr;
    std::vector<std::string> unplugged_;
    bool uartReady_ = false;
    InputShape shape_;
    std::deque<std::vector<std::uint8_t>> input_;
    int failWrites_ = 0;
    int readersInside_ = 0;

    std::vector<HidReport> written_;
    std::vector<std::uint8_t> toProcessor_;
    std::vector<HidReport> configurations_;
    int layoutErrors_ = 0;
    std::size_t garbled_ = 0;
    int contractViolations_ = 0;
    int openCount_ = 0;

    std::mutex peerMutex_;  // one peer call at a time, outside mutex_
    Peer peer_;
    PeerClock peerClock_;
    std::chrono::steady_clock::time_point lastPump_;
};

}  // namespace orv
