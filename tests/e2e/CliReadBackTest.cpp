// SPDX-License-Identifier: GPL-3.0-or-later
// What each orv-cli command that connects asks the processor for: the
// handshake, then only the blocks it uses (a value's block, the system block
// for a store's password, nothing before a recall), and its own frames. A
// pull of all modes and a push keep the whole read-back. The values a
// command reads from fewer blocks are those it read from all of them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "CliImages.h"
#include "CliProcess.h"
#include "SimProgram.h"
#include "image/ParameterNames.h"
#include "link/frame/CommandCode.h"

namespace orv {
namespace {

using namespace orv::testing;

// A frame as the processor's log names it: code and index (-1 where the log
// keeps no index: the frames that carry a password or the system block).
using Sent = std::pair<int, int>;

std::vector<Sent> Frames(std::initializer_list<std::vector<Sent>> parts) {
    std::vector<Sent> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Sent> Range(int code, int first, int last) {
    std::vector<Sent> frames;
    for (int i = first; i <= last; ++i) frames.emplace_back(code, i);
    return frames;
}

const std::vector<Sent> kHandshake = {{CmdHandshake, 0}};
const std::vector<Sent> kSystem = {{CmdReadSystem, 0}};
const std::vector<Sent> kMode = {{CmdReadMode, 0}};
// The window's read-back: 22 names, the system block, the current mode.
const std::vector<Sent> kEverything =
    Frames({Range(CmdReadName, 0, 21), kSystem, kMode});

class CliReadBack : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(folder / "start.dat", PatternAllModes());
        sim = std::make_unique<SimProgram>(std::vector<std::string>{
            "--load", (folder / "start.dat").string(), "--frames",
            (folder / "frames.log").string(), "--status", "1"});
        ASSERT_FALSE(sim->Path().empty());
    }
    // Runs orv-cli with --port after the command word; `file` names in the
    // arguments become paths in the test's folder.
    ProcessResult Cli(std::vector<std::string> args) {
        for (std::string& a : args)
            if (a.ends_with(".dia") || a.ends_with(".dat")) a = (folder / a).string();
        args.insert(args.begin() + 1, {"--port", sim->Path()});
        return RunCli(args);
    }
    // What the processor received since its log held `from` frames, level
    // polls left out.
    std::vector<Sent> SentSince(std::size_t from) {
        const std::vector<LoggedFrame> log = ReadFrameLog(folder / "frames.log");
        std::vector<Sent> sent;
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].code != CmdPollA && log[i].code != CmdPollB)
                sent.emplace_back(log[i].code, log[i].index);
        return sent;
    }
    std::size_t Logged() { return ReadFrameLog(folder / "frames.log").size(); }

    TestFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    ScopedEnvironment fast{"ORV_PACING_SCALE", "10"};
    std::unique_ptr<SimProgram> sim;
};

TEST_F(CliReadBack, EachCommandSendsTheHandshakeTheBlocksItUsesAndItsOwnFrames) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<Sent> sent;
    };
    // In this order against one processor: the first pull writes the file the
    // later commands compare with, apply and push.
    const Case cases[] = {
        {{"pull", "a.dia"}, 0, Frames({kHandshake, kSystem, kMode})},
        {{"get", "master.music"}, 0, Frames({kHandshake, kSystem})},
        {{"get", "music-a.eq.1.gain", "out-3.mute"}, 0, Frames({kHandshake, kMode})},
        {{"get", "out-3.mute", "max.mic"}, 0, Frames({kHandshake, kSystem, kMode})},
        {{"set", "music-a.eq.1.gain=3.0"}, 0,
         Frames({kHandshake, kSystem, kMode, {{CmdEqBand, 0}}})},
        {{"volume", "mic", "20"}, 0, Frames({kHandshake, kSystem, kMode, {{CmdMasterVolume, 1}}})},
        {{"mute", "out-6", "on"}, 0, Frames({kHandshake, kSystem, kMode, {{CmdOutputMute, 6}}})},
        {{"diff", "device", "a.dia"}, 1, Frames({kHandshake, kSystem, kMode})},
        {{"apply", "a.dia", "--only", "music-a.eq.1.gain"}, 0,
         Frames({kHandshake, kSystem, kMode, {{CmdEqBand, 0}}})},
        {{"apply", "device", "--into", "a.dia", "--only", "out-6.mute"}, 0,
         Frames({kHandshake, kSystem, kMode})},
        {{"recall", "3"}, 0, Frames({kHandshake, {{CmdRecallMode, 3}}, kSystem})},
        {{"store", "5", "Mine"}, 0,
         Frames({kHandshake, kSystem, {{CmdSystemPassword, -1}, {CmdStoreMode, 5}}})},
        // All modes: the whole read-back, then the 21 stored modes.
        {{"pull", "a.dat"}, 0, Frames({kHandshake, kEverything, Range(CmdReadMode, 1, 21)})},
        {{"push", "a.dia"}, 0, Frames({kHandshake, kEverything, {{CmdWriteMode, 0}}})},
        {{"push", "a.dat"}, 0,
         Frames({kHandshake, kEverything, Range(CmdWriteMode, 1, 21), {{CmdWriteSystem, -1}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const std::size_t before = Logged();
        const ProcessResult r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(SentSince(before), c.sent);
    }
}

// The lines of `get` for every name of an area, read once with the blocks of
// that area alone and once with both blocks read (a name of the other area
// added), are the same.
TEST_F(CliReadBack, ValuesReadFromTheirOwnBlockAreThoseOfAWholeRead) {
    std::vector<std::string> system, mode;
    for (const ParameterRow& entry : ParameterTable())
        (entry.area == ImageBlock::System ? system : mode).push_back(entry.name);
    ASSERT_FALSE(system.empty());
    ASSERT_FALSE(mode.empty());
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::string other;  // a name of the other area
        std::vector<Sent> reads;
    };
    const Case cases[] = {
        {"system block", system, mode.front(), Frames({kHandshake, kSystem})},
        {"current mode", mode, system.front(), Frames({kHandshake, kMode})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> alone{"get"};
        alone.insert(alone.end(), c.names.begin(), c.names.end());
        std::vector<std::string> both = alone;
        both.push_back(c.other);

        std::size_t before = Logged();
        const ProcessResult own = Cli(alone);
        ASSERT_EQ(own.exitCode, 0) << own.err;
        EXPECT_EQ(SentSince(before), c.reads);
        before = Logged();
        const ProcessResult whole = Cli(both);
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        EXPECT_EQ(SentSince(before), Frames({kHandshake, kSystem, kMode}));

        // Every line of the first run, in order, then the other area's line.
        EXPECT_EQ(whole.out.substr(0, own.out.size()), own.out);
        EXPECT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'),
                  static_cast<long>(c.names.size() + 1));
    }
}

}  // namespace
}  // namespace orv
