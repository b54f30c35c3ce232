// SPDX-License-Identifier: GPL-3.0-or-later
// The serial transport against the virtual processor on a real
// pseudo-terminal: the real worker, the real line, the real protocol.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>

#include "image/ImageLayout.h"
#include "link/BulkTransfer.h"
#include "link/frame/CommandCode.h"
#include "link/serial/SerialPort.h"
#include "support/LinkCandidate.h"
#include "support/ProcessorLine.h"
#include "support/RecordingNotices.h"

namespace orv {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
using test::CountCode;
using test::ProcessorLine;
using test::RecordingNotices;
using test::StartSerialCandidate;

class SerialPortTest : public ::testing::Test {
protected:
    static constexpr milliseconds kPatience{5000};

    // The connect flow's steps for a serial candidate.
    void Connect(ProcessorLine& line, int scale = 10) {
        ASSERT_TRUE(line.Ok());
        link.pacing = Pacing{}.Scaled(scale);
        ASSERT_TRUE(StartSerialCandidate(port, link, line.Path()));
    }
    // What the main window does when the processor has answered.
    void ReadEverything() { QueueReadEverything(link, host); }
    bool WaitWorkerEnd(milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (port.WorkerAlive() && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(2));
        return !port.WorkerAlive();
    }

    ParameterImage image;
    RecordingNotices notices;
    SendCommandOwner host;
    Command link{image, notices};
    std::unique_ptr<ProcessorLine> line;  // outlives nothing of the port's
    SerialPort port{link};
};

TEST_F(SerialPortTest, HandshakeFirstThenReadBackReplacesTheImage) {
    line = std::make_unique<ProcessorLine>(FaultPlan{}, [](VirtualProcessor& p) {
        p.SetDeviceStatus(1);
        std::memcpy(p.CurrentMode().data(), "Karaoke night       ", 20);
        p.CurrentMode()[layout::mode::kMusicA + layout::music::kLimiter] = 0x2A;
        std::memcpy(p.StoredMode(3).data(), "Stored three        ", 20);
        p.SystemBlock()[layout::sys::kMicMaster] = 0x21;
    });
    Connect(*line);
    ASSERT_TRUE(notices.WaitFor(Notice::ProcessorAnswered, kPatience));
    EXPECT_EQ(link.state.deviceStatus.load(), 1);
    ReadEverything();
    ASSERT_TRUE(notices.WaitFor(Notice::RefreshAll, kPatience));
    EXPECT_TRUE(notices.WaitFor(Notice::SystemReceived, milliseconds(0)));
    port.Close();
    line->Stop();

    const auto frames = line->Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].code, CmdHandshake);
    for (const ReceivedFrame& f : frames) EXPECT_TRUE(f.checksumOk);
    EXPECT_EQ(CountCode(frames, CmdHandshake), 1);
    EXPECT_EQ(CountCode(frames, CmdReadName), 22);
    EXPECT_EQ(CountCode(frames, CmdReadMode), 1);

    VirtualProcessor& p = line->Processor();
    std::vector<std::uint8_t> mode(layout::mode::kSize);
    image.CurrentMode().Read(0, mode);
    EXPECT_TRUE(std::equal(mode.begin(), mode.end(), p.CurrentMode().begin()));
    std::vector<std::uint8_t> name(20);
    image.StoredMode(3).Read(0, name);
    EXPECT_EQ(std::string(name.begin(), name.end()), "Stored three        ");
    EXPECT_EQ(image.SystemBlock().Get(layout::sys::kMicMaster), 0x21);
    EXPECT_EQ(image.SentSystem().Get(layout::sys::kMicMaster), 0x21);
    std::vector<int> steps(24);
    std::iota(steps.begin(), steps.end(), 1);
    EXPECT_EQ(notices.Steps(), steps) << "every read-back packet counts on the progress bar";
    EXPECT_EQ(notices.Count(Notice::LinkFailed), 0);
}

