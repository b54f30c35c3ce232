// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli set, get, volume, mute, recall and store against orv-sim on a
// pseudo-terminal, as separate processes. A value set by name reaches the
// processor as the frame the change detection builds for it; the table below
// names, for every comparison group, the frame the wire format prescribes,
// built from the record bytes the processor started with.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>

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

// The mode the processor plays at the start: stored mode 2 of the baseline.
const Bytes& StartMode() {
    static const Bytes mode = [] {
        const Bytes dat = BaselineAllModes();
        return Bytes(dat.begin() + std::ptrdiff_t(L::StoredMode(2)),
                     dat.begin() + std::ptrdiff_t(L::StoredMode(2) + L::mode::kSize));
    }();
    return mode;
}

// A record of the start mode with some of its bytes changed.
Bytes Record(std::size_t offset, std::size_t size,
             std::initializer_list<std::pair<std::size_t, std::uint8_t>> changes) {
    Bytes r(StartMode().begin() + std::ptrdiff_t(offset),
            StartMode().begin() + std::ptrdiff_t(offset + size));
    for (const auto& [at, value] : changes) r.at(at) = value;
    return r;
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Channel ch's field in output set 1.
constexpr std::size_t Out(std::size_t ch, std::size_t field) {
    return L::mode::OutputChannel(0, ch) + field;
}

struct FrameCase {
    std::string assignment;
    std::uint8_t code;
    std::uint8_t index;
    Bytes payload;
};

std::vector<FrameCase> FrameTable() {
    using namespace L::mode;
    namespace mu = L::music;
    namespace mi = L::mic;
    namespace ec = L::echo;
    namespace rv = L::reverb;
    namespace o = L::output;
    constexpr std::size_t band = L::eqband::kSize, deq = L::dyneq::kSize;
    return {
        // 1 master volumes
        {"master.effect=30", CmdMasterVolume, 2, {30}},
        // 2 levels and buttons; outputs in the order 0 2 3 4 6 1 5 7, index
        // 5p + s + 8 for the first five, 5p + s + 18 for channels 1, 5, 7
        {"echo-a.repeat=50", CmdLevel, 0, {50}},
        {"echo-a.volume.on=ON", CmdLevelButton, 1, {1}},
        {"echo-b.direct=80", CmdLevel, 5, {80}},
        {"reverb.volume.on=ON", CmdLevelButton, 6, {1}},
        {"reverb.direct=70", CmdLevel, 7, {70}},
        {"out-0.mix.music=100", CmdLevel, 8, {100}},
        {"out-6.mix.mic.on=ON", CmdLevelButton, 29, {1}},
        {"out-1.mix.echo-b=50", CmdLevel, 46, {50}},
        {"out-5.mix.echo-b.on=ON", CmdLevelButton, 51, {1}},
        {"out-7.mix.reverb=20", CmdLevel, 57, {20}},
        // 3 EQ bands of every block
        {"music-a.eq.3.gain=-3.0", CmdEqBand, 2,
         Record(kMusicA + mu::kEq + 2 * band, band, {{2, 105}})},
        {"music-a.eq2.1.q=raw:20", CmdEqBand, 15, Record(kMusicA + mu::kEq2, band, {{3, 20}})},
        {"music-b.eq.1.type=LS", CmdEqBand, 20, Record(kMusicB + mu::kEq, band, {{4, 2}})},
        {"music-b.eq2.5.gain=6.0", CmdEqBand, 39,
         Record(kMusicB + mu::kEq2 + 4 * band, band, {{2, 150}})},
        {"mic-a.eq.20.gain=-24.0", CmdEqBand, 59,
         Record(kMicA + mi::kEq + 19 * band, band, {{2, 0}})},
        {"mic-a.eq2.2.type=HS", CmdEqBand, 61, Record(kMicA + mi::kEq2 + band, band, {{4, 3}})},
        {"mic-b.eq.1.gain=12", CmdEqBand, 65, Record(kMicB + mi::kEq, band, {{2, 180}})},
        {"mic-b.eq2.5.q=raw:50", CmdEqBand, 89,
         Record(kMicB + mi::kEq2 + 4 * band, band, {{3, 50}})},
        {"echo-a.eq.7.gain=1.0", CmdEqBand, 96,
         Record(kEchoA + ec::kEq + 6 * band, band, {{2, 125}})},
        {"reverb.eq.1.gain=-1.0", CmdEqBand, 97, Record(kReverb + rv::kEq, band, {{2, 115}})},
        {"echo-b.eq.4.type=P", CmdEqBand, 107, Record(kEchoB + ec::kEq + 3 * band, band, {{4, 1}})},
        {"out-0.eq.1.gain=2.0", CmdEqBand, 111, Record(Out(0, o::kEq), band, {{2, 130}})},
        {"out-3.eq.5.freq=raw:100", CmdEqBand, 145,
         Record(Out(3, o::kEq + 4 * band), band, {{0, 100}, {1, 0}})},
        {"out-7.eq.10.gain=-2.0", CmdEqBand, 190,
         Record(Out(7, o::kEq + 9 * band), band, {{2, 110}})},
        // 4 crossover pairs: only the record that changed
        {"music-a.lpf.slope=24dB Butuerworth", CmdCrossover, 0,
         Record(kMusicA + mu::kLowPass, 4, {{3, 8}})},
        {"mic-b.hpf.freq=raw:100", CmdCrossover, 3,
         Record(kMicB + mi::kHighPass, 4, {{1, 100}, {2, 0}})},
        {"reverb.hpf.slope=12dB Bessel", CmdCrossover, 5,
         Record(kReverb + rv::kHighPass, 4, {{3, 2}})},
        {"echo-b.lpf.freq=raw:300", CmdCrossover, 6,
         Record(kEchoB + ec::kLowPass, 4, {{1, 300 & 0xFF}, {2, 1}})},
        {"out-3.hpf.slope=6dB/ct", CmdCrossover, 10, Record(Out(3, o::kHighPass), 4, {{3, 1}})},
        {"music-b.main-hpf.freq=raw:50", CmdCrossover, 16,
         Record(kMusicB + mu::kMainHighPass, 4, {{1, 50}, {2, 0}})},
        // 5 times (u16, 0.1 ms)
        {"echo-a.pre-delay=150", CmdTime, 0, {0xDC, 0x05}},
        {"echo-b.right-delay=0", CmdTime, 7, {50, 0}},
        {"reverb.time=1000", CmdTime, 9, {0x10, 0x27}},
        {"out-2.delay=1.5", CmdTime, 12, {15, 0}},
        // 6 limiters: mic A, mic B, outputs 0 2 3 4 6, music A
        {"mic-a.limiter.threshold=-10", CmdLimiter, 0, Record(kMicA + mi::kLimiter, 4, {{0, 12}})},
        {"out-0.limiter.ratio=4.0", CmdLimiter, 2, Record(Out(0, o::kLimiter), 4, {{3, 10}})},
        {"out-4.limiter.threshold=raw:5", CmdLimiter, 5, Record(Out(4, o::kLimiter), 4, {{0, 5}})},
        {"out-6.limiter.release=Atk X8", CmdLimiter, 6, Record(Out(6, o::kLimiter), 4, {{2, 3}})},
        {"music-a.limiter.attack=45", CmdLimiter, 7, Record(kMusicA + mu::kLimiter, 4, {{1, 13}})},
        // 7 output mutes (mute, 0)
        {"out-3.mute=ON", CmdOutputMute, 3, {1, 0}},
        // 8 gains: the low nibble of system byte 9 first
        {"system.sensitivity=H", CmdGain, 0, {1}},
        {"mic-a.level=0.0", CmdGain, 1, {20}},
        {"mic-b.level=10.0", CmdGain, 2, {40}},
        {"system.gain.coax=2.0", CmdGain, 5, {24}},
        // 9 EQ bypass flags
        {"music-a.eq.bypass=ON", CmdEqBypass, 0, {1}},
        {"mic-b.eq2.bypass=ON", CmdEqBypass, 7, {1}},
        {"echo-b.eq.bypass=ON", CmdEqBypass, 10, {1}},
        {"out-7.eq.bypass=ON", CmdEqBypass, 18, {1}},
        // 11 dynamic-EQ bands
        {"music-a.deq.2.threshold=-10", CmdDynEq, 1,
         Record(kMusicA + mu::kDynEq + deq, deq, {{5, 38}})},
        {"music-b.deq.3.gain=-6.0", CmdDynEq, 5,
         Record(kMusicB + mu::kDynEq + 2 * deq, deq, {{2, 90}})},
        // 12 feedback suppression (0, value)
        {"mic-b.feedback=FB.EX2", CmdFeedback, 1, {0, 2}},
        // 13 pitch: the high nibble of system byte 9 as the index
        {"system.pitch=-2", CmdPitch, 5, {0, 0}},
        // 14 input selection in the index
        {"system.input=HDMI1", CmdInputSelect, 5, {}},
        // 15 noise gates, followed by 1 when the threshold is set
        {"mic-a.gate.threshold=-60", CmdNoiseGate, 0,
         Join(Record(kMicA + mi::kGate, 3, {{0, 18}}), {1})},
        {"music-a.gate.attack=raw:4", CmdNoiseGate, 2,
         Join(Record(kMusicA + mu::kGate, 3, {{1, 4}}), {0})},
        // 16 exciters: treble A/B of music and mic, then bass; 1 in front
        // when harmonics or timbre is set
        {"music-a.exciter.treble.harmonics=5", CmdExciter, 0,
         Join({1}, Record(kMusicA + mu::kTrebleExciter, 4, {{2, 5}}))},
        {"music-b.exciter.bass.freq=raw:200", CmdExciter, 5,
         Join({0}, Record(kMusicB + mu::kBassExciter, 4, {{0, 200}, {1, 0}}))},
        {"mic-b.exciter.bass.timbre=3", CmdExciter, 7,
         Join({1}, Record(kMicB + mi::kBassExciter, 4, {{3, 3}}))},
        // 17 maximum volumes (above the master volume: no clamp)
        {"max.mic=60", CmdMaxVolume, 1, {60}},
        // 18 phantom power, 19 remote control: the value in the index
        {"system.phantom=ON", CmdPhantomPower, 1, {}},
        {"system.remote=Enable", CmdRemote, 1, {}},
        // 10 link flags (last on the line: the outputs above are set first)
        {"link.surround=ON", CmdLink, 5, {1}},
    };
}

// The frames the processor received after the read-back, polls left out.
std::vector<Bytes> EditFrames(const std::vector<LoggedFrame>& log, std::size_t from = 0) {
    const std::set<int> reads{CmdHandshake, CmdReadName, CmdReadSystem,
                              CmdReadMode,  CmdPollA,    CmdPollB};
    std::vector<Bytes> out;
    for (std::size_t i = from; i < log.size(); ++i)
        if (!reads.count(log[i].code)) out.push_back(log[i].bytes);
    return out;
}

std::vector<Bytes> Sorted(std::vector<Bytes> frames) {
    std::sort(frames.begin(), frames.end());
    return frames;
}

class CliLiveEdit : public ::testing::Test {
protected:
    void StartSim(std::vector<std::string> extra = {}) {
        WriteBytes(folder / "start.dat", BaselineAllModes());
        std::vector<std::string> args{"--load",     (folder / "start.dat").string(),
                                      "--frames",   (folder / "frames.log").string(),
                                      "--dump-dat", (folder / "dump.dat").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<SimProgram>(args);
        ASSERT_FALSE(sim->Path().empty());
    }
    ProcessResult Cli(std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--port", sim->Path()});
        return RunCli(args);
    }
    std::vector<LoggedFrame> Log() { return ReadFrameLog(folder / "frames.log"); }
    // The edit frames since the log held `from` lines.
    std::vector<Bytes> NewEdits(std::size_t from) { return EditFrames(Log(), from); }

    TestFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    ScopedEnvironment fast{"ORV_PACING_SCALE", "10"};
    std::unique_ptr<SimProgram> sim;
};

TEST_F(CliLiveEdit, EveryComparisonGroupReachesTheProcessorAsItsExactFrame) {
    StartSim();
    const std::vector<FrameCase> table = FrameTable();
    std::vector<std::string> args{"set"};
    std::vector<Bytes> expected;
    for (const FrameCase& c : table) {
        args.push_back(c.assignment);
        expected.push_back(FrameBytes(c.code, c.index, c.payload));
    }
    const auto r = Cli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("music-a.eq.3.gain=-3.0\n"));
    EXPECT_THAT(r.out, HasSubstr("music-a.lpf.slope=24dB Butuerworth\n"));

    const std::vector<Bytes> got = EditFrames(Log());
    EXPECT_EQ(got.size(), table.size());
    // Frame by frame, so a mismatch names its assignment.
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_THAT(got, ::testing::Contains(expected[i])) << table[i].assignment;
    EXPECT_EQ(Sorted(got), Sorted(expected));

    // Read back from the processor, the values stand as set.
    auto get = Cli({"get", "music-a.eq.3.gain", "system.pitch", "system.sensitivity",
                    "out-5.mix.echo-b.on", "echo-a.pre-delay", "out-3.mute"});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out,
              "music-a.eq.3.gain=-3.0\nsystem.pitch=-2\nsystem.sensitivity=H\n"
              "out-5.mix.echo-b.on=ON\necho-a.pre-delay=150\nout-3.mute=ON\n");

    // The scene: its frame, and the outputs named after it on the same line
    // are those of the new scene's set, on the processor too.
    const std::size_t before = Log().size();
    const auto scene = Cli({"set", "scene=Disco", "out-0.mute=ON"});
    ASSERT_EQ(scene.exitCode, 0) << scene.err;
    EXPECT_EQ(NewEdits(before), (std::vector<Bytes>{FrameBytes(CmdOutputScene, 2),
                                                    FrameBytes(CmdOutputMute, 0, {1, 0})}));
    get = Cli({"get", "scene", "out-0.mute", "out-3.mute", "out-5.mix.echo-b.on"});
    EXPECT_EQ(get.out, "scene=Disco\nout-0.mute=ON\nout-3.mute=OFF\nout-5.mix.echo-b.on=OFF\n");
    get = Cli({"get", "scene=Sing"});
    EXPECT_EQ(get.exitCode, 64);
}

