// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli diff and apply as separate processes: differences of mode files,
// stored modes and the processor by parameter name with diff's exit codes,
// and a chosen set of parameters applied into a file (atomically, nothing
// else changed, nothing at all on a failure) or into orv-sim on a
// pseudo-terminal (only the chosen channel changes there).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "CliImages.h"
#include "CliProcess.h"
#include "ModeFileFolder.h"
#include "SimProgram.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using namespace orv::testing;
using ::testing::HasSubstr;
namespace L = layout;

class CliCompare : public ::testing::Test {
protected:
    // a.dia: the start-up defaults; b.dia: a few parameters changed.
    void SetUp() override {
        a = files.SaveMode("a.dia");
        files.Set("mic-a.eq.3.gain", "-6.0");
        files.Set("out-2.delay", "12.5");
        files.Set("music-a.lpf.slope", "24dB Butuerworth");
        files.Set("system.input", "COAX");
        b = files.SaveMode("b.dia");
    }
    ModeFileFolder files{"orv-cli-compare-"};
    std::string a, b;
};

TEST_F(CliCompare, DiffListsEachDifferingParameterAndExitsAsDiffDoes) {
    auto r = RunCli({"diff", a, b});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out,
              "music-a.lpf.slope  ByPass  24dB Butuerworth\n"
              "mic-a.eq.3.gain    0.0 dB  -6.0 dB\n"
              "out-2.delay        0.0 ms  12.5 ms\n"
              "system.input       Auto    COAX\n");
    r = RunCli({"diff", b, b});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");

    // Narrowed to sections: the same within them is exit code 0.
    r = RunCli({"diff", a, b, "--section", "mic-a", "--section", "out-2"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "mic-a.eq.3.gain  0.0 dB  -6.0 dB\nout-2.delay      0.0 ms  12.5 ms\n");
    r = RunCli({"diff", a, b, "--section", "echo-a"});
    EXPECT_EQ(r.exitCode, 0);

    r = RunCli({"diff", b, a, "--json", "--section", "system"});
    EXPECT_EQ(r.exitCode, 1);
    auto json = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << r.out;
    EXPECT_EQ(json["same"], false);
    ASSERT_EQ(json["differences"].size(), 1u);
    auto& d = json["differences"][0];
    EXPECT_EQ(d["name"], "system.input");
    EXPECT_EQ(d["section"], "system");
    EXPECT_EQ(d["a"]["value"], "COAX");
    EXPECT_EQ(d["a"]["raw"], 3);
    EXPECT_EQ(d["b"]["value"], "Auto");
}

TEST_F(CliCompare, DiffTakesStoredModesOfAnAllModesFile) {
    Bytes dat = BaselineAllModes();
    StoredIn(dat, 5).Set(L::mode::kMicA + L::mic::kFeedback, 3);
    StoredIn(dat, 18).Set(L::mode::kMicB + L::mic::kFeedback, 1);
    const std::string all = files / "all.dat";
    WriteBytes(all, dat);

    auto r = RunCli({"diff", all + ":5", all + ":F2"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "mic-a.feedback  FB.EX3  OFF\nmic-b.feedback  OFF     FB.EX1\n");
    EXPECT_EQ(RunCli({"diff", all + ":1", all + ":2"}).exitCode, 0);

    // Mistakes: usage (64) before any file is read, a bad file (3).
    const std::string shortFile = files.Text("short.dia", "too short");
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"diff", all, a}, 64, "name one of its modes"},
        {{"diff", all + ":22", a}, 64, "1..21 or F1..F5"},
        {{"diff", a, "notes.txt"}, 64, "not a tuning"},
        {{"diff", a, b, "--section", "music"}, 64, "sections: music-a, music-b"},
        {{"diff", "device", "device"}, 64, "only one side"},
        {{"diff", a, b, "--port", "/dev/null"}, 64, "--port goes with"},
        {{"diff", a}, 64, "exactly A and B"},
        {{"diff", a, shortFile}, 3, "MusicFile read Error"},
        {{"diff", a, files / "missing.dia"}, 3, "File read Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.code);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliCompare, ApplyIntoAFileChangesOnlyTheChosenParameters) {
    const std::string target = files / "target.dia";
    std::filesystem::copy_file(a, target);
    auto r = RunCli({"apply", b, "--only", "mic-*", "out-*.delay", "--into", target});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "mic-a.eq.3.gain  0.0 dB -> -6.0 dB\nout-2.delay      0.0 ms -> 12.5 ms\n");

    // Byte for byte: the defaults with exactly these two fields set.
    ParameterImage expected;
    expected.LoadDefaults();
    SetParameter(expected, "mic-a.eq.3.gain", "-6.0");
    SetParameter(expected, "out-2.delay", "12.5");
    const ModeFile::Bytes want = ModeFile::Capture(expected);
    EXPECT_EQ(ReadBytes(target), Bytes(want.begin(), want.end()));
    r = RunCli({"diff", b, target});
    EXPECT_EQ(
        r.out,
        "music-a.lpf.slope  24dB Butuerworth  ByPass\nsystem.input       COAX              Auto\n");

    // Again: nothing changes and the file is not rewritten.
    const auto written = std::filesystem::last_write_time(target);
    r = RunCli({"apply", b, "--only", "mic-*", "--into", target});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("nothing to change"));
    EXPECT_EQ(std::filesystem::last_write_time(target), written);
}

