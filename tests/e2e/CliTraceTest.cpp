// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli --trace against orv-sim --frames on a pseudo-terminal, each a
// separate process as a user and an installer run them: the tool's trace and
// the processor's log tell the same exchanges line for line (what one sent the
// other received), neither holds a password, and a trace file that cannot be
// opened stops the command before it connects.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CliImages.h"
#include "CliProcess.h"
#include "SimProgram.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"

namespace orv {
namespace {

using namespace orv::testing;
using ::testing::HasSubstr;
namespace L = layout;

// The processor's passwords, chosen so that their hex shows nowhere else.
const std::string kPanelPassword = "k4&W";
const std::string kSystemPassword = "Q7#zX9";
const char* const kPasswordHex[] = {"6b342657", "5137237a5839"};

// A line as the other end must have written it: direction turned round, time
// left out (the two programs started at different moments).
std::string Seen(const LoggedFrame& f, bool turned) {
    const bool sent = (f.direction == "tx") != turned;
    std::string hex;
    for (std::uint8_t b : f.bytes) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return std::string(sent ? "tx " : "rx ") + f.name + " " +
           (f.index < 0 ? "-" : std::to_string(f.index)) + " " + std::to_string(f.length) + " " +
           (f.checksumOk ? "ok" : "bad") + " " + (hex.empty() ? "-" : hex);
}

// The lines of each connection: a new one starts with its handshake.
std::vector<std::vector<std::string>> Sessions(const std::vector<LoggedFrame>& frames,
                                               bool turned) {
    std::vector<std::vector<std::string>> sessions;
    for (const LoggedFrame& f : frames) {
        const std::string line = Seen(f, turned);
        if (sessions.empty() || line.rfind("tx CmdHandshake ", 0) == 0) sessions.emplace_back();
        sessions.back().push_back(line);
    }
    return sessions;
}

class CliTrace : public ::testing::Test {
protected:
    TestFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    ScopedEnvironment fast{"ORV_PACING_SCALE", "10"};
};

TEST_F(CliTrace, PullStoreAndPushTraceWhatTheProcessorLoggedAndNoPassword) {
    Bytes state = PatternAllModes();
    std::copy(kPanelPassword.begin(), kPanelPassword.end(), state.begin() + L::sys::kPanelPassword);
    std::copy(kSystemPassword.begin(), kSystemPassword.end(),
              state.begin() + L::sys::kSystemPassword);
    WriteBytes(folder / "state.dat", state);
    WriteBytes(folder / "in.dat", state);
    const auto log = folder / "frames.log";
    const auto trace = folder / "trace.txt";
    SimProgram sim(
        {"--load", (folder / "state.dat").string(), "--frames", log.string(), "--status", "1"});
    ASSERT_FALSE(sim.Path().empty());

    // The option before the command, among its arguments and as --trace=FILE:
    // each run appends to the same file.
    const auto pull = RunCli(
        {"--trace", trace.string(), "pull", "--port", sim.Path(), (folder / "now.dia").string()});
    ASSERT_EQ(pull.exitCode, 0) << pull.err;
    const auto store =
        RunCli({"store", "--port", sim.Path(), "--trace", trace.string(), "5", "TRACED"});
    ASSERT_EQ(store.exitCode, 0) << store.err;
    const auto push = RunCli(
        {"push", "--port", sim.Path(), (folder / "in.dat").string(), "--trace=" + trace.string()});
    ASSERT_EQ(push.exitCode, 0) << push.err;

    // Every frame the tool wrote has reached the processor's log before it stops.
    const auto tool = ReadTrace(trace);
    const auto written = std::count_if(tool.begin(), tool.end(),
                                       [](const LoggedFrame& f) { return f.direction == "tx"; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::ptrdiff_t(ReadFrameLog(log).size()) < written &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(sim.Stop(), 0);
    const auto processor = ReadTrace(log);

    const auto toolSessions = Sessions(tool, false);
    const auto processorSessions = Sessions(processor, true);
    ASSERT_EQ(toolSessions.size(), 3u);
    ASSERT_EQ(processorSessions.size(), 3u);
    for (std::size_t s = 0; s < 3; ++s) {
        SCOPED_TRACE("session " + std::to_string(s));
        const auto& mine = toolSessions[s];
        auto theirs = processorSessions[s];
        // The processor may have answered a last frame the tool closed before
        // taking in; nothing else may differ.
        if (theirs.size() == mine.size() + 1 && theirs.back().rfind("rx ", 0) == 0)
            theirs.pop_back();
        EXPECT_EQ(mine, theirs);
    }

    const auto has = [&](const std::string& line) {
        return std::count_if(tool.begin(), tool.end(),
                             [&](const LoggedFrame& f) { return Seen(f, false) == line; });
    };
    EXPECT_EQ(has("rx CmdReadSystem - 68 ok -"), 3) << "the system block of every read-back";
    EXPECT_EQ(has("tx CmdSystemPassword - 14 ok -"), 1) << "the store's password";
    EXPECT_EQ(has("tx CmdWriteSystem - 69 ok -"), 1) << "the pushed system block";
    for (const auto& file : {trace, log}) {
        const std::string text = Slurp(file);
        for (const char* secret : kPasswordHex)
            EXPECT_EQ(text.find(secret), std::string::npos) << file << " holds " << secret;
    }
    for (const LoggedFrame& f : tool) EXPECT_GE(f.at, 0.0);
}

// A processor that garbles the answer carrying its system block (another
// code, a block cut short) fails the pull; the trace of it still holds no
// password.
TEST_F(CliTrace, AGarbledSystemBlockLeavesNoPasswordInTheTrace) {
    Bytes state = PatternAllModes();
    std::copy(kPanelPassword.begin(), kPanelPassword.end(), state.begin() + L::sys::kPanelPassword);
    std::copy(kSystemPassword.begin(), kSystemPassword.end(),
              state.begin() + L::sys::kSystemPassword);
    WriteBytes(folder / "state.dat", state);
    for (const char* fault : {"wrong-code", "short-read"}) {
        SCOPED_TRACE(fault);
        const auto trace = folder / (std::string(fault) + ".txt");
        SimProgram sim({"--load", (folder / "state.dat").string(), "--fault", fault, "--fault-code",
                        std::to_string(CmdReadSystem)});
        ASSERT_FALSE(sim.Path().empty());
        const auto r = RunCli({"--trace", trace.string(), "pull", "--port", sim.Path(),
                               (folder / "now.dia").string()});
        EXPECT_NE(r.exitCode, 0);
        ASSERT_EQ(sim.Stop(), 0);
        const auto traced = ReadTrace(trace);
        EXPECT_TRUE(std::any_of(traced.begin(), traced.end(), [](const LoggedFrame& f) {
            return f.direction == "rx" && f.bytes.empty();
        })) << "the garbled block is traced, without its bytes";
        const std::string text = Slurp(trace);
        for (const char* secret : kPasswordHex)
            EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
}

TEST_F(CliTrace, ATraceFileThatCannotBeOpenedStopsTheCommandBeforeItConnects) {
    SimProgram sim({"--frames", (folder / "frames.log").string()});
    ASSERT_FALSE(sim.Path().empty());
    struct Case {
        std::string trace;
        std::string reason;
    };
    // A FIFO nobody reads: opening it to write would wait for a reader.
    const auto fifo = folder / "trace.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Case cases[] = {
        {(folder / "no-such-folder" / "trace.txt").string(),
         " cannot be opened: No such file or directory"},
        {folder.Path().string(), " cannot be opened: Is a directory"},
        {fifo.string(), " is not a regular file or a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        const auto r = RunCliWithin(std::chrono::milliseconds(60000),
            {"--trace", c.trace, "pull", "--port", sim.Path(), (folder / "now.dia").string()});
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "orv-cli: The trace file " + c.trace + c.reason + "\n");
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "now.dia"));
    ASSERT_EQ(sim.Stop(), 0);
    EXPECT_TRUE(ReadTrace(folder / "frames.log").empty()) << "nothing reached the processor";
}

// A trace that fills the disk: the command does its work and says the trace
// has gaps, so an installer does not send it as a whole one.
TEST_F(CliTrace, ATraceThatCannotBeWrittenIsReportedAndTheCommandStillRuns) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    SimProgram sim({});
    ASSERT_FALSE(sim.Path().empty());
    const auto r = RunCli(
        {"--trace", "/dev/full", "pull", "--port", sim.Path(), (folder / "now.dia").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("orv-cli: warning: Writing the trace file /dev/full failed: " +
                                 std::string(std::strerror(ENOSPC)) + "\n"));
    EXPECT_TRUE(std::filesystem::exists(folder / "now.dia"));
}

}  // namespace
}  // namespace orv
