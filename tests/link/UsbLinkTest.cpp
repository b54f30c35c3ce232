// SPDX-License-Identifier: GPL-3.0-or-later
// The USB link end to end: the real worker thread through the bridge layer and
// the fake HID device to the virtual processor.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>

#include "image/ImageLayout.h"
#include "link/usb/UsbPort.h"
#include "tests/link/UsbLinkHarness.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
namespace lay = layout;

constexpr std::size_t kMicALimiter = lay::mode::kMicA + lay::mic::kLimiter;

std::vector<std::uint8_t> Bytes(const ByteArea& area) {
    std::vector<std::uint8_t> v(area.size());
    area.Read(0, v);
    return v;
}

// Gives the processor values of its own, so a read-back has something to change.
void MakeProcessorDiffer(UsbLinkHarness& h) {
    h.device.WithPeer([&] {
        h.processor.CurrentMode()[kMicALimiter] = 0x5A;
        h.processor.SystemBlock()[lay::sys::kMusicMaster] = 0x21;
        h.processor.StoredMode(3)[0] = 'S';
    });
}

void ExpectImageIsTheProcessors(UsbLinkHarness& h) {
    std::vector<std::uint8_t> mode, system, stored3;
    h.device.WithPeer([&] {
        auto m = h.processor.CurrentMode();
        auto s = h.processor.SystemBlock();
        auto k = h.processor.StoredMode(3);
        mode.assign(m.begin(), m.end());
        system.assign(s.begin(), s.end());
        stored3.assign(k.begin(), k.begin() + lay::mode::kNameSize);
    });
    EXPECT_EQ(Bytes(h.image.CurrentMode()), mode);
    EXPECT_EQ(Bytes(h.image.SentMode()), mode);
    EXPECT_EQ(Bytes(h.image.SystemBlock()), system);
    auto name = Bytes(h.image.StoredMode(3));
    name.resize(lay::mode::kNameSize);
    EXPECT_EQ(name, stored3);
}

TEST(UsbLink, ConnectHandshakeAndReadBackInEveryInputShape) {
    struct Case {
        const char* what;
        FakeHidDevice::InputShape shape;
        FaultPlan faults;
        bool patientTimeout = false;
        std::chrono::milliseconds replyTimeout{0};  // 0: the fast pacing's
    };
    const Case cases[] = {
        {"full reports", {}, {}},
        {"empty reports and short reads",
         {.bytesPerReport = 13, .emptyReportsBefore = 2, .shortReads = true},
         {}},
        {"over-long counts", {.overlongCounts = true}, {}},
        {"one byte per report", {.bytesPerReport = 1}, {}},
        // The system block in 18 chunks 100 ms apart: 1.7 s or more in all, longer than
        // the 1.5 s reply time-out, so the count of empty polls must start again
        // at every chunk. The processor queues each chunk a gap after the one
        // before, so the whole answer never takes less; a gap far below the
        // time-out leaves room for a busy machine starving the processor's
        // thread between two chunks.
        {"an answer spread over many polls",
         {},
         {.fault = Fault::SplitReply, .code = CmdReadSystem, .chunkSize = 4, .chunkGap = 100ms},
         false,
         1500ms},
        {"noise before every answer", {}, {.fault = Fault::NoiseFirst}},
        // Fifteen polls late; the time-out is set far beyond the delay so a
        // busy machine that starves the processor's thread cannot turn the
        // late answer into a missing one.
        {"a late answer, within the time-out",
         {},
         {.fault = Fault::DelayedReply, .code = CmdHandshake, .delay = 150ms},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pacing pacing = UsbLinkHarness::FastPacing();
        if (c.patientTimeout) pacing.usbReplyTimeout = Pacing{}.usbReplyTimeout * 10;
        if (c.replyTimeout.count() > 0) pacing.usbReplyTimeout = c.replyTimeout;
        UsbLinkHarness h(pacing);
        MakeProcessorDiffer(h);
        h.device.SetInputShape(c.shape);
        h.SetFaults(c.faults);
        ASSERT_TRUE(h.GoOnline());

        auto frames = h.Frames();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames[0].code, CmdHandshake);
        // Until the test's thread, as the main window, has queued the read-back
        // the handshake's answer asks for, the idle link polls the levels: on a
        // busy machine a poll or more may go out before the first name, and
        // nothing else may.
        const auto firstName =
            std::find_if(frames.begin() + 1, frames.end(),
                         [](const ReceivedFrame& f) { return f.code == CmdReadName; });
        for (auto f = frames.begin() + 1; f != firstName; ++f)
            EXPECT_TRUE(f->code == CmdPollA || f->code == CmdPollB) << int{f->code};
        frames.erase(frames.begin() + 1, firstName);
        ASSERT_GE(frames.size(), UsbLinkHarness::kConnectFrames);
        for (int k = 0; k <= 21; ++k) {
            EXPECT_EQ(frames[1 + k].code, CmdReadName);
            EXPECT_EQ(frames[1 + k].index, k);
        }
        EXPECT_EQ(frames[23].code, CmdReadSystem);
        EXPECT_EQ(frames[24].code, CmdReadMode);
        EXPECT_EQ(frames[24].index, 0);
        EXPECT_EQ(h.notices.Count(Notice::ProcessorAnswered), 1);
        EXPECT_EQ(h.notices.Count(Notice::SystemReceived), 1);
        EXPECT_EQ(h.notices.Count(Notice::LinkFailed), 0);
        EXPECT_EQ(h.notices.Armed(), std::vector<int>{24});
        std::vector<int> steps(24);
        std::iota(steps.begin(), steps.end(), 1);
        EXPECT_EQ(h.notices.Steps(), steps);
        ExpectImageIsTheProcessors(h);
        EXPECT_TRUE(h.device.UartReady());
        EXPECT_EQ(h.device.Configurations().size(), 1u);
    }
}