TEST_F(CliCompare, ApplyKeepsTheControlsRulesForLinksAndMaximums) {
    // Source: music linked, a band of A changed; master music above the
    // target's maximum, which the source raises.
    files.Set("link.music", "ON");
    files.Set("music-a.eq.2.gain", "4.0");
    files.Set("max.music", "80");
    files.Set("master.music", "75");
    const std::string source = files.SaveMode("linked.dia");  // the save copies A to B
    const std::string target = files / "target.dia";
    std::filesystem::copy_file(a, target);
    RunCli({"set", target, "max.music=40"});

    auto r = RunCli({"apply", source, "--only", "master.music", "--into", target});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("master.music is limited to max.music (40)"));
    r = RunCli({"apply", source, "--only", "master.music", "max.music", "music-b.eq.2.gain",
                "music-a.eq.2.gain", "link.music", "--into", target});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "max.music          40 -> 80\n"
              "link.music         OFF -> ON\n"
              "master.music       40 -> 75\n"
              "music-a.eq.2.gain  0.0 dB -> 4.0 dB\n"
              "music-b.eq.2.gain  0.0 dB -> 4.0 dB\n");
    // Music B follows the target's own music A: the source's low-pass slope
    // was not chosen, so B keeps A's. Linked on both sides, B plays A's
    // values on either: the difference is A's alone.
    r = RunCli({"diff", source, target, "--section", "music-a", "--section", "music-b"});
    EXPECT_EQ(r.out, "music-a.lpf.slope  24dB Butuerworth  ByPass\n");
}

TEST_F(CliCompare, AFailedApplyLeavesTheTargetFileByteIdentical) {
    const std::string target = files / "target.dia";
    std::filesystem::copy_file(a, target);
    const Bytes before = ReadBytes(target);
    const std::string shortFile = files.Text("short.dia", "too short");
    const std::string all = files / "all.dat";
    WriteBytes(all, BaselineAllModes());
    const Bytes allBefore = ReadBytes(all);
    const std::string apply =
        "'" + CliPath().string() + "' apply '" + b + "' --only 'mic-*' --into '" + target + "'";
    const struct {
        std::string what;
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {"a pattern that matches nothing",
         {"apply", b, "--only", "mic-*", "--only", "mic-c.*", "--into", target},
         64,
         "'mic-c.*' matches no parameter"},
        {"a short source",
         {"apply", shortFile, "--only", "mic-*", "--into", target},
         3,
         "MusicFile read Error"},
        {"a target of another kind",
         {"apply", b, "--only", "mic-*", "--into", all},
         64,
         "--into takes a mode file"},
        {"no pattern", {"apply", b, "--into", target}, 64, "--only PATTERN"},
        // The file system refuses the new file half-way: files of at most
        // 512 bytes (the shell ignores the signal, so the write fails).
        {"a write that fails",
         {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 1; exec " + apply},
         1,
         "MusicFile Write Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = c.args.front() == "/bin/sh"
                                    ? RunProgram("/bin/sh", {c.args.begin() + 1, c.args.end()})
                                    : RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.code) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_EQ(ReadBytes(target), before);
        EXPECT_EQ(ReadBytes(all), allBefore);
    }
    // No temporary file is left beside it.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(files.Path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names,
              (std::set<std::string>{"a.dia", "b.dia", "target.dia", "short.dia", "all.dat"}));
}

