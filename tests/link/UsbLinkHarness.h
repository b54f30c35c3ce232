// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The USB link end to end: the real UsbPort and its worker thread, the bridge
// layer, the fake HID device and the virtual processor behind it. The test's
// thread plays the main window: it opens the port the way the connect flow
// does and handles the posted notices (the handshake answer starts the
// read-back, a link failure closes the port).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "image/ParameterImage.h"
#include "link/BulkTransfer.h"
#include "link/Command.h"
#include "link/SendCommandOwner.h"
#include "link/frame/CommandCode.h"
#include "link/usb/UsbPort.h"
#include "sim/FakeHidDevice.h"
#include "sim/VirtualProcessor.h"
#include "support/LinkCandidate.h"
#include "support/RecordingNotices.h"

namespace orv {

class UsbLinkHarness {
public:
    using ms = std::chrono::milliseconds;
    // Tests run the link ten times faster than life, except where they say.
    static Pacing FastPacing() { return Pacing{}.Scaled(10); }
    // The handshake, 22 names, the system block and the current mode.
    static constexpr std::size_t kConnectFrames = 25;

    explicit UsbLinkHarness(Pacing pacing = FastPacing(),
                            std::vector<FakeHidDevice::Entry> entries = {FakeHidDevice::Entry{}})
        : device(std::move(entries)) {
        link.pacing = pacing;
        device.ConnectProcessor(processor);
    }
    ~UsbLinkHarness() {
        port.Close();
        EXPECT_EQ(device.LayoutErrors(), 0);
        EXPECT_EQ(device.GarbledBytes(), 0u);
        EXPECT_EQ(device.ContractViolations(), 0);
    }

    // What the main window does with a USB candidate: open it, mark the link
    // open, drop what an earlier link left in the queue, queue the handshake and
    // start the worker.
    bool Connect(const std::string& path = FakeHidDevice::kDefaultPath) {
        return test::StartUsbCandidate(port, link, path);
    }

    // Connects and waits until the read-back has made the current mode the
    // processor's.
    bool GoOnline(ms timeout = ms(10000)) {
        return Connect() &&
               PumpUntil([&] { return notices.Count(Notice::RefreshAll) > 0; }, timeout);
    }

    // Handles posted notices as the main window would until `done` holds;
    // false when `timeout` passed first.
    bool PumpUntil(const std::function<bool()>& done, ms timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            if (auto notice = notices.Take(ms(2))) Handle(*notice);
        }
        return true;
    }
    bool WaitForFrames(std::size_t count, ms timeout = ms(5000)) {
        return PumpUntil([&] { return Frames().size() >= count; }, timeout);
    }
    bool WaitForFailure(ms timeout = ms(5000)) {
        return PumpUntil([&] { return failures > 0; }, timeout);
    }

    // The frames the processor received so far.
    std::vector<ReceivedFrame> Frames() {
        std::vector<ReceivedFrame> log;
        device.WithPeer([&] { log = processor.Log(); });
        return log;
    }
    std::vector<std::uint8_t> Codes(std::size_t from = 0) {
        std::vector<std::uint8_t> codes;
        auto log = Frames();
        for (std::size_t i = from; i < log.size(); ++i) codes.push_back(log[i].code);
        return codes;
    }
    void SetFaults(const FaultPlan& plan) {
        device.WithPeer([&] { processor.SetFaults(plan); });
    }

    ParameterImage image;
    test::RecordingNotices notices;
    Command link{image, notices};
    VirtualProcessor processor;
    FakeHidDevice device;
    SendCommandOwner host;
    int failures = 0;
    PostedNotice failure;
    UsbPort port{link, device};  // last: it goes first, stopping the worker

private:
    void Handle(const PostedNotice& notice) {
        if (notice.notice == Notice::ProcessorAnswered) {
            QueueReadEverything(link, host);
        } else if (notice.notice == Notice::LinkFailed) {
            ++failures;
            failure = notice;
            port.Close();
            link.state.linkKind = LinkKind::None;
            link.state.linkOpen = false;
            link.state.bulkBusy = false;
        }
    }
};

}  // namespace orv
