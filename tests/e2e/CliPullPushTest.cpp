// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli pull and push against orv-sim on a pseudo-terminal, each a separate
// process as a user runs them: the files pulled are the processor's state byte
// for byte, the frames pushed are the files' content, and a processor that is
// silent or breaks off leaves no file and no harm behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "CliImages.h"
#include "CliProcess.h"
#include "ScriptedProcessor.h"
#include "SimProgram.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "support/PtyPair.h"

namespace orv {
namespace {

using namespace orv::testing;
using ::testing::HasSubstr;
namespace L = layout;

Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t size) {
    return Bytes(bytes.begin() + std::ptrdiff_t(offset),
                 bytes.begin() + std::ptrdiff_t(offset + size));
}

std::vector<LoggedFrame> FramesWithCode(const std::vector<LoggedFrame>& frames, int code) {
    std::vector<LoggedFrame> out;
    std::copy_if(frames.begin(), frames.end(), std::back_inserter(out),
                 [code](const LoggedFrame& f) { return f.code == code; });
    return out;
}

std::size_t FilesIn(const std::filesystem::path& folder) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(folder),
                                     std::filesystem::directory_iterator()));
}

// orv-cli with its standard error on a terminal; what the terminal showed.
std::string RunCliOnTerminal(const std::vector<std::string>& args) {
    orv::test::PtyPair terminal;
    if (!terminal.Ok()) return {};
    const std::string program = CliPath().string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(terminal.SlavePath().c_str(), O_RDWR | O_NOCTTY);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        std::vector<std::string> argStrings{program};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStrings) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    std::string shown;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        const Bytes got = terminal.Read(4096, std::chrono::milliseconds(20));
        shown.append(got.begin(), got.end());
    }
    const Bytes rest = terminal.Read(4096, std::chrono::milliseconds(20));
    return shown.append(rest.begin(), rest.end());
}

class CliPullPush : public ::testing::Test {
protected:
    TestFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    ScopedEnvironment fast{"ORV_PACING_SCALE", "10"};
};

TEST_F(CliPullPush, PullSavesTheCurrentModeAndAllModesByteForByte) {
    const Bytes state = PatternAllModes();
    WriteBytes(folder / "state.dat", state);
    SimProgram sim(
        {"--load", (folder / "state.dat").string(), "--dump-dat", (folder / "dump.dat").string()});
    ASSERT_FALSE(sim.Path().empty());

    const auto mode = RunCli({"pull", "--port", sim.Path(), (folder / "now.dia").string()});
    EXPECT_EQ(mode.exitCode, 0) << mode.err;
    const auto all = RunCli({"pull", "--port", sim.Path(), (folder / "all.dat").string()});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_THAT(all.err, HasSubstr("Reading all modes"));
    ASSERT_EQ(sim.Stop(), 0);

    const Bytes dump = ReadBytes(folder / "dump.dat");
    ASSERT_EQ(dump, state);  // reading changed nothing on the processor
    // The mode file: the system block and the current mode, which the
    // processor took from stored mode 3 when it loaded the image.
    Bytes expectedMode = Slice(dump, 0, L::sys::kSize);
    const Bytes current = Slice(dump, L::StoredMode(3), L::mode::kSize);
    expectedMode.insert(expectedMode.end(), current.begin(), current.end());
    EXPECT_EQ(ReadBytes(folder / "now.dia"), expectedMode);
    EXPECT_EQ(ReadBytes(folder / "all.dat"), dump);
}