TEST_F(CliLiveEdit, LinkedChannelsFollowTheirLeaderAsInTheGui) {
    StartSim();
    ASSERT_EQ(Cli({"set", "link.music=ON"}).exitCode, 0);

    // An edit of music A while linked: only A's frame goes out (the
    // processor copies it), and both sides read back alike.
    std::size_t before = Log().size();
    auto r = Cli({"set", "music-a.eq.1.gain=3.0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(NewEdits(before),
              std::vector<Bytes>{FrameBytes(
                  CmdEqBand, 0, Record(L::mode::kMusicA + L::music::kEq, 5, {{2, 135}}))});
    r = Cli({"get", "music-a.eq.1.gain", "music-b.eq.1.gain"});
    EXPECT_EQ(r.out, "music-a.eq.1.gain=3.0\nmusic-b.eq.1.gain=3.0\n");

    // The linked side itself is refused, and nothing is sent.
    before = Log().size();
    r = Cli({"set", "music-b.eq.1.gain=1.0"});
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_THAT(r.err, HasSubstr("link.music is ON"));
    EXPECT_TRUE(NewEdits(before).empty());

    // Unlinked first on the same line, B is its own again.
    before = Log().size();
    r = Cli({"set", "link.music=OFF", "music-b.eq.1.gain=1.0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Sorted(NewEdits(before)),
              Sorted({FrameBytes(CmdLink, 1, {0}),
                      FrameBytes(CmdEqBand, 20,
                                 Record(L::mode::kMusicB + L::music::kEq, 5, {{2, 125}}))}));

    // An output pair: the right channel keeps its own delay.
    before = Log().size();
    r = Cli({"set", "link.front=ON", "out-0.eq.2.gain=2.0", "out-1.delay=5.0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Sorted(NewEdits(before)),
              Sorted({FrameBytes(CmdLink, 2, {1}),
                      FrameBytes(CmdEqBand, 112, Record(Out(0, L::output::kEq + 5), 5, {{2, 130}})),
                      FrameBytes(CmdTime, 11, {50, 0})}));
    r = Cli({"get", "out-1.eq.2.gain", "out-1.delay"});
    EXPECT_EQ(r.out, "out-1.eq.2.gain=2.0\nout-1.delay=5.0\n");
}

TEST_F(CliLiveEdit, VolumeAndMuteKeepTheMasterBarsRules) {
    StartSim();  // music at 60 of 84
    std::size_t before = Log().size();
    auto r = Cli({"set", "max.music=50"});  // lowering the maximum lowers the level
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(NewEdits(before), (std::vector<Bytes>{FrameBytes(CmdMasterVolume, 0, {50}),
                                                    FrameBytes(CmdMaxVolume, 0, {50})}));

    before = Log().size();
    r = Cli({"mute", "music", "on"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "master.music.mute=ON\n");
    EXPECT_EQ(NewEdits(before), std::vector<Bytes>{FrameBytes(CmdMasterVolume, 0, {0x80 | 50})});

    before = Log().size();
    r = Cli({"volume", "music", "70"});  // above the maximum, and it unmutes
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "master.music=50\n");
    EXPECT_THAT(r.err, HasSubstr("limited to max.music"));
    EXPECT_EQ(NewEdits(before), std::vector<Bytes>{FrameBytes(CmdMasterVolume, 0, {50})});

    before = Log().size();
    ASSERT_EQ(Cli({"volume", "effect", "12"}).exitCode, 0);
    ASSERT_EQ(Cli({"mute", "out-6", "on"}).exitCode, 0);
    EXPECT_EQ(NewEdits(before), (std::vector<Bytes>{FrameBytes(CmdMasterVolume, 2, {12}),
                                                    FrameBytes(CmdOutputMute, 6, {1, 0})}));
}

TEST_F(CliLiveEdit, RecallAndStoreRunTheSystemPagesSequences) {
    StartSim({"--status", "1"});
    std::size_t before = Log().size();
    auto r = Cli({"recall", "F2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "F2:MODE 18\n");
    auto log = Log();
    ASSERT_GE(log.size(), before + 2);
    std::vector<Bytes> sent;
    for (std::size_t i = before; i < log.size(); ++i)
        if (log[i].code == CmdRecallMode || log[i].code == CmdReadSystem)
            sent.push_back(log[i].bytes);
    // After the read-back's system read: the recall, then the system block again.
    EXPECT_EQ(std::vector<Bytes>(sent.end() - 2, sent.end()),
              (std::vector<Bytes>{FrameBytes(CmdRecallMode, 18), FrameBytes(CmdReadSystem, 0)}));

    before = Log().size();
    r = Cli({"store", "5", "Party Night"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "5:Party Night\n");
    log = Log();
    std::vector<int> codes;
    for (std::size_t i = before; i < log.size(); ++i)
        if (log[i].code == CmdSystemPassword || log[i].code == CmdStoreMode)
            codes.push_back(log[i].code);
    EXPECT_EQ(codes, (std::vector<int>{CmdSystemPassword, CmdStoreMode}));
    const std::string name = "Party Night         ";
    const auto store = std::find_if(log.begin() + std::ptrdiff_t(before), log.end(),
                                    [](const LoggedFrame& f) { return f.code == CmdStoreMode; });
    ASSERT_NE(store, log.end());
    EXPECT_EQ(store->bytes, FrameBytes(CmdStoreMode, 5, Bytes(name.begin(), name.end())));
    ASSERT_EQ(sim->Stop(), 0);
    // The processor stored its current mode (the recalled F2) under the name.
    const Bytes dump = ReadBytes(folder / "dump.dat");
    const Bytes stored(dump.begin() + std::ptrdiff_t(L::StoredMode(5)),
                       dump.begin() + std::ptrdiff_t(L::StoredMode(5) + L::mode::kNameSize));
    EXPECT_EQ(stored, Bytes(name.begin(), name.end()));
    EXPECT_EQ(dump[L::sys::kLastMode], 5);
}

TEST_F(CliLiveEdit, StoreIsRefusedWithoutTheStoreRightAndOutsideModes1To16) {
    StartSim({"--status", "0"});
    std::size_t before = Log().size();
    auto r = Cli({"store", "2", "Mine"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("does not allow storing modes"));
    EXPECT_TRUE(NewEdits(before).empty());  // no password, no store

    for (const char* mode : {"17", "F1", "0", "22", "x"}) {
        SCOPED_TRACE(mode);
        before = Log().size();
        r = Cli({"store", mode, "Mine"});
        EXPECT_EQ(r.exitCode, 64);
        EXPECT_THAT(r.err, HasSubstr("1..16 only"));
        EXPECT_EQ(Log().size(), before);  // refused before connecting
    }
    r = Cli({"store", "3", "A name that is far too long"});
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_THAT(r.err, HasSubstr("at most 20"));
    r = Cli({"recall", "22"});
    EXPECT_EQ(r.exitCode, 64);
}

TEST_F(CliLiveEdit, ABadValueOrNameChangesAndSendsNothing) {
    StartSim();
    const std::size_t before = Log().size();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"set", "music-a.eq.3.gain=13"}, "accepted: -24.0 .. 12.0 dB or raw:0..180"},
        {{"set", "music-a.eq.3.gian=1"}, "did you mean music-a.eq.3.gain"},
        {{"set", "master.music=0", "reverb.time=loud"}, "reverb.time: \"loud\" is not accepted"},
        {{"volume", "music", "85"}, "accepted: 0 .. 84"},
        {{"volume", "bass", "10"}, "unknown channel 'bass'"},
        {{"mute", "out-8", "on"}, "unknown channel 'out-8'"},
        {{"mute", "mic", "maybe"}, "neither on nor off"},
        {{"get", "master.volume"}, "unknown parameter 'master.volume'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 64);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(Log().size(), before);  // nothing was even connected
}

}  // namespace
}  // namespace orv