TEST(UsbLink, PollsAlternateWhileIdle) {
    UsbLinkHarness h;
    ASSERT_TRUE(h.GoOnline());
    const std::size_t from = h.Frames().size();
    ASSERT_TRUE(h.WaitForFrames(from + 6));
    auto frames = h.Frames();
    const std::uint8_t scene = h.image.CurrentMode().Get(lay::mode::kOutputScene);
    for (std::size_t i = from; i < frames.size(); ++i) {
        EXPECT_TRUE(frames[i].code == CmdPollA || frames[i].code == CmdPollB);
        if (i > from) {
            EXPECT_NE(frames[i].code, frames[i - 1].code);
        }
        EXPECT_EQ(frames[i].index, scene);
    }
}

TEST(UsbLink, AnEditArrivesAsExactlyOneFrame) {
    UsbLinkHarness h;
    ASSERT_TRUE(h.GoOnline());
    const std::size_t from = h.Frames().size();
    h.image.CurrentMode().Set(kMicALimiter, 0x33);
    ASSERT_TRUE(h.PumpUntil([&] { return h.Codes(from).size() >= 6; }, 5s));
    auto codes = h.Codes(from);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CmdLimiter), 1);
    std::uint8_t applied = 0;
    h.device.WithPeer([&] { applied = h.processor.CurrentMode()[kMicALimiter]; });
    EXPECT_EQ(applied, 0x33);
}

TEST(UsbLink, QueuedPacketsGoBeforeAPendingEdit) {
    UsbLinkHarness h;
    ASSERT_TRUE(h.GoOnline());
    std::size_t from = 0;
    {
        std::lock_guard lock(h.link.linkLock);  // the worker is between steps
        from = h.Frames().size();
        h.image.CurrentMode().Set(kMicALimiter, 0x44);
        for (int i = 0; i < 3; ++i) BuildBulk(h.link, CmdReadSystem, 0);
    }
    ASSERT_TRUE(h.PumpUntil(
        [&] {
            auto c = h.Codes(from);
            return std::find(c.begin(), c.end(), CmdLimiter) != c.end();
        },
        5s));
    auto codes = h.Codes(from);
    // A poll may have been on its way when the packets were queued.
    if (!codes.empty() && (codes[0] == CmdPollA || codes[0] == CmdPollB))
        codes.erase(codes.begin());
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(codes.begin(), codes.begin() + 4),
              (std::vector<std::uint8_t>{CmdReadSystem, CmdReadSystem, CmdReadSystem, CmdLimiter}));
}