TEST_F(CliPullPush, PushOfAModeFileWritesTheWholeModeOnceAndWaitsOutTheSettlePause) {
    // The real pacing: the processor needs 3 s after a whole-mode write, and
    // push must not end before that write was acknowledged.
    ScopedEnvironment real{"ORV_PACING_SCALE", nullptr};
    const Bytes pattern = PatternAllModes();
    Bytes file = Slice(pattern, 0, L::sys::kSize);
    const Bytes mode = Slice(pattern, L::StoredMode(7), L::mode::kSize);
    file.insert(file.end(), mode.begin(), mode.end());
    WriteBytes(folder / "in.dia", file);
    WriteBytes(folder / "state.dat", BaselineAllModes());
    SimProgram sim({"--load", (folder / "state.dat").string(), "--frames",
                    (folder / "frames.log").string(), "--dump-dat",
                    (folder / "dump.dat").string()});

    const auto start = std::chrono::steady_clock::now();
    const auto r = RunCli({"push", "--port", sim.Path(), (folder / "in.dia").string()});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GE(took, std::chrono::milliseconds(3000));
    ASSERT_EQ(sim.Stop(), 0);

    const auto writes = FramesWithCode(ReadFrameLog(folder / "frames.log"), CmdWriteMode);
    ASSERT_EQ(writes.size(), 1u);
    // The mode as loaded: links applied (none are set) and byte 2711 the sum.
    Bytes expected = mode;
    unsigned sum = 0;
    for (std::uint8_t b : expected) sum += b;
    expected[L::mode::kSum] = std::uint8_t(sum);
    EXPECT_EQ(writes[0].bytes, FrameBytes(CmdWriteMode, 0, expected));
    // Nothing but reads, the write and polls: the load went out as one transfer.
    for (const LoggedFrame& f : ReadFrameLog(folder / "frames.log"))
        EXPECT_THAT((std::vector<int>{CmdHandshake, CmdReadName, CmdReadSystem, CmdReadMode,
                                      CmdWriteMode, CmdPollA, CmdPollB}),
                    ::testing::Contains(f.code));
    // The system block of the processor is untouched by a mode file.
    EXPECT_EQ(Slice(ReadBytes(folder / "dump.dat"), 0, L::sys::kSize),
              Slice(BaselineAllModes(), 0, L::sys::kSize));
}