TEST_F(CliCompare, AgainstTheProcessor) {
    TestFolder folder{"compare-device"};
    ScopedEnvironment fast{"ORV_PACING_SCALE", "10"};
    WriteBytes(folder / "start.dat", BaselineAllModes());
    // The port is a link in the test's own folder, which the processor removes
    // when it ends: the pseudo-terminal's number may be another test's next.
    const std::string port = (folder / "processor").string();
    SimProgram sim({"--load", (folder / "start.dat").string(), "--frames",
                    (folder / "frames.log").string(), "--link", port});
    ASSERT_FALSE(sim.Path().empty());
    // The processor plays stored mode 2 of the baseline, the defaults.
    const std::string start = (folder / "start.dia").string();
    ASSERT_EQ(RunCli({"pull", "--port", port, start}).exitCode, 0);
    const std::size_t logged = ReadFrameLog(folder / "frames.log").size();

    // A source that differs from the processor in mic A, mic B and music A.
    files.Set("mic-a.limiter.threshold", "-10");
    files.Set("mic-b.feedback", "FB.EX2");
    files.Set("master.music", "60");
    files.Set("master.mic", "50");
    files.Set("master.effect", "40");
    const std::string source = files.SaveMode("source.dia");
    auto r = RunCli({"apply", source, "--only", "mic-a.*", "--port", port});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "mic-a.limiter.threshold  -22 dBV -> -10 dBV\nmic-a.eq.3.gain          0.0 dB -> "
              "-6.0 dB\n");

    // Only mic A's frames went out, and only mic A changed in the processor.
    std::vector<std::pair<int, int>> sent;
    const auto log = ReadFrameLog(folder / "frames.log");
    const std::set<int> reads{CmdHandshake, CmdReadName, CmdReadSystem,
                              CmdReadMode,  CmdPollA,    CmdPollB};
    for (std::size_t i = logged; i < log.size(); ++i)
        if (!reads.count(log[i].code)) sent.emplace_back(log[i].code, log[i].index);
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{CmdEqBand, 42}, {CmdLimiter, 0}}));
    const std::string after = (folder / "after.dia").string();
    ASSERT_EQ(RunCli({"pull", "--port", port, after}).exitCode, 0);
    const Bytes was = ReadBytes(start), now = ReadBytes(after);
    ASSERT_EQ(was.size(), now.size());
    for (std::size_t i = 0; i < was.size(); ++i) {
        const std::size_t inMode = i - ModeFile::kModeOffset;
        const bool micA = i >= ModeFile::kModeOffset && inMode >= L::mode::kMicA &&
                          inMode < L::mode::kMicA + L::mic::kSize;
        if (!micA) {
            EXPECT_EQ(was[i], now[i]) << "byte " << i;
        }
    }

    // diff with the processor: what is left is mic B, music A and the input.
    r = RunCli({"diff", "device", source, "--port", port});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out,
              "music-a.lpf.slope  ByPass  24dB Butuerworth\n"
              "mic-b.feedback     OFF     FB.EX2\n"
              "out-2.delay        0.0 ms  12.5 ms\n"
              "system.input       Auto    COAX\n");
    // The processor as the source, into a file.
    const std::string target = files / "target.dia";
    std::filesystem::copy_file(b, target);
    r = RunCli({"apply", "device", "--only", "out-2.*", "--into", target, "--port", port});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "out-2.delay  12.5 ms -> 0.0 ms\n");
    EXPECT_EQ(RunCli({"diff", "device", target, "--port", port, "--section", "out-2"}).exitCode, 0);

    // A new scene reaches the processor before the outputs it selects.
    files.Set("scene", "Disco");
    files.Set("out-3.mute", "ON");
    const std::string disco = files.SaveMode("disco.dia");
    std::size_t from = ReadFrameLog(folder / "frames.log").size();
    r = RunCli({"apply", disco, "--only", "out-3.mute", "scene", "--port", port});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "scene       Sing -> Disco\nout-3.mute  OFF -> ON\n");
    sent.clear();
    const auto more = ReadFrameLog(folder / "frames.log");
    for (std::size_t i = from; i < more.size(); ++i)
        if (!reads.count(more[i].code)) sent.emplace_back(more[i].code, more[i].index);
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{CmdOutputScene, 2}, {CmdOutputMute, 3}}));
    r = RunCli(
        {"diff", "device", disco, "--port", port, "--section", "out-3", "--section", "mode"});
    EXPECT_EQ(r.exitCode, 0) << r.out;

    // With the processor gone its link is gone too, and diff fails.
    ASSERT_EQ(sim.Stop(), 0);
    ASSERT_FALSE(std::filesystem::exists(port));
    EXPECT_EQ(RunCli({"diff", "device", source, "--port", port}).exitCode, 2);
}

}  // namespace
}  // namespace orv
