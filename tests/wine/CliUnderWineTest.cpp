// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli.exe, the Windows build, under Wine against the virtual processor:
// a Wine COM port is a dosdevices link to orv-sim's pseudo-terminal, so the
// program goes through the Win32 serial backend, the wide file API and the
// Windows path rules. What it writes is held byte for byte against the Linux
// orv-cli on the same processor. The suite runs when ORV_WINDOWS_CLI names
// the .exe and WINEPREFIX a prefix made for it (./test's Windows stage);
// otherwise it is skipped.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "e2e/CliProcess.h"
#include "e2e/SimProgram.h"
#include "support/ScratchFolder.h"

namespace orv::testing {
namespace {

namespace fs = std::filesystem;

constexpr auto kLimit = std::chrono::seconds(120);

// The Windows name of a Linux path: Wine's Z: drive is the root.
std::string WindowsPath(const fs::path& path) {
    std::string s = "Z:" + path.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

// A Windows console program ends its lines with CR LF.
std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

class CliUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        const char* exe = std::getenv("ORV_WINDOWS_CLI");
        const char* prefix = std::getenv("WINEPREFIX");
        if (exe == nullptr || prefix == nullptr)
            GTEST_SKIP() << "ORV_WINDOWS_CLI and WINEPREFIX are not set (./test sets them)";
        exe_ = exe;
        prefix_ = prefix;
        ASSERT_TRUE(fs::exists(exe_)) << exe_;
        ASSERT_TRUE(folder_.Made());
    }
    void TearDown() override {
        for (const fs::path& link : links_) fs::remove(link);
    }

    // Maps COMn to `device` in the prefix (each test has numbers of its own,
    // so the tests run in parallel).
    std::string MapPort(int n, const std::string& device) {
        const fs::path link = prefix_ / "dosdevices" / ("com" + std::to_string(n));
        fs::remove(link);
        fs::create_symlink(device, link);
        links_.push_back(link);
        return "COM" + std::to_string(n);
    }

    ProcessResult Windows(const std::vector<std::string>& args) {
        std::vector<std::string> all{exe_.string()};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram("/usr/bin/wine", all, environ, kLimit);
    }
    ProcessResult Linux(const std::vector<std::string>& args) {
        return RunProgram(CliPath(), args, environ, kLimit);
    }

