// The serial link against the orv-sim program: the real worker with the real
// pacing on the pseudo-terminal orv-sim opens, as a user connects to it.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "link/BulkTransfer.h"
#include "link/CommandCode.h"
#include "link/ImageLayout.h"
#include "link/serial/SerialPort.h"
#include "support/WaitableNotices.h"

namespace orv {
namespace {

using std::chrono::milliseconds;
using test::WaitableNotices;

// orv-sim as a child; it ends when its standard input (our pipe) closes.
class OrvSim {
public:
    explicit OrvSim(std::vector<std::string> args) {
        const char* dir = std::getenv("ORV_BUILD_DIR");
        const std::string program = std::string(dir ? dir : ".") + "/sim/orv-sim";
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        char c;
        pollfd p{stdout_, POLLIN, 0};
        while (::poll(&p, 1, 5000) > 0 && ::read(stdout_, &c, 1) == 1 && c != '\n') path_ += c;
    }
    ~OrvSim() { Stop(); }
    const std::string& Path() const { return path_; }
    // Ends the program; its exit code (-1 when it did not exit normally).
    int Stop() {
        if (pid_ <= 0) return exitCode_;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        ::close(stdin_);
        ::close(stdout_);
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode_;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    int exitCode_ = -1;
    std::string path_;
};

// Command codes of the frame log's lines, in order.
std::vector<int> LoggedCodes(const std::string& log) {
    std::ifstream in(log);
    std::vector<int> codes;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double at;
        int code;
        if (fields >> at >> code) codes.push_back(code);
    }
    return codes;
}

class SerialLinkProgram : public ::testing::Test {
protected:
    void Connect(const std::string& path) {
        ASSERT_TRUE(port.Open(&notices, path, SerialPort::kBaud, 'N', 8, 0,
                              SerialPort::kEventCts | SerialPort::kEventRxChar,
                              SerialPort::kBufferSize));
        link.state.linkKind = LinkKind::Serial;
        link.state.linkOpen = true;
        link.queue.Clear();
        image.SyncAfterLoad(true);
        BuildBulk(link, CmdHandshake, 0);
        ASSERT_TRUE(port.StartWorker());
    }

    ParameterImage image;
    WaitableNotices notices;
    Command link{image, notices};
    SerialPort port{link};
};

TEST_F(SerialLinkProgram, ConnectReadBackAndEditWithTheRealPacing) {
    const std::string log = ::testing::TempDir() + "orv-serial-" + std::to_string(::getpid());
    OrvSim sim({"--status", "1", "--frames", log});
    ASSERT_FALSE(sim.Path().empty());
    Connect(sim.Path());
    ASSERT_TRUE(notices.WaitFor(WM_PROCESSOR_ANSWERED, milliseconds(5000)));
    EXPECT_EQ(link.state.deviceStatus.load(), 1);
    {
        std::lock_guard lock(link.linkLock);
        BuildBulk(link, CmdReadName, 0);
        BuildBulk(link, CmdReadSystem, 0);
        BuildBulk(link, CmdReadMode, 0);
        ArmProgress(link);
    }
    ASSERT_TRUE(notices.WaitFor(WM_REFRESH_ALL, milliseconds(10000)));
    EXPECT_TRUE(notices.WaitFor(WM_SYSTEM_RECEIVED, milliseconds(0)));

    image.SystemBlock().Set(layout::sys::kMusicMaster, 40);
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(5000);
    std::vector<int> codes;
    while (std::chrono::steady_clock::now() < deadline) {
        codes = LoggedCodes(log);
        if (!codes.empty() && codes.back() != CmdMasterVolume &&
            std::count(codes.begin(), codes.end(), int{CmdMasterVolume}) == 1)
            break;
        std::this_thread::sleep_for(milliseconds(20));
    }
    port.Close();
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_EQ(notices.Count(WM_LINK_FAILED), 0);

    ASSERT_GE(codes.size(), 26u);
    EXPECT_EQ(codes[0], CmdHandshake);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int{CmdReadName}), 22);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int{CmdMasterVolume}), 1);
    std::remove(log.c_str());
}

TEST_F(SerialLinkProgram, SilentProgramFailsTheProbe) {
    OrvSim sim({"--fault", "no-reply"});
    ASSERT_FALSE(sim.Path().empty());
    link.pacing = Pacing{}.Scaled(10);
    Connect(sim.Path());
    auto failed = notices.WaitFor(WM_LINK_FAILED, milliseconds(5000));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->wParam, 1);
    EXPECT_EQ(failed->lParam, 1);
    port.Close();
    EXPECT_EQ(sim.Stop(), 0);
}

}  // namespace
}  // namespace orv
