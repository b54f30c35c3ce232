// SPDX-License-Identifier: GPL-3.0-or-later
// The serial link against the orv-sim program: the real worker with the real
// pacing on the pseudo-terminal orv-sim opens, as a user connects to it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "SimProgram.h"
#include "image/ImageLayout.h"
#include "link/BulkTransfer.h"
#include "link/frame/CommandCode.h"
#include "link/serial/SerialPort.h"
#include "support/LinkCandidate.h"
#include "support/RecordingNotices.h"

namespace orv {
namespace {

using std::chrono::milliseconds;
using test::RecordingNotices;

// Command codes of the frame log's lines, in order.
std::vector<int> LoggedCodes(const std::string& log) {
    std::vector<int> codes;
    // ReadFrameLog drops the tx lines, so a command counts once for its request and not again for
    // the answer.
    for (const orv::testing::LoggedFrame& f : orv::testing::ReadFrameLog(log))
        codes.push_back(f.code);
    return codes;
}

class SerialLinkProgram : public ::testing::Test {
protected:
    void Connect(const std::string& path) {
        // A failed assertion returns from Connect only; the calling test goes on to its next wait,
        // which then has to fail as well.
        ASSERT_TRUE(test::StartSerialCandidate(port, link, path));
    }

    ParameterImage image;
    RecordingNotices notices;
    SendCommandOwner host;
    // link refers to image and notices, and port refers to link, so this declaration order
    // matters: on destruction the port goes first, while everything it uses is still alive.
    Command link{image, notices};
    SerialPort port{link};
};

TEST_F(SerialLinkProgram, ConnectReadBackAndEditWithTheRealPacing) {
    const std::string log = ::testing::TempDir() + "orv-serial-" + std::to_string(::getpid());
    orv::testing::SimProgram sim({"--status", "1", "--frames", log});
    ASSERT_FALSE(sim.Path().empty());
    Connect(sim.Path());
    ASSERT_TRUE(notices.WaitFor(Notice::ProcessorAnswered, milliseconds(5000)));
    EXPECT_EQ(link.state.deviceStatus.load(), 1);
    QueueReadEverything(link, host);
    ASSERT_TRUE(notices.WaitFor(Notice::RefreshAll, milliseconds(10000)));
    // With no time to wait, this holds only if the system block had been received by the time
    // RefreshAll came.
    EXPECT_TRUE(notices.WaitFor(Notice::SystemReceived, milliseconds(0)));

    // The test changes only the image and queues no command; the link has to find the difference
    // and send it.
    image.SystemBlock().Set(layout::sys::kMusicMaster, 40);
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(5000);
    std::vector<int> codes;
    while (std::chrono::steady_clock::now() < deadline) {
        codes = LoggedCodes(log);
        // Waits for exactly one volume frame with some other frame after it, which shows that the
        // link carried on without repeating the edit.
        if (!codes.empty() && codes.back() != CmdMasterVolume &&
            std::count(codes.begin(), codes.end(), int{CmdMasterVolume}) == 1)
            break;
        std::this_thread::sleep_for(milliseconds(20));
    }
    // The port closes before the program is stopped, so the program's end cannot be reported as a
    // failed link.
    port.Close();
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_EQ(notices.Count(Notice::LinkFailed), 0);

    // The handshake, 22 name reads and the volume frame make 24; at least two more must be there,
    // one of them the frame that ended the loop.
    ASSERT_GE(codes.size(), 26u);
    EXPECT_EQ(codes[0], CmdHandshake);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int{CmdReadName}), 22);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int{CmdMasterVolume}), 1);
    std::remove(log.c_str());
}

TEST_F(SerialLinkProgram, SilentProgramFailsTheProbe) {
    orv::testing::SimProgram sim({"--fault", "no-reply"});
    ASSERT_FALSE(sim.Path().empty());
    link.pacing = Pacing{}.Scaled(10);
    Connect(sim.Path());
    auto failed = notices.WaitFor(Notice::LinkFailed, milliseconds(5000));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->link, LinkKind::Serial);
    // The failure must be marked as one of the probe, since no handshake was ever answered.
    EXPECT_TRUE(failed->probe);
    port.Close();
    EXPECT_EQ(sim.Stop(), 0);
}

}  // namespace
}  // namespace orv