    fs::path exe_;
    fs::path prefix_;
    ScratchFolder folder_{"orv-wine-"};
    std::vector<fs::path> links_;
};

TEST_F(CliUnderWine, PullSetPushAndDiffWriteWhatTheLinuxCliWrites) {
    SimProgram sim({});
    ASSERT_FALSE(sim.Path().empty());
    const std::string com = MapPort(21, sim.Path());
    const fs::path& dir = folder_.Path();
    auto ok = [](const ProcessResult& r) { return r.exitCode == 0 && !r.timedOut; };

    // The current mode and every mode, from both programs.
    for (const std::string file : {"mode.dia", "all.dat"}) {
        const auto w = Windows({"pull", "--port", com, WindowsPath(dir / ("w-" + file))});
        ASSERT_TRUE(ok(w)) << w.err;
        const auto l = Linux({"pull", "--port", sim.Path(), (dir / ("l-" + file)).string()});
        ASSERT_TRUE(ok(l)) << l.err;
        EXPECT_EQ(Slurp(dir / ("w-" + file)), Slurp(dir / ("l-" + file))) << file;
    }

    // A live edit from Windows reaches the processor: both read it back alike.
    const auto set = Windows({"set", "--port", com, "music-a.eq.3.gain=-3"});
    ASSERT_TRUE(ok(set)) << set.err;
    ASSERT_TRUE(ok(Windows({"pull", "--port", com, WindowsPath(dir / "w-set.dia")})));
    ASSERT_TRUE(ok(Linux({"pull", "--port", sim.Path(), (dir / "l-set.dia").string()})));
    EXPECT_EQ(Slurp(dir / "w-set.dia"), Slurp(dir / "l-set.dia"));
    EXPECT_NE(Slurp(dir / "w-set.dia"), Slurp(dir / "w-mode.dia"));

    // A file edited by each program (the Windows one replaces it in place).
    fs::copy_file(dir / "l-mode.dia", dir / "w-edit.dia");
    fs::copy_file(dir / "l-mode.dia", dir / "l-edit.dia");
    const auto wEdit = Windows({"set", WindowsPath(dir / "w-edit.dia"), "music-a.eq.5.gain=4.5"});
    ASSERT_TRUE(ok(wEdit)) << wEdit.err;
    ASSERT_TRUE(ok(Linux({"set", (dir / "l-edit.dia").string(), "music-a.eq.5.gain=4.5"})));
    EXPECT_EQ(Slurp(dir / "w-edit.dia"), Slurp(dir / "l-edit.dia"));

    // Pushed from Windows, read back from Linux: the processor holds the file.
    const auto push = Windows({"push", "--port", com, WindowsPath(dir / "w-edit.dia")});
    ASSERT_TRUE(ok(push)) << push.err;
    ASSERT_TRUE(ok(Linux({"pull", "--port", sim.Path(), (dir / "l-back.dia").string()})));
    const auto lDiff = Linux({"diff", (dir / "l-edit.dia").string(), (dir / "l-back.dia").string()});
    EXPECT_EQ(lDiff.exitCode, 0) << lDiff.out << lDiff.err;

    // The comparison says the same on both systems (in the lines of each).
    const auto wDiff = Windows({"diff", WindowsPath(dir / "l-mode.dia"), WindowsPath(dir / "w-edit.dia")});
    const auto lDiff2 = Linux({"diff", (dir / "l-mode.dia").string(), (dir / "w-edit.dia").string()});
    EXPECT_EQ(wDiff.exitCode, lDiff2.exitCode);
    EXPECT_NE(lDiff2.out.find("music-a.eq.5.gain"), std::string::npos) << lDiff2.out;
    EXPECT_EQ(WithoutCarriageReturns(wDiff.out), lDiff2.out);
}

// A file name in Chinese, written and replaced through the wide API, is the
// same name on the Linux side, holding the same bytes.
TEST_F(CliUnderWine, AChineseFileNameRoundTrips) {
    SimProgram sim({});
    ASSERT_FALSE(sim.Path().empty());
    const std::string com = MapPort(22, sim.Path());
    const fs::path& dir = folder_.Path();
    const fs::path named = dir / fs::path(u8"客厅 预设.dia");
    const fs::path trace = dir / fs::path(u8"帧记录.txt");
    const auto pull =
        Windows({"--trace", WindowsPath(trace), "pull", "--port", com, WindowsPath(named)});
    ASSERT_EQ(pull.exitCode, 0) << pull.err;
    ASSERT_TRUE(fs::exists(named));
    // The trace, under its Chinese name, holds the frames of the pull.
    EXPECT_NE(Slurp(trace).find(" tx CmdHandshake "), std::string::npos) << pull.err;
    fs::remove(trace);
    ASSERT_EQ(Linux({"pull", "--port", sim.Path(), (dir / "l.dia").string()}).exitCode, 0);
    EXPECT_EQ(Slurp(named), Slurp(dir / "l.dia"));

    const auto edit = Windows({"set", WindowsPath(named), "music-a.eq.3.gain=-3"});
    ASSERT_EQ(edit.exitCode, 0) << edit.err;
    ASSERT_EQ(Linux({"set", (dir / "l.dia").string(), "music-a.eq.3.gain=-3"}).exitCode, 0);
    EXPECT_EQ(Slurp(named), Slurp(dir / "l.dia"));
    // Nothing but the two files: the replace left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// A port that does not exist, and one another orv-cli holds, are refused
// with the messages the Linux program gives.
TEST_F(CliUnderWine, AMissingPortAndAPortInUseAreRefusedByName) {
    const fs::path& dir = folder_.Path();
    const auto missing = Windows({"pull", "--port", "COM29", WindowsPath(dir / "x.dia")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Unable to Open Device!"), std::string::npos) << missing.err;

    // The holder waits for an answer that never comes; once the processor has
    // seen its first frame, it has the port.
    const fs::path log = dir / "frames.log";
    SimProgram silent({"--fault", "no-reply", "--frames", log.string()});
    ASSERT_FALSE(silent.Path().empty());
    const std::string com = MapPort(23, silent.Path());
    auto holder = std::async(std::launch::async, [&] {
        return Windows({"pull", "--port", com, WindowsPath(dir / "held.dia")});
    });
    const auto until = std::chrono::steady_clock::now() + kLimit;
    while (Slurp(log).empty() && std::chrono::steady_clock::now() < until &&
           holder.wait_for(std::chrono::milliseconds(20)) == std::future_status::timeout) {
    }
    ASSERT_FALSE(Slurp(log).empty()) << "the holder never wrote to the processor";
    const auto refused = Windows({"pull", "--port", com, WindowsPath(dir / "y.dia")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find(com + ": the port is in use, so it is not opened"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(dir / "y.dia"));
    holder.get();
}

// The help speaks of the system it runs on, and the port list is the
// system's (Wine lists its COM ports in the registry as Windows does).
TEST_F(CliUnderWine, TheHelpGivesWindowsExamplesAndPortsListsComPorts) {
    const auto help = Windows({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("orv-cli pull --port COM3 C:\\Presets\\room.dia"), std::string::npos)
        << help.out;
    EXPECT_EQ(help.out.find("agent"), std::string::npos) << "no MQTT on Windows";

    const auto ports = Windows({"ports"});
    EXPECT_EQ(ports.exitCode, 0) << ports.err;
    EXPECT_NE(ports.out.find("serial\tCOM1"), std::string::npos) << ports.out;
}

}  // namespace
}  // namespace orv::testing
