// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual processor served on a real pseudo-terminal: a client opens the
// slave like a serial port and talks to it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "sim/ProcessorServer.h"
#include "sim/PseudoTerminal.h"
#include "sim/TestWire.h"
#include "sim/VirtualProcessor.h"

namespace orv {
namespace {

using testwire::Bytes;
using testwire::Frame;
using testwire::Split;

// A running server with a client end opened on the slave.
class ServedTerminal : public ::testing::Test {
protected:
    void Start(const FaultPlan& plan = {}) {
        std::string error;
        ASSERT_TRUE(terminal_.Open(&error)) << error;
        ASSERT_EQ(pipe(stop_), 0);
        processor_.SetFaults(plan);
        client_ = ::open(terminal_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(client_, 0);
        termios tio{};
        tcgetattr(client_, &tio);
        cfmakeraw(&tio);
        tcsetattr(client_, TCSANOW, &tio);
        server_ = std::make_unique<ProcessorServer>(processor_, terminal_.MasterFd());
        server_->AddStopFd(stop_[0], true);
        server_->onLineClosed = [this] { terminal_.Close(); };
        thread_ = std::thread([this] { served_ = server_->Run(); });
    }
    void TearDown() override {
        if (thread_.joinable()) {
            (void)!::write(stop_[1], "x", 1);
            thread_.join();
        }
        if (client_ >= 0) ::close(client_);
        for (int fd : stop_)
            if (fd >= 0) ::close(fd);
    }
    void Write(const Bytes& bytes) {
        ASSERT_EQ(::write(client_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Reads until `want` bytes arrived or the line hangs up or `limit` passes.
    Bytes Read(std::size_t want, std::chrono::milliseconds limit = std::chrono::milliseconds(2000),
               bool* hungUp = nullptr) {
        Bytes got;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (got.size() < want && std::chrono::steady_clock::now() < end) {
            pollfd p{client_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            std::uint8_t buffer[4096];
            const ssize_t n = ::read(client_, buffer, sizeof buffer);
            if (n > 0) {
                got.insert(got.end(), buffer, buffer + n);
            } else if (n == 0 || errno == EIO || (p.revents & POLLHUP)) {
                if (hungUp) *hungUp = true;
                break;
            }
        }
        return got;
    }

    VirtualProcessor processor_;
    PseudoTerminal terminal_;
    std::unique_ptr<ProcessorServer> server_;
    std::thread thread_;
    int stop_[2] = {-1, -1};
    int client_ = -1;
    bool served_ = false;
};

TEST_F(ServedTerminal, AnswersAtOnceAndStopsCleanly) {
    Start();
    Write(Frame(127, 0));
    EXPECT_EQ(Read(8), (Bytes{0xFF, 0x55, 0x04, 0x00, 0x7F, 0x00, 0x00, 0x83}));
    Write(Frame(130, 0));
    const Bytes mode = Read(2719);
    ASSERT_EQ(Split(mode).size(), 1u);
    (void)!::write(stop_[1], "x", 1);
    thread_.join();
    EXPECT_TRUE(served_);
    EXPECT_EQ(processor_.FramesReceived(), 2);
}

// A delayed answer is delayed by its full time counted from the frame's
// arrival, however long the line was quiet before it: the server's clock is
// read after it wakes, not kept from when it went to sleep. The idle period
// is the case under test; the check is a lower bound only.
TEST_F(ServedTerminal, ADelayAfterAnIdlePeriodLastsItsFullTime) {
    FaultPlan plan;
    plan.fault = Fault::DelayedReply;
    plan.delay = std::chrono::milliseconds(300);
    Start(plan);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const auto written = std::chrono::steady_clock::now();
    Write(Frame(127, 0));
    ASSERT_EQ(Read(8, std::chrono::milliseconds(30000)).size(), 8u);
    // The processor's clock counts whole milliseconds, so the answer may come
    // up to one millisecond before the full delay measured on a finer clock;
    // the idle period, had it been counted, would make it come at once.
    EXPECT_GE(std::chrono::steady_clock::now() - written,
              plan.delay - std::chrono::milliseconds(1));
}

TEST_F(ServedTerminal, ALongWriteArrivesWholeAndASplitAnswerIsReassembled) {
    FaultPlan plan;
    plan.fault = Fault::SplitReply;
    plan.chunkSize = 64;
    Start(plan);
    Write(Frame(132, 0, Bytes(2712, 0x5A)));
    Write(Frame(130, 0));
    const auto frames = Split(Read(7 + 2719));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], Frame(132, 0));
    EXPECT_EQ(frames[1][100], 0x5A);
}

TEST_F(ServedTerminal, AClosedLineHangsUpTheClient) {
    FaultPlan plan;
    plan.fault = Fault::ClosedLine;
    plan.after = 1;
    Start(plan);
    Write(Frame(127, 0));
    EXPECT_EQ(Read(8).size(), 8u);
    Write(Frame(12, 1));
    bool hungUp = false;
    EXPECT_TRUE(Read(1, std::chrono::milliseconds(2000), &hungUp).empty());
    EXPECT_TRUE(hungUp);
}

}  // namespace
}  // namespace orv
