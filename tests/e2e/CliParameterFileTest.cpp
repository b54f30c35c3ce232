// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli names, get and set on mode files, and ports: the one vocabulary of
// parameter names, values that go into a file and come back out as set with
// nothing else of the file changed, and every kind of value that is refused
// without touching the file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "CliImages.h"
#include "CliProcess.h"
#include "SimProgram.h"
#include "image/ImageLayout.h"
#include "image/ParameterNames.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using namespace orv::testing;
using ::testing::HasSubstr;
namespace L = layout;

// A mode file of the start-up image with mode 4 named and output scene 1.
Bytes StartModeFile() {
    // The system block starts both layouts, so it is copied from offset 0 to offset 0, while the
    // mode is taken from its slot among the stored modes and moved to kModeOffset. The buffer
    // starts out zeroed, so any byte that neither copy reaches is 0 in every run.
    const Bytes dat = BaselineAllModes();
    Bytes file(ModeFile::kSize);
    std::copy_n(dat.begin(), L::sys::kSize, file.begin());
    std::copy_n(dat.begin() + std::ptrdiff_t(L::StoredMode(4)), L::mode::kSize,
                file.begin() + std::ptrdiff_t(ModeFile::kModeOffset));
    return file;
}

// getline drops the newline and reports nothing after a final one, so "a\nb\n" gives two lines and
// empty text gives none. The line counts below rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class CliParameterFile : public ::testing::Test {
protected:
    // Declared before file, whose initialiser uses it: members are built in order of declaration.
    // The running test's name goes into the folder, which keeps the tests of this fixture apart.
    TestFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string file = (folder / "mode.dia").string();
};