// A read of every stored mode ends each longWait when its answer is in: with
// a longWait of ten minutes the transfer finishes all the same.
TEST(UsbLink, AReadAnsweredWholeEndsItsLongWait) {
    Pacing pacing = UsbLinkHarness::FastPacing();
    pacing.longWait = std::chrono::minutes(10);
    UsbLinkHarness h(pacing);
    ASSERT_TRUE(h.GoOnline());
    SendCommand(h.link, CmdReadMode, 1, h.host);
    ASSERT_TRUE(
        h.PumpUntil([&] { return h.notices.Count(Notice::AllModesReceived) > 0; }, 30s));
    auto codes = h.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CmdReadMode), 22);
    EXPECT_EQ(h.failures, 0);
}

TEST(UsbLink, FramesAreCutIntoFullPieces) {
    UsbLinkHarness h;
    ASSERT_TRUE(h.GoOnline());
    // The handshake: 7 bytes, one piece of 31 with 24 zero bytes.
    auto reports = h.device.WrittenReports();
    ASSERT_FALSE(reports.empty());
    const std::vector<std::uint8_t> handshake{31, 0xFF, 0x55, 0x03, 0x00, 0x7F, 0x00, 0x82};
    EXPECT_TRUE(std::equal(handshake.begin(), handshake.end(), reports[0].begin()));
    EXPECT_TRUE(
        std::all_of(reports[0].begin() + 8, reports[0].end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(reports.size(), h.Frames().size());  // every short frame is one piece

    // The current mode: 2719 bytes, 88 pieces, the last with 22 bytes and 9 zeros.
    h.image.CurrentMode().Set(kMicALimiter, 0x66);
    {
        std::lock_guard lock(h.link.linkLock);
        ASSERT_TRUE(SendCommand(h.link, CmdWriteMode, 0, h.host));
    }
    ASSERT_TRUE(h.PumpUntil(
        [&] {
            auto c = h.Codes(UsbLinkHarness::kConnectFrames);
            return std::find(c.begin(), c.end(), CmdWriteMode) != c.end() &&
                   !h.link.state.bulkBusy.load();
        },
        5s));
    reports = h.device.WrittenReports();
    auto first = std::find_if(reports.begin(), reports.end(), [](const HidReport& r) {
        return r[1] == 0xFF && r[2] == 0x55 && r[3] == 0x9B && r[4] == 0x0A && r[5] == CmdWriteMode;
    });
    ASSERT_NE(first, reports.end());
    ASSERT_GE(reports.end() - first, 88);
    std::vector<std::uint8_t> wire;
    for (auto r = first; r != first + 88; ++r) {
        EXPECT_EQ((*r)[0], 31);
        wire.insert(wire.end(), r->begin() + 1, r->end());
    }
    ASSERT_EQ(wire.size(), 88u * 31u);
    EXPECT_TRUE(std::all_of(wire.begin() + 2719, wire.end(), [](auto b) { return b == 0; }));
    if (first + 88 != reports.end()) {
        EXPECT_EQ((*(first + 88))[1], 0xFF);  // the next piece starts the next frame
    }
    auto log = h.Frames();
    auto mode = std::find_if(log.begin(), log.end(),
                             [](const ReceivedFrame& f) { return f.code == CmdWriteMode; });
    ASSERT_NE(mode, log.end());
    EXPECT_TRUE(mode->checksumOk);
    EXPECT_EQ(mode->bytes, std::vector<std::uint8_t>(wire.begin(), wire.begin() + 2719));
    std::uint8_t applied = 0;
    h.device.WithPeer([&] { applied = h.processor.CurrentMode()[kMicALimiter]; });
    EXPECT_EQ(applied, 0x66);
}

TEST(UsbLink, AFailedExchangeEndsTheLink) {
    struct Case {
        const char* what;
        Fault fault;
        bool online;
    };
    const Case cases[] = {
        {"refused handshake", Fault::Refusal, false},
        {"handshake answer with a wrong checksum", Fault::WrongChecksum, false},
        {"no handshake answer", Fault::NoReply, false},
        {"refused poll", Fault::Refusal, true},
        {"poll answer with a wrong checksum", Fault::WrongChecksum, true},
        {"no poll answer", Fault::NoReply, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UsbLinkHarness h;
        if (c.online) {
            ASSERT_TRUE(h.GoOnline());
            h.SetFaults({.fault = c.fault});
        } else {
            h.SetFaults({.fault = c.fault, .code = CmdHandshake});
            ASSERT_TRUE(h.Connect());
        }
        const std::size_t before = h.Frames().size();
        ASSERT_TRUE(h.WaitForFailure());
        EXPECT_EQ(h.failure.link, LinkKind::Usb);
        EXPECT_EQ(h.failure.probe, !c.online);
        EXPECT_FALSE(h.port.IsOpen());
        EXPECT_FALSE(h.port.Running());
        EXPECT_EQ(h.notices.Count(Notice::LinkFailed), 1);
        EXPECT_EQ(h.notices.Count(Notice::ProcessorAnswered), c.online ? 1 : 0);
        // A failed read is not repeated: the frame went out once.
        EXPECT_LE(h.Frames().size(), before + 1);
        if (!c.online) {
            EXPECT_EQ(h.Codes(), std::vector<std::uint8_t>{CmdHandshake});
        }
    }
}

TEST(UsbLink, AWriteIsTriedSixTimes) {
    struct Case {
        int failingWrites;
        bool linkFails;
    };
    for (const Case c : {Case{5, false}, Case{6, true}}) {
        SCOPED_TRACE(c.failingWrites);
        UsbLinkHarness h;
        h.device.FailNextWrites(c.failingWrites);
        ASSERT_TRUE(h.Connect());
        if (c.linkFails) {
            ASSERT_TRUE(h.WaitForFailure());
            EXPECT_TRUE(h.failure.probe);
            EXPECT_TRUE(h.device.WrittenReports().empty());
            EXPECT_TRUE(h.Frames().empty());
        } else {
            ASSERT_TRUE(h.PumpUntil([&] { return h.notices.Count(Notice::RefreshAll) > 0; }, 10s));
            EXPECT_EQ(h.Codes()[0], CmdHandshake);
            EXPECT_EQ(h.Codes()[1], CmdReadName);  // the handshake went out once, whole
            EXPECT_EQ(h.failures, 0);
        }
    }
}

TEST(UsbLink, StartWorkerTwiceLeavesTheFirstRunning) {
    UsbLinkHarness h;
    ASSERT_TRUE(h.Connect());
    EXPECT_FALSE(h.port.StartWorker());
    EXPECT_TRUE(h.PumpUntil([&] { return h.notices.Count(Notice::RefreshAll) > 0; }, 10s));
    EXPECT_TRUE(h.port.Running());
}

TEST(UsbLink, StopOrCloseDuringTheSettleAfterAModeWrite) {
    for (bool viaClose : {false, true}) {
        SCOPED_TRACE(viaClose ? "Close" : "StopWorker");
        Pacing pacing = UsbLinkHarness::FastPacing();
        pacing.settleAfterWrite = Pacing{}.settleAfterWrite;  // the real 3000 ms
        UsbLinkHarness h(pacing);
        ASSERT_TRUE(h.GoOnline());
        {
            std::lock_guard lock(h.link.linkLock);
            ASSERT_TRUE(SendCommand(h.link, CmdWriteMode, 0, h.host));
        }
        ASSERT_TRUE(h.PumpUntil(
            [&] {
                auto c = h.Codes();
                return std::find(c.begin(), c.end(), CmdWriteMode) != c.end();
            },
            5s));
        // The worker lets linkLock go for the settle after the write: once
        // the lock is free, the stop comes inside the settle.
        ASSERT_TRUE(h.PumpUntil(
            [&] {
                std::unique_lock lock(h.link.linkLock, std::try_to_lock);
                return lock.owns_lock();
            },
            5s));
        const auto start = std::chrono::steady_clock::now();
        if (viaClose) {
            h.port.Close();
        } else {
            h.port.StopWorker();
        }
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, 2900ms);  // the settle is cut short, never waited out
        EXPECT_FALSE(h.port.Running());
        EXPECT_EQ(h.port.IsOpen(), !viaClose);
        h.port.Close();
        h.port.Close();  // closing a closed port changes nothing
        EXPECT_FALSE(h.port.IsOpen());
        EXPECT_EQ(h.notices.Count(Notice::LinkFailed), 0);
    }
}

TEST(UsbLink, AnUnplugWhileOnlineEndsTheLink) {
    UsbLinkHarness h;
    ASSERT_TRUE(h.GoOnline());
    h.device.Unplug();
    ASSERT_TRUE(h.WaitForFailure());
    EXPECT_EQ(h.failure.link, LinkKind::Usb);
    EXPECT_FALSE(h.failure.probe);
}

TEST(UsbLink, ReadAndWriteStepsOnAClosedPort) {
    UsbLinkHarness h;
    EXPECT_FALSE(h.port.WriteStep());
    EXPECT_FALSE(h.port.ReadStep());
    EXPECT_EQ(h.notices.Shown(), std::vector<LinkMessage>{MessageFor(LinkError::UsbNotConnected)});
    EXPECT_FALSE(h.port.StartWorker());
}

TEST(UsbLink, RealPacingEndToEnd) {
    UsbLinkHarness h{Pacing{}};
    ASSERT_TRUE(h.GoOnline(30s));
    const std::size_t from = h.Frames().size();
    h.image.CurrentMode().Set(kMicALimiter, 0x21);
    ASSERT_TRUE(h.PumpUntil(
        [&] {
            auto c = h.Codes(from);
            return std::find(c.begin(), c.end(), CmdLimiter) != c.end();
        },
        5s));
    EXPECT_EQ(h.notices.Count(Notice::LinkFailed), 0);
}

TEST(UsbPort, OpenRefusesWhatIsNotAWorkingBridge) {
    using Entry = FakeHidDevice::Entry;
    struct Case {
        const char* what;
        Entry entry;
        LinkError error;
    };
    const Case cases[] = {
        {"path cannot be opened", {.opens = false}, LinkError::UsbOpenFailed},
        {"identity cannot be read", {.identityReadable = false}, LinkError::UsbIdentityFailed},
        {"another product id", {.identity = {0x1A86, 0xE011, 0x0100}}, LinkError::UsbWrongIdentity},
        {"another vendor id", {.identity = {0x1A87, 0xE010, 0x0100}}, LinkError::UsbWrongIdentity},
        {"gone after its configuration",
         {.survivesConfiguration = false},
         LinkError::UsbThreadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UsbLinkHarness h(UsbLinkHarness::FastPacing(), {c.entry});
        EXPECT_FALSE(h.port.Open(FakeHidDevice::kDefaultPath));
        EXPECT_EQ(h.notices.Shown(), std::vector<LinkMessage>{MessageFor(c.error)});
        EXPECT_FALSE(h.port.IsOpen());
        EXPECT_FALSE(h.device.IsOpen());
        EXPECT_FALSE(h.port.StartWorker());
    }
    UsbLinkHarness h;
    EXPECT_FALSE(h.port.Open("/dev/hidraw7"));
    EXPECT_EQ(h.notices.Shown(), std::vector<LinkMessage>{MessageFor(LinkError::UsbOpenFailed)});
    EXPECT_TRUE(h.port.Open(FakeHidDevice::kDefaultPath));
    EXPECT_EQ(h.port.Identity().productId, 0xE010);
    EXPECT_EQ(h.notices.Messages().size(), 1u);
}

TEST(UsbPort, CandidatesAreTheBridgesInDeviceOrder) {
    using Entry = FakeHidDevice::Entry;
    UsbLinkHarness h(
        UsbLinkHarness::FastPacing(),
        {Entry{.path = "/dev/hidraw0"},
         Entry{.path = "/dev/hidraw1", .identity = {0x1A86, 0xE011, 0}},
         Entry{.path = "/dev/hidraw2", .opens = false},
         Entry{.path = "/dev/hidraw3", .identityReadable = false}, Entry{.path = "/dev/hidraw5"}});
    EXPECT_EQ(h.port.FindUsbCandidates(),
              (std::vector<std::string>{"/dev/hidraw0", "/dev/hidraw5"}));
    EXPECT_FALSE(h.device.IsOpen());  // every handle closed again
    EXPECT_TRUE(h.notices.Messages().empty());
    // An open port is left alone by a discovery pass.
    ASSERT_TRUE(h.port.Open("/dev/hidraw5"));
    h.port.FindUsbCandidates();
    EXPECT_TRUE(h.port.IsOpen());
    EXPECT_TRUE(h.device.IsOpen());
}

}  // namespace
}  // namespace orv