// The processor answers within microseconds; the answer must never be
// purged as stale input, neither for a plain frame nor after the pause of a
// longWait frame.
TEST_F(SerialPortTest, EditsArriveAsOneFrameAndPollsAlternateWhileIdle) {
    line = std::make_unique<ProcessorLine>();
    Connect(*line);
    ASSERT_TRUE(notices.WaitFor(Notice::ProcessorAnswered, kPatience));
    ASSERT_TRUE(
        line->WaitFrames([](const auto& f) { return CountCode(f, CmdPollA) >= 2; }, kPatience));

    image.SystemBlock().Set(layout::sys::kMusicMaster, 48);
    ASSERT_TRUE(line->WaitFrame(CmdMasterVolume, kPatience));

    // A whole mode written (a file load while connected): 2719 bytes in one
    // frame, then a pause to let the processor settle.
    std::vector<std::uint8_t> block(layout::mode::kSize);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 13 + 1);
    {
        std::lock_guard lock(link.linkLock);
        image.CurrentMode().Write(0, block);
        image.SyncAfterLoad(false);
        BuildBulk(link, CmdWriteMode, 0);
        ArmProgress(link);
    }
    ASSERT_TRUE(line->WaitFrame(CmdWriteMode, kPatience));
    ASSERT_TRUE(line->WaitFrames(
        [](const auto& f) { return f.back().code != CmdWriteMode && CountCode(f, CmdPollB) >= 3; },
        kPatience));
    port.Close();
    line->Stop();

    const auto frames = line->Frames();
    const std::vector<std::uint8_t> volume = {0xFF, 0x55, 0x04, 0x00, 0x01, 0x00, 0x30, 0x35};
    int edits = 0;
    std::uint8_t lastPoll = 0;
    for (const ReceivedFrame& f : frames) {
        EXPECT_TRUE(f.checksumOk);
        if (f.code == CmdMasterVolume) {
            ++edits;
            EXPECT_EQ(f.bytes, volume);
        }
        if (f.code == CmdWriteMode) {
            EXPECT_EQ(f.length, 2715);
            EXPECT_EQ(f.bytes.size(), 2719u);
            EXPECT_TRUE(std::equal(block.begin(), block.end(), f.bytes.begin() + 6));
        }
        if (f.code == CmdPollA || f.code == CmdPollB) {
            EXPECT_NE(f.code, lastPoll) << "polls alternate";
            lastPoll = f.code;
        }
    }
    EXPECT_EQ(edits, 1) << "an edit is sent once";
    EXPECT_TRUE(std::equal(block.begin(), block.end(), line->Processor().CurrentMode().begin()));
    EXPECT_EQ(notices.Steps(), std::vector<int>{1});
    EXPECT_FALSE(link.state.bulkBusy.load()) << "the answer to the mode write clears busy";
    EXPECT_EQ(notices.Count(Notice::LinkFailed), 0);
}

// Every way an answer can fail to arrive while the handshake is tried: the
// frame goes out three times, then the probe fails.
TEST_F(SerialPortTest, UnansweredHandshakeIsWrittenThreeTimesThenTheProbeFails) {
    const std::pair<Fault, const char*> faults[] = {
        {Fault::NoReply, "silent processor"},
        {Fault::WrongChecksum, "broken answer"},
        {Fault::Refusal, "refused"},
    };
    for (auto [fault, what] : faults) {
        SCOPED_TRACE(what);
        RecordingNotices seen;
        ParameterImage img;
        Command cmd(img, seen);
        SerialPort serial(cmd);
        FaultPlan plan;
        plan.fault = fault;
        ProcessorLine processor(plan);
        ASSERT_TRUE(processor.Ok());
        cmd.pacing = Pacing{}.Scaled(10);
        ASSERT_TRUE(serial.Open(&seen, processor.Path(), 115200, 'N', 8, 0,
                                SerialPort::kEventRxChar, SerialPort::kBufferSize));
        cmd.state.linkKind = LinkKind::Serial;
        BuildBulk(cmd, CmdHandshake, 0);
        ASSERT_TRUE(serial.StartWorker());

        auto failed = seen.WaitFor(Notice::LinkFailed, kPatience);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->link, LinkKind::Serial);
        EXPECT_TRUE(failed->probe);
        const auto deadline = Clock::now() + kPatience;
        while (serial.WorkerAlive() && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(2));
        EXPECT_FALSE(serial.WorkerAlive()) << "the worker ends by itself";
        EXPECT_EQ(seen.Count(Notice::LinkFailed), 1);
        EXPECT_EQ(seen.Count(Notice::ProcessorAnswered), 0);
        serial.Close();
        processor.Stop();
        const auto frames = processor.Frames();
        EXPECT_EQ(frames.size(), 3u);
        EXPECT_EQ(CountCode(frames, CmdHandshake), 3);
    }
}

