// SPDX-License-Identifier: GPL-3.0-or-later
// orv-sim as a program: the device path on its first line, serving the
// processor until a signal or the end of its input pipe, the all-modes load
// and dump, the frame log and the command line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SimProgram.h"

namespace orv {
namespace {

using orv::testing::ReadBytes;
using orv::testing::SimProgram;
using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kAllModesSize = 57019;

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "orv-sim-" + std::to_string(getpid()) + "-" + name;
}

// The program's pseudo-terminal opened raw, as a serial port: a frame written,
// the answer read.
class SimLine {
public:
    ~SimLine() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Open(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) return false;
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        return tcsetattr(fd_, TCSANOW, &tio) == 0;
    }
    // Writes `frame` and reads until `want` bytes came or three seconds passed.
    Bytes Exchange(const Bytes& frame, std::size_t want) {
        if (::write(fd_, frame.data(), frame.size()) != ssize_t(frame.size())) return {};
        Bytes got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (got.size() < want && std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            std::uint8_t buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

private:
    int fd_ = -1;
};

TEST(OrvSimProgram, ServesTheLoadedImageAndDumpsWhatChanged) {
    // An all-modes file: system block, 21 modes with a marker each, validity byte.
    Bytes dat(kAllModesSize, 0);
    const std::string passwords = "43216543210";
    std::copy(passwords.begin(), passwords.begin() + 10, dat.begin() + 15);
    dat[0] = 3;  // the mode last recalled: it becomes current
    for (int k = 1; k <= 21; ++k) dat[66 + std::size_t(k - 1) * 2712 + 25] = std::uint8_t(0xA0 + k);
    dat[kAllModesSize - 1] = 1;
    const std::string load = TempPath("load.dat"), dump = TempPath("dump.dat"),
                      frames = TempPath("frames.log"), link = TempPath("line");
    {
        std::ofstream(load, std::ios::binary)
            .write(reinterpret_cast<const char*>(dat.data()), std::streamsize(dat.size()));
    }

    SimProgram sim(
        {"--load", load, "--dump-dat", dump, "--frames", frames, "--status", "5", "--link", link});
    const std::string path = sim.Path();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), path);
    SimLine line;
    ASSERT_TRUE(line.Open(link));

    const Bytes handshake = line.Exchange(FrameBytes(127, 0), 8);
    ASSERT_EQ(handshake.size(), 8u);
    EXPECT_EQ(handshake[6], 5);
    const Bytes current = line.Exchange(FrameBytes(130, 0), 2719);
    ASSERT_EQ(current.size(), 2719u);
    EXPECT_EQ(current[6 + 25], 0xA3);
    // Store the current mode as mode 7 and change the system password.
    const Bytes name(20, 'N');
    EXPECT_EQ(line.Exchange(FrameBytes(134, 7, name), 7), FrameBytes(134, 0));
    // Old password 654321 (its first character in the index byte), new 111111.
    const Bytes change = {'5', '4', '3', '2', '1', '1', '1', '1', '1', '1', '1'};
    EXPECT_EQ(line.Exchange(FrameBytes(140, '6', change), 7), FrameBytes(140, 0));

    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(), 0);
    struct stat st {};
    EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link is removed on exit";

    Bytes want = dat;
    want[0] = 7;
    std::copy(name.begin(), name.end(), want.begin() + 66 + 6 * 2712);
    std::copy(dat.begin() + 66 + 2 * 2712 + 20, dat.begin() + 66 + 3 * 2712,
              want.begin() + 66 + 6 * 2712 + 20);
    std::fill(want.begin() + 19, want.begin() + 25, '1');
    EXPECT_EQ(ReadBytes(dump), want);

    std::ifstream log(frames);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    // Each frame received, then the answer sent, in the format of the tool's trace.
    ASSERT_EQ(lines.size(), 8u);
    const auto fields = [](const std::string& line) {
        std::istringstream in(line);
        double seconds = -1;
        in >> seconds;
        std::string rest;
        std::getline(in, rest);
        return std::make_pair(seconds, rest);
    };
    EXPECT_EQ(fields(lines[0]).second, " rx CmdHandshake 0 3 ok ff5503007f0082");
    EXPECT_EQ(fields(lines[1]).second, " tx CmdHandshake 0 4 ok ff5504007f000588");
    double before = 0;
    for (const std::string& line : lines) {
        const double seconds = fields(line).first;
        EXPECT_GE(seconds, before) << line;
        before = seconds;
    }
    // The password change shows neither its index byte nor its payload; its
    // acknowledgement carries no secret and shows whole.
    EXPECT_EQ(fields(lines[6]).second, " rx CmdSystemPassword - 14 ok -");
    EXPECT_EQ(fields(lines[7]).second, " tx CmdSystemPassword 0 3 ok ff5503008c008f");
    for (const std::string& line : lines) EXPECT_EQ(line.find("3534333231"), std::string::npos);
    for (const auto& f : {load, dump, frames}) std::remove(f.c_str());
}

TEST(OrvSimProgram, EndsWhenItsInputPipeCloses) {
    SimProgram sim({});
    ASSERT_FALSE(sim.Path().empty());
    sim.CloseInput();
    EXPECT_EQ(sim.Wait(), 0);
}

TEST(OrvSimProgram, CommandLineErrorsAndHelp) {
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    const Case cases[] = {
        {{"--help"}, 0},   {{"--fault", "bogus"}, 2},  {{"--status", "256"}, 2},
        {{"--status"}, 2}, {{"--frobnicate", "1"}, 2}, {{"--load", "/nonexistent/file.dat"}, 2},
    };
    for (const Case& c : cases) {
        SimProgram sim(c.args);
        EXPECT_EQ(sim.Wait(), c.exit) << c.args.front();
    }
    // The version is the first line, as orv's and orv-cli's.
    SimProgram version({"--version"});
    EXPECT_EQ(version.Path(), "orv-sim " ORV_VERSION);
    EXPECT_EQ(version.Wait(), 0);
}

}  // namespace
}  // namespace orv