TEST_F(CliParameterFile, NamesListsTheVocabularyOfShowJson) {
    const auto names = RunCli({"names"});
    ASSERT_EQ(names.exitCode, 0) << names.err;
    std::set<std::string> listed;
    // A name ends at the first tab; a line without one is taken whole. Because the set merges
    // duplicates, a name printed twice in place of another leaves it smaller than ParameterTable()
    // and fails the size check.
    for (const std::string& line : Lines(names.out)) listed.insert(line.substr(0, line.find('\t')));
    EXPECT_EQ(listed.size(), ParameterTable().size());
    EXPECT_THAT(names.out, HasSubstr("music-a.eq.3.gain\t-24.0 .. 12.0 dB\traw:0..180\n"));
    EXPECT_THAT(names.out, HasSubstr("master.music\t0 .. 84\traw:0..84\tat most max.music\n"));
    EXPECT_THAT(names.out, HasSubstr("mic-b.feedback\tOFF, FB.EX1, FB.EX2, FB.EX3, FB.EX4\t"));

    // Every key of show --json is a name, and every name is a key.
    WriteBytes(file, StartModeFile());
    const auto show = RunCli({"show", file, "--json"});
    // With exceptions turned off, text that is not JSON gives a discarded value instead of a
    // throw, so the test can fail with the start of what was really printed.
    auto json = nlohmann::json::parse(show.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << show.out.substr(0, 200);
    // System and mode parameters are separate objects in the JSON but one flat list in names, so
    // both key sets are merged before the comparison. Comparing whole sets catches a name missing
    // on either side.
    std::set<std::string> keys;
    for (const auto& [key, value] : json["system"].items()) keys.insert(key);
    for (const auto& [key, value] : json["mode"]["parameters"].items()) keys.insert(key);
    EXPECT_EQ(keys, listed);

    const auto some = RunCli({"names", "out-7.limiter"});
    EXPECT_EQ(some.exitCode, 64);  // channels 1, 5 and 7 have no limiter of their own
    // The argument stops at a dot, so it is no complete name; it has to select the four parameters
    // of that one band.
    EXPECT_EQ(Lines(RunCli({"names", "echo-b.eq.7."}).out).size(), 4u);
}

TEST_F(CliParameterFile, SetThenGetRoundTripsAndChangesNothingElse) {
    const Bytes original = StartModeFile();
    WriteBytes(file, original);
    // Two of the seven values lie between steps. The gain has 180 steps over 36 dB, which is 0.2
    // dB each, so -3.1 falls between -3.2 and -3.0 and is stored as -3.2. The echo delay 101
    // becomes 102 in the same way.
    const auto set =
        RunCli({"set", file, "music-a.eq.3.gain=-3.1", "mic-b.lpf.slope=24dB Butuerworth",
                "out-2.delay=12.5", "system.pitch=3", "system.sensitivity=H", "echo-a.delay=101",
                "max.music=40"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // Values snap to what the field holds, as the controls do.
    EXPECT_EQ(set.out,
              "music-a.eq.3.gain=-3.2\nmic-b.lpf.slope=24dB Butuerworth\nout-2.delay=12.5\n"
              "system.pitch=3\nsystem.sensitivity=H\necho-a.delay=102\nmax.music=40\n");

    // The last two names were not set. master.music has to read 40 because it may not exceed the
    // new max.music, and music-b has to keep its 0.0 although the same band of music-a changed.
    const auto get = RunCli({"get", file, "music-a.eq.3.gain", "mic-b.lpf.slope", "out-2.delay",
                             "system.pitch", "system.sensitivity", "echo-a.delay", "max.music",
                             "master.music", "music-b.eq.3.gain"});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out,
              "music-a.eq.3.gain=-3.2\nmic-b.lpf.slope=24dB Butuerworth\nout-2.delay=12.5\n"
              "system.pitch=3\nsystem.sensitivity=H\necho-a.delay=102\nmax.music=40\n"
              "master.music=40\nmusic-b.eq.3.gain=0.0\n");

    // Exactly the edited bytes differ (the master volume followed its maximum).
    const Bytes now = ReadBytes(file);
    // Fatal on purpose: the loop below indexes original by the size of now, so a longer file would
    // be read past the end of original.
    ASSERT_EQ(now.size(), original.size());
    // Mode offsets count from the start of the mode block and need this base added; system offsets
    // already count from the start of the file.
    const std::size_t m = ModeFile::kModeOffset;
    // Seven assignments may touch eight bytes: pitch and sensitivity share one, the echo delay
    // takes two, and the master volume is added. Band 3 has index 2 and a band takes 5 bytes,
    // hence 2 * 5.
    const std::set<std::size_t> edited{
        L::sys::kMusicMaster,
        L::sys::kMusicMax,
        L::sys::kPitchSensitivity,
        m + L::mode::kMusicA + L::music::kEq + 2 * 5 + L::eqband::kGain,
        m + L::mode::kMicB + L::mic::kLowPass + L::crossover::kSlope,
        m + L::mode::OutputChannel(0, 2) + L::output::kDelay,
        m + L::mode::kEchoA + L::echo::kDelay,
        m + L::mode::kEchoA + L::echo::kDelay + 1,
    };
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!edited.count(i)) {
            EXPECT_EQ(now[i], original[i]) << "byte " << i;
        }
    // Pitch 3 is stored as 10 in the high half and sensitivity H as 1 in the low half, so writing
    // either one must preserve the other's four bits.
    EXPECT_EQ(now[L::sys::kPitchSensitivity], 0xA1);  // pitch nibble 10, sensitivity 1
}

TEST_F(CliParameterFile, LinkedChannelsInAFile) {
    Bytes original = StartModeFile();
    // The link is put straight into the image, so set has to respect a link it finds in the file,
    // not one made by an earlier command.
    original[ModeFile::kModeOffset + L::mode::kMicLink] = 1;
    WriteBytes(file, original);
    auto r = RunCli({"set", file, "mic-a.eq.4.gain=6.0", "mic-a.feedback=FB.EX3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only mic-a was set; reading mic-b shows that the link carried both values across.
    r = RunCli({"get", file, "mic-b.eq.4.gain", "mic-b.feedback"});
    EXPECT_EQ(r.out, "mic-b.eq.4.gain=6.0\nmic-b.feedback=FB.EX3\n");
    // Taken after the accepted set, since the refused one below must keep that result and not the
    // original bytes.
    const Bytes linked = ReadBytes(file);
    // With the link on, a value goes in through mic-a only. Setting mic-b is refused, and the
    // message names the parameter to switch off first.
    r = RunCli({"set", file, "mic-b.eq.4.gain=1.0"});
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_THAT(r.err, HasSubstr("set link.mic=OFF first"));
    EXPECT_EQ(ReadBytes(file), linked);
}

TEST_F(CliParameterFile, EveryKindOfBadValueIsRefusedAndTheFileStaysAsItWas) {
    const Bytes original = StartModeFile();
    WriteBytes(file, original);
    struct Case {
        std::string assignment;
        std::string message;
    };
    // Each message is matched as a part of standard error, so a list of accepted values may be cut
    // short here. The first case is a single 0.2 dB step above the limit: 12.2 against 12.0.
    const Case cases[] = {
        {"music-a.eq.3.gain=12.2", "accepted: -24.0 .. 12.0 dB or raw:0..180"},  // above the range
        {"out-2.delay=-1", "accepted: 0.0 .. 150.0 ms"},                         // below it
        {"music-a.eq.3.gain=loud", "\"loud\" is not accepted"},                  // no number
        {"music-a.eq.3.gain=", "\"\" is not accepted"},                          // nothing
        {"music-a.eq.3.gain=3 dBV", "\"3 dBV\" is not accepted"},                // another unit
        {"mic-b.lpf.slope=48dB Bessel",
         "accepted: ByPass, 6dB/ct, 12dB Bessel"},                       // not in the list
        {"music-a.limiter.release=Atk X5", "accepted: Atk X2, Atk X4"},  // not in the table
        {"system.input=HDMI4", "accepted: Auto, VOD, BGM, COAX, OPTI, HDMI1"},
        {"out-3.mute=yes", "accepted: OFF, ON"},
        {"music-a.eq.3.q=raw:101", "out of range; accepted: raw:0..100"},  // raw beyond the field
        {"music-a.eq.3.q=raw:-1", "out of range"},
        {"music-a.eq.3.q=raw:x", "out of range"},  // raw that is no number
        {"master.music=85", "accepted: 0 .. 84"},
        {"music-a.eq.3.gian=1", "did you mean music-a.eq.3.gain"},  // unknown name
        {"music-a.eq.3.gain", "expected NAME=VALUE"},
        {"=3", "expected NAME=VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        // A good assignment before the bad one: nothing at all is written.
        const auto r = RunCli({"set", file, "master.mic=10", c.assignment});
        EXPECT_EQ(r.exitCode, 64);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        // Not even the good master.mic=10 is echoed, so a script reading the output never sees a
        // value that was not stored.
        EXPECT_TRUE(r.out.empty());
    }
    // One comparison after the loop is enough, because nothing restores the file between the
    // cases.
    EXPECT_EQ(ReadBytes(file), original);
}

TEST_F(CliParameterFile, FilesThatCannotBeUsed) {
    WriteBytes(folder / "short.dia", Bytes(2777, 0));
    WriteBytes(folder / "all.dat", BaselineAllModes());
    WriteBytes(file, StartModeFile());
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 3 stands for a file that cannot be used, 64 for a wrong command line. The last
    // three cases name a good file, so only their arguments can be the reason.
    const Case cases[] = {
        {{"get", (folder / "short.dia").string(), "scene"}, 3, "MusicFile read Error"},
        {{"set", (folder / "short.dia").string(), "scene=Sing"}, 3, "MusicFile read Error"},
        {{"get", (folder / "missing.dia").string(), "scene"}, 3, "File read Error"},
        {{"get", (folder / "all.dat").string(), "scene"}, 3, "needs a mode file (.dia)"},
        {{"set", (folder / "all.dat").string(), "scene=Sing"}, 3, "needs a mode file (.dia)"},
        {{"get", file}, 64, "at least one NAME"},
        {{"set", file}, 64, "at least one NAME=VALUE"},
        {{"get", file, "--port", "/dev/null", "scene"}, 64, "do not go together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
    EXPECT_EQ(ReadBytes(folder / "all.dat"), BaselineAllModes());
}

TEST(CliHelp, EveryCommandDocumentsItsUsageOptionsAndExitCodes) {
    for (const char* command :
         {"ports", "pull", "push", "names", "get", "set", "volume", "mute", "recall", "store"}) {
        SCOPED_TRACE(command);
        const auto r = RunCli({command, "--help"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_THAT(r.out, ::testing::StartsWith(std::string("Usage: orv-cli ") + command));
        EXPECT_THAT(r.out, HasSubstr("Exit codes:"));
        // The newline and two spaces tie the match to the start of an indented line, so a command
        // mentioned in the middle of a sentence does not count as listed.
        EXPECT_THAT(RunCli({"--help"}).out, HasSubstr(std::string("\n  ") + command));
    }
}

TEST(CliPorts, ListsTheCandidatesOneALine) {
    const auto r = RunCli({"ports"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A machine without any port prints no lines; the loop then checks nothing and the exit code
    // alone decides.
    for (const std::string& line : Lines(r.out)) {
        SCOPED_TRACE(line);
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
        // Guards the indexing below. getline yields no field after a trailing tab, so a line whose
        // third field is empty counts as two and fails here.
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_TRUE(fields[0] == "serial" || fields[0] == "usb");
        EXPECT_FALSE(fields[1].empty());
    }
    EXPECT_EQ(RunCli({"ports", "extra"}).exitCode, 64);
}

}  // namespace
}  // namespace orv