TEST_F(SerialPortTest, ProcessorBreakingOffWhileOnlineEndsTheLink) {
    FaultPlan plan;
    plan.fault = Fault::ClosedLine;
    plan.after = 6;  // the handshake and some polls are answered
    line = std::make_unique<ProcessorLine>(plan);
    Connect(*line);
    ASSERT_TRUE(notices.WaitFor(Notice::ProcessorAnswered, kPatience));
    auto failed = notices.WaitFor(Notice::LinkFailed, kPatience);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->link, LinkKind::Serial);
    EXPECT_FALSE(failed->probe) << "not a probe: the link broke";
    EXPECT_TRUE(WaitWorkerEnd(kPatience));
    EXPECT_EQ(notices.Count(Notice::LinkFailed), 1);
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialPortTest, CloseDuringASettlePauseDoesNotWaitItOut) {
    line = std::make_unique<ProcessorLine>();
    Connect(*line);
    ASSERT_TRUE(notices.WaitFor(Notice::ProcessorAnswered, kPatience));
    link.pacing.settleAfterWrite = milliseconds(30000);
    port.Close();  // the worker takes the pacing when it starts
    ASSERT_TRUE(port.Open(&notices, line->Path(), 115200, 'N', 8, 0, SerialPort::kEventRxChar,
                          SerialPort::kBufferSize));
    BuildBulk(link, CmdWriteSystem, 0);
    ASSERT_TRUE(port.StartWorker());
    ASSERT_TRUE(line->WaitFrame(CmdWriteSystem, kPatience));

    const auto start = Clock::now();
    port.Close();
    EXPECT_LT(Clock::now() - start, milliseconds(5000)) << "Close waited for the pause";
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.WorkerAlive());
}

TEST_F(SerialPortTest, OpenStartAndCloseRules) {
    line = std::make_unique<ProcessorLine>();
    ASSERT_TRUE(line->Ok());
    port.Close();  // closed: nothing happens
    EXPECT_FALSE(port.StartWorker()) << "no port";
    EXPECT_FALSE(port.Open(nullptr, line->Path(), 115200, 'N', 8, 0, 0, 1024)) << "no owner";
    EXPECT_FALSE(port.Open(&notices, "/dev/orv-no-such-port", 115200, 'N', 8, 0, 0, 1024));
    EXPECT_TRUE(notices.Boxes().empty()) << "a port that does not open shows nothing";

    ASSERT_TRUE(port.Open(&notices, line->Path(), 115200, 'N', 8, 0, 0, 1024));
    EXPECT_TRUE(port.IsOpen());
    // Opening again closes first, then opens.
    ASSERT_TRUE(port.Open(&notices, line->Path(), 115200, 'N', 8, 0, 0, 1024));
    EXPECT_TRUE(port.StartWorker());
    EXPECT_FALSE(port.StartWorker()) << "one worker at a time";
    EXPECT_TRUE(port.WorkerAlive());
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.WorkerAlive());
    port.Close();
}

// Notices that also keep when each progress step was reported: the worker
// reports a frame's step right after each write of it, before any pause.
class TimedSteps : public RecordingNotices {
public:
    void ProgressStep(int step) override {
        {
            std::lock_guard lock(timesMutex_);
            stepTimes_.push_back(Clock::now());
        }
        RecordingNotices::ProgressStep(step);
    }
    std::vector<Clock::time_point> StepTimes() {
        std::lock_guard lock(timesMutex_);
        return stepTimes_;
    }

private:
    std::mutex timesMutex_;
    std::vector<Clock::time_point> stepTimes_;
};

// A read of every stored mode whose answers come at once, or in pieces, ends
// each longWait when the answer is in: with a longWait of ten minutes the
// transfer finishes all the same.
TEST_F(SerialPortTest, AReadAnsweredWholeEndsItsLongWait) {
    struct Case {
        const char* what;
        Fault fault;
    };
    for (const Case& c :
         {Case{"answered at once", Fault::None}, Case{"answered in pieces", Fault::SplitReply}}) {
        SCOPED_TRACE(c.what);
        RecordingNotices seen;
        ParameterImage img;
        Command cmd(img, seen);
        SerialPort serial(cmd);
        FaultPlan plan;
        plan.fault = c.fault;
        plan.code = CmdReadMode;
        plan.chunkSize = 256;
        ProcessorLine processor(plan);
        ASSERT_TRUE(processor.Ok());
        cmd.pacing = Pacing{}.Scaled(10);
        cmd.pacing.longWait = milliseconds(600000);
        ASSERT_TRUE(StartSerialCandidate(serial, cmd, processor.Path()));
        ASSERT_TRUE(seen.WaitFor(Notice::ProcessorAnswered, kPatience));
        QueueReadEverything(cmd, host);
        ASSERT_TRUE(seen.WaitFor(Notice::RefreshAll, kPatience));
        SendCommand(cmd, CmdReadMode, 1, host);
        EXPECT_TRUE(seen.WaitFor(Notice::AllModesReceived, milliseconds(30000)));
        serial.Close();
        processor.Stop();
        EXPECT_EQ(CountCode(processor.Frames(), CmdReadMode), 22) << "each read written once";
        EXPECT_EQ(seen.Count(Notice::LinkFailed), 0);
    }
}