TEST_F(CliPullPush, PushOfAnAllModesFileWritesTheStoredModesAndTheSystemBlock) {
    const Bytes pattern = PatternAllModes();
    WriteBytes(folder / "in.dat", pattern);
    WriteBytes(folder / "state.dat", BaselineAllModes());
    SimProgram sim({"--load", (folder / "state.dat").string(), "--frames",
                    (folder / "frames.log").string(), "--dump-dat",
                    (folder / "dump.dat").string()});
    const auto r = RunCli({"push", "--port", sim.Path(), (folder / "in.dat").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(sim.Stop(), 0);

    const auto frames = ReadFrameLog(folder / "frames.log");
    const auto writes = FramesWithCode(frames, CmdWriteMode);
    ASSERT_EQ(writes.size(), 21u);
    for (int k = 1; k <= 21; ++k)
        EXPECT_EQ(writes[std::size_t(k - 1)].bytes,
                  FrameBytes(CmdWriteMode, std::uint8_t(k),
                             Slice(pattern, L::StoredMode(std::size_t(k)), L::mode::kSize)))
            << "stored mode " << k;
    EXPECT_EQ(FramesWithCode(frames, CmdWriteSystem).size(), 1u);

    // The processor now holds the file, apart from its passwords, which only
    // the password commands change.
    Bytes dump = ReadBytes(folder / "dump.dat");
    Bytes expected = pattern;
    const Bytes baseline = BaselineAllModes();
    std::copy(baseline.begin() + L::sys::kPanelPassword,
              baseline.begin() + L::sys::kSystemPassword + L::sys::kSystemPasswordSize,
              expected.begin() + L::sys::kPanelPassword);
    EXPECT_EQ(dump, expected);
}

TEST_F(CliPullPush, ProgressIsABarOnATerminalAndPlainLinesElsewhere) {
    WriteBytes(folder / "state.dat", PatternAllModes());
    SimProgram sim({"--load", (folder / "state.dat").string()});
    const std::string shown =
        RunCliOnTerminal({"pull", "--port", sim.Path(), (folder / "a.dat").string()});
    EXPECT_THAT(shown, HasSubstr("\rReading the processor [" + std::string(30, '#') + "] 24/24"));
    EXPECT_THAT(shown, HasSubstr("\rReading all modes [" + std::string(30, '#') + "] 21/21"));
    EXPECT_THAT(shown, HasSubstr("saved"));

    const auto logged = RunCli({"pull", "--port", sim.Path(), (folder / "b.dia").string()});
    EXPECT_EQ(logged.exitCode, 0);
    EXPECT_EQ(logged.err.find('\r'), std::string::npos);
    EXPECT_THAT(logged.err,
                HasSubstr("Reading the processor: 2 frames\nReading the processor: done\n"));
}

TEST_F(CliPullPush, NoProcessorAnsweringExitsWith2AndWritesNothing) {
    SimProgram silent({"--fault", "no-reply"});
    struct Case {
        std::string name;
        std::vector<std::string> ports;
    };
    // A device that acknowledges every frame (status 0) and answers none: the
    // handshake never counts as answered.
    ScriptedProcessor acknowledging(
        [](const Bytes& request, Bytes) { return FrameBytes(request[4], 0); });
    const Case cases[] = {
        {"a silent processor", {silent.Path()}},
        {"a device that acknowledges the handshake without answering it", {acknowledging.Path()}},
        {"a port that does not exist", {(folder / "no-such-port").string()}},
        {"neither", {(folder / "no-such-port").string(), silent.Path()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* out : {"out.dia", "out.dat"}) {
            std::vector<std::string> args{"pull"};
            for (const std::string& p : c.ports) args.insert(args.end(), {"--port", p});
            args.push_back((folder / out).string());
            const auto r = RunCli(args);
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_THAT(r.err, HasSubstr("Unable to Open Device!"));
            EXPECT_FALSE(std::filesystem::exists(folder / out));
        }
    }
    const auto push = RunCli({"push", "--port", silent.Path(), (folder / "none.dia").string()});
    EXPECT_EQ(push.exitCode, 3);  // the file is read before anything is connected
}

TEST_F(CliPullPush, AProcessorBreakingOffMidReadLeavesTheOldFileIntact) {
    WriteBytes(folder / "state.dat", PatternAllModes());
    const Bytes old(L::kAllModesSize, 0x5A);
    struct Case {
        std::string out;
        std::string breakAfter;  // frames answered before the processor goes quiet
    };
    // A .dia pull: the handshake, the system block, the current mode. A .dat
    // pull: the handshake, 22 names, the system block, the current mode, then
    // the 21 stored modes.
    const Case cases[] = {{"old.dia", "2"}, {"old.dat", "30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        WriteBytes(folder / c.out, old);
        SimProgram sim({"--load", (folder / "state.dat").string(), "--break-after", c.breakAfter});
        const auto r = RunCli({"pull", "--port", sim.Path(), (folder / c.out).string()});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_THAT(r.err, HasSubstr("nothing was written"));
        EXPECT_EQ(ReadBytes(folder / c.out), old);
    }
    EXPECT_EQ(FilesIn(folder.Path()), 3u);  // no temporary file left behind

    // A push that breaks off is no success either.
    SimProgram sim({"--load", (folder / "state.dat").string(), "--break-after", "30"});
    const auto push = RunCli({"push", "--port", sim.Path(), (folder / "state.dat").string()});
    EXPECT_EQ(push.exitCode, 1);
    EXPECT_THAT(push.err, HasSubstr("before the processor acknowledged every frame"));
}

TEST_F(CliPullPush, FileMistakesAreFoundBeforeTheProcessorIsRead) {
    WriteBytes(folder / "short.dia", Bytes(100, 0));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::string port = (folder / "no-such-port").string();
    const Case cases[] = {
        {{"pull", "--port", port, (folder / "out.txt").string()}, 3, "must end in .dia or .dat"},
        {{"pull", "--port", port, (folder / "no-folder" / "x.dia").string()},
         1,
         "MusicFile Write Error: No such file or directory"},
        {{"push", "--port", port, (folder / "short.dia").string()}, 3, "MusicFile read Error"},
        {{"push", "--port", port, (folder / "missing.dat").string()}, 3, "File read Error"},
        {{"push", "--port", port, (folder / "preset.txt").string()}, 3, "must end in .dia or .dat"},
        {{"pull", "--port", port}, 64, "usage: orv-cli pull"},
        {{"push", "--port"}, 64, "needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_THAT(r.err, ::testing::Not(HasSubstr("Unable to Open Device!")));
    }
}

}  // namespace
}  // namespace orv