// Every pause that is not a read's waits its full time, whatever the answer
// does: the writes' pauses, a read under strict pacing, a read whose answer
// is broken (the wait runs out, then the frame goes again). Measured from the
// tool's report of the written frame to the next frame's arrival at the
// processor, so a busy machine can only make it longer.
TEST_F(SerialPortTest, WritesStrictReadsAndBrokenAnswersWaitTheirFullPause) {
    const Pacing scaled = Pacing{}.Scaled(10);
    struct Case {
        const char* what;
        std::uint8_t code;
        int argument;
        bool strict;
        Fault fault;
        milliseconds pause;
        int frames;           // frames of `code` expected, resends included
        std::size_t checked;  // the first writes whose pause is checked
    };
    const Case cases[] = {
        {"stored modes written", CmdWriteMode, 1, false, Fault::None, scaled.longWait, 21, 21},
        {"current mode written", CmdWriteMode, 0, false, Fault::None, scaled.settleAfterWrite, 1,
         1},
        {"system block written", CmdWriteSystem, 1, false, Fault::None, scaled.settleAfterWrite, 1,
         1},
        {"mode recalled", CmdRecallMode, 3, false, Fault::None, scaled.settleAfterWrite, 1, 1},
        {"stored modes read, strict pacing", CmdReadMode, 1, true, Fault::None, scaled.longWait, 21,
         21},
        {"stored mode read, broken answer", CmdReadMode, 1, false, Fault::WrongChecksum,
         scaled.longWait, 22, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimedSteps seen;
        ParameterImage img;
        Command cmd(img, seen);
        SerialPort serial(cmd);
        FaultPlan plan;
        plan.fault = c.fault;
        plan.code = c.code;
        plan.times = 1;
        ProcessorLine processor(plan);
        ASSERT_TRUE(processor.Ok());
        cmd.pacing = scaled;
        cmd.pacing.strictPacing = c.strict;
        ASSERT_TRUE(StartSerialCandidate(serial, cmd, processor.Path()));
        ASSERT_TRUE(seen.WaitFor(Notice::ProcessorAnswered, kPatience));
        {
            std::lock_guard lock(cmd.linkLock);
            BuildBulk(cmd, c.code, c.argument);
            ArmProgress(cmd);
        }
        // Done once a frame of another kind follows the last one of this kind.
        const auto code = c.code;
        const int expected = c.frames;
        ASSERT_TRUE(processor.WaitFrames(
            [&](const auto& f) { return CountCode(f, code) == expected && f.back().code != code; },
            milliseconds(30000)));
        serial.Close();
        processor.Stop();

        const auto frames = processor.Frames();
        const auto arrivals = processor.Arrivals();
        const auto written = seen.StepTimes();
        ASSERT_EQ(written.size(), std::size_t(expected)) << "one step report per write";
        std::size_t write = 0;
        for (std::size_t i = 0; i + 1 < frames.size() && write < c.checked; ++i) {
            if (frames[i].code != code) continue;
            EXPECT_GE(arrivals[i + 1] - written[write], c.pause) << "after write " << write;
            ++write;
        }
        EXPECT_EQ(write, c.checked);
        EXPECT_EQ(seen.Count(Notice::LinkFailed), 0);
    }
}

TEST_F(SerialPortTest, AFailingConfigurationStepShowsTheErrorBoxAndTheOpenSucceeds) {
    line = std::make_unique<ProcessorLine>();
    ASSERT_TRUE(line->Ok());
    ASSERT_TRUE(port.Open(&notices, line->Path(), 12345, 'N', 8, 0, 0, 1024));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(notices.Shown(), std::vector<LinkMessage>{
                                   MessageFor(LinkError::PortSetupFailed, line->Path(), EINVAL)});
}

}  // namespace
}  // namespace orv
