// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "ModeFileFolder.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using orv::testing::ModeFileFolder;
using orv::testing::RunCli;
using orv::testing::Slurp;
using ::testing::HasSubstr;

// The file's stored value of a named field (the mode part of a .dia).
int Read(const std::string& file, const std::string& name, int scene = 1) {
    // Slurp returns a copy, kept in a non-const local because ByteArea takes a pointer to mutable
    // bytes and must not outlive them. The area starts at kModeOffset, so a parameter's offset
    // counts from the start of the mode, not of the file.
    std::string bytes = Slurp(file);
    const ParameterRow* e = FindParameter(name);
    EXPECT_NE(e, nullptr) << name;
    const ByteArea mode(reinterpret_cast<std::uint8_t*>(bytes.data()) + ModeFile::kModeOffset,
                        layout::mode::kSize);
    return ReadParameter(*e, mode, scene);
}

// File offsets of every band and crossover field of a channel.
std::set<std::size_t> ChannelBytes(const std::string& bands, const std::string& crossovers,
                                   int count, int scene) {
    // Collects what an edit of one channel may touch: four fields for each band and four for the
    // crossovers, so 10 bands give 44 names. The offsets count from the start of the file, to be
    // compared directly with positions in a slurped file.
    std::set<std::size_t> out;
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        for (const char* f : {".freq", ".gain", ".q", ".type"})
            names.push_back(bands + "." + std::to_string(i) + f);
    for (const char* f : {".hpf.freq", ".hpf.slope", ".lpf.freq", ".lpf.slope"})
        names.push_back(crossovers + f);
    for (const std::string& n : names) {
        const ParameterRow* e = FindParameter(n);
        EXPECT_NE(e, nullptr) << n;
        // A field wider than one byte adds each of its offsets; with the first one alone, a legal
        // change of a later byte would count as damage.
        for (std::size_t b = 0; b < e->width; ++b)
            out.insert(ModeFile::kModeOffset + ParameterOffset(*e, scene) + b);
    }
    return out;
}

// Starts from a channel that already has a band and a high-pass, so the import has something to
// bypass and something to keep. The command's report is checked first, then the file byte by byte,
// then single stored values.
TEST(CliEqInterchange, ImportRewritesOnlyTheChannelsRecords) {
    ModeFileFolder files{"orv-eqio-"};
    files.Set("scene", "Disco");  // output set 2
    files.Set("link.music", "ON");
    files.Set("out-3.eq.7.type", "P");
    files.Set("out-3.eq.7.gain", "-6.0");
    files.Set("out-3.hpf.slope", "24dB Butuerworth");
    files.Set("out-3.hpf.freq", "40.1");
    files.Set("master.music", "40");
    const std::string dia = files.SaveMode("room.dia");
    // A music B band that differs from A although the link is on (a load
    // would copy A over it): the import keeps the stored bytes as they are.
    std::string before = Slurp(dia);
    // Patched in the bytes because the value has to differ from music A in the file itself. 145
    // stands for 5.0 dB, as a stored gain counts steps of 0.2 dB up from -24 dB (145 * 0.2 - 24).
    ByteArea(reinterpret_cast<std::uint8_t*>(before.data()) + ModeFile::kModeOffset,
             layout::mode::kSize)
        .Set(ParameterOffset(*FindParameter("music-b.eq.3.gain"), 1), 145);
    // Writes the patched bytes back, so that `before` is exactly what the import finds on disk.
    std::ofstream(dia, std::ios::binary | std::ios::trunc) << before;
    const std::string text =
        files.Text("eq.txt",
                   "Filter Settings file\n\nRoom EQ V5.20\nEqualiser: Generic\n"
                   "Filter  1: ON  PK       Fc    1000 Hz  Gain   3.00 dB  Q  0.710\n"
                   "Filter  2: ON  LS 12dB  Fc    80,0 Hz  Gain   4.00 dB\n"
                   "Filter  3: ON  None\n"
                   "Filter  4: ON  LPQ      Fc    8000 Hz  Q 0.5\n");

    const auto r = RunCli({"import-eq", dia, "--channel", "out-3", text});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("line 5 used: Filter  1: ON  PK"));
    EXPECT_THAT(r.out, HasSubstr("-> band 1: PEQ  1000Hz 0.71Q 3.0dB"));
    EXPECT_THAT(r.out, HasSubstr("line 6 converted:"));
    EXPECT_THAT(r.out, HasSubstr("corner 80 Hz -> centre"));
    EXPECT_THAT(r.out, HasSubstr("line 7 skipped: Filter  3: ON  None"));
    EXPECT_THAT(r.out, HasSubstr("-> low-pass: 8000 Hz 12dBLink-Riley"));
    EXPECT_THAT(r.out, HasSubstr("1 used, 2 converted, 0 clamped, 4 skipped"));
    EXPECT_THAT(r.out, HasSubstr("worst-case difference: "));
    EXPECT_THAT(r.out, HasSubstr("(against the text's response at 48000 Hz)"));
    EXPECT_TRUE(r.err.empty()) << r.err;

    const std::string after = Slurp(dia);
    // Fatal on a mismatch, because the loop below indexes both strings with one counter.
    ASSERT_EQ(after.size(), before.size());
    // The last argument is output set 2, the one the Disco scene selects. With set 1 here, the
    // import's proper changes would be reported as stray ones.
    const std::set<std::size_t> allowed = ChannelBytes("out-3.eq", "out-3", 10, 2);
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            EXPECT_TRUE(allowed.count(i)) << "byte " << i << " changed";
        }
    // Frequencies are stored as an index into the frequency table, so 1000 Hz reads back as 204
    // here. The gain below is 3.0 dB: 135 * 0.2 - 24.
    EXPECT_EQ(Read(dia, "out-3.eq.1.freq", 2), 204);
    EXPECT_EQ(Read(dia, "out-3.eq.1.gain", 2), 135);
    EXPECT_EQ(Read(dia, "out-3.eq.2.type", 2), 2);
    // The text fills bands 1 and 2 only. Band 7, a peak at -6.0 dB before, is switched off through
    // its type, while its stored gain stays 90 (90 * 0.2 - 24 = -6.0).
    EXPECT_EQ(Read(dia, "out-3.eq.7.type", 2), 0);   // bypassed,
    EXPECT_EQ(Read(dia, "out-3.eq.7.gain", 2), 90);  // its gain kept
    EXPECT_EQ(Read(dia, "out-3.hpf.slope", 2), 8);   // not named: kept
    EXPECT_EQ(Read(dia, "out-3.lpf.slope", 2), 4);
    EXPECT_EQ(Read(dia, "out-3.eq.1.type", 1), 0);   // the other sets are untouched
    EXPECT_EQ(Read(dia, "music-b.eq.3.gain"), 145);  // the stored bytes, no link applied

    // Importing into a channel that follows a link says so.
    const std::string peak = files.Text("peak.txt", "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\n");
    // The link is still on in this file. That earns a warning on the error stream, not a refusal:
    // the command still exits with 0.
    const auto follower = RunCli({"import-eq", dia, "--channel", "music-b", peak});
    EXPECT_EQ(follower.exitCode, 0) << follower.err;
    EXPECT_THAT(follower.err, HasSubstr("music-b follows music-a while their link is on"));
}

// An import is all or nothing: with more filters than bands, the ones that would have fitted are
// not written either.
TEST(CliEqInterchange, TooManyFiltersChangeNothing) {
    ModeFileFolder files{"orv-eqio-"};
    const std::string dia = files.SaveMode("mode.dia");
    const std::string before = Slurp(dia);
    std::string text = "Preamp: -3.0 dB\n";
    for (int i = 1; i <= 17; ++i)
        text += "Filter " + std::to_string(i) + ": ON PK Fc " + std::to_string(200 * i) +
                " Hz Gain -1.0 dB Q 2\n";
    const auto r = RunCli({"import-eq", dia, "--channel", "music-a", files.Text("eq.txt", text)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("the channel has 15 bands and the text asks for 17"));
    EXPECT_THAT(r.err, HasSubstr("line 17 (PK 3200 Hz -1.0 dB Q 2)"));
    EXPECT_THAT(r.err, HasSubstr("line 18 (PK 3400 Hz -1.0 dB Q 2)"));
    EXPECT_THAT(r.err, HasSubstr("nothing was changed"));
    EXPECT_THAT(r.out, HasSubstr("does not fit"));
    EXPECT_EQ(Slurp(dia), before);
    // Nothing but temporary-file leftovers would show up beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(files.Path()))
        ++entries;
    // The two are mode.dia and eq.txt; a third entry would be something the refused import left
    // behind.
    EXPECT_EQ(entries, 2);
}

// export-eq of one file, import-eq of that text into a fresh file, export-eq
// again: the same text, in every format.
TEST(CliEqInterchange, ExportImportExportIsStable) {
    ModeFileFolder files{"orv-eqio-"};
    files.Set("mic-a.eq.1.type", "P");
    files.Set("mic-a.eq.1.freq", "31.9");
    files.Set("mic-a.eq.1.gain", "-7.4");
    files.Set("mic-a.eq.1.q", "12.0");
    files.Set("mic-a.eq.2.type", "HS");
    files.Set("mic-a.eq.2.freq", "9890");
    files.Set("mic-a.eq.2.gain", "2.2");
    files.Set("mic-a.hpf.slope", "18dB Bessel");
    files.Set("mic-a.hpf.freq", "99.0");
    files.Set("mic-a.lpf.slope", "36dBLink-Riley");
    files.Set("mic-a.lpf.freq", "16000");
    const std::string source = files.SaveMode("source.dia");
    // Nothing is set in this folder's mode, so the settings that the second export shows must have
    // come through the text.
    ModeFileFolder fresh{"orv-eqio-"};
    for (const char* format : {"apo", "autoeq", "rew"}) {
        SCOPED_TRACE(format);
        const auto exported =
            RunCli({"export-eq", source, "--channel", "mic-a", "--format", format});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        // A new target for each format, so that a format which loses a setting can't pass on what
        // the one before it had imported.
        const std::string target = fresh.SaveMode(std::string("target-") + format + ".dia");
        // The exported filters are the processor's, at its own rate.
        const auto imported = RunCli({"import-eq", target, "--channel", "mic-a", "--rate", "192000",
                                      fresh.Text(std::string("eq.") + format, exported.out)});
        ASSERT_EQ(imported.exitCode, 0) << imported.err << imported.out;
        EXPECT_THAT(imported.out, HasSubstr("worst-case difference: 0.00 dB"));
        const auto again = RunCli({"export-eq", target, "--channel", "mic-a", "--format", format});
        // Compared as whole texts: a value that moved by one step on the way, or a filter that
        // changed places, fails here.
        EXPECT_EQ(again.out, exported.out);
    }
    const auto apo = RunCli({"export-eq", source, "--channel", "mic-a"});
    EXPECT_THAT(apo.out, HasSubstr("Filter 1: ON PK Fc 31.9 Hz Gain -7.4 dB Q 12.00\n"));
    // The third-order 18dB Bessel high-pass is written as two filters at the same 99 Hz, one of
    // second order with its Q and one of first order. They are numbers 3 and 4 because the two
    // bands come first.
    EXPECT_THAT(apo.out,
                HasSubstr("Filter 3: ON HPQ Fc 99 Hz Q 0.691\nFilter 4: ON HP1 Fc 99 Hz\n"));
    EXPECT_THAT(apo.err, HasSubstr("HP1 / LP1"));
}

TEST(CliEqInterchange, RefusesWhatItCannotUse) {
    ModeFileFolder files{"orv-eqio-"};
    const std::string dia = files.SaveMode("mode.dia");
    const std::string text = files.Text("eq.txt", "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\n");
    const std::string all = files / "all.dat";
    // A mode file's bytes stretched to the length of an all-modes file. The copy must come first,
    // as resize_file needs an existing file.
    std::filesystem::copy_file(dia, all);
    std::filesystem::resize_file(all, AllModesFile::kSize);
    // 1048577 bytes, one more than 1 MiB, so it sits just past the limit.
    const std::string big = files.Text("big.txt", std::string((1 << 20) + 1, '#'));
    const std::string missing = files / "missing.txt";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 64 stands for a mistake in the command line, 3 for a file that is missing,
    // unreadable, too large or of the wrong kind. A directory given as the text is among the
    // unreadable ones.
    const Case cases[] = {
        {{"import-eq", dia, text}, 64, "import-eq needs --channel NAME"},
        {{"import-eq", dia, "--channel", "music-a"}, 64, "import-eq needs a FILE and a TEXT file"},
        {{"import-eq", dia, "--channel", "music-a", "--rate", "1000", text}, 64, "--rate takes"},
        {{"import-eq", dia, "--channel", "music-a", "--rate", "48k", text}, 64, "--rate takes"},
        {{"import-eq", dia, "--channel", "reverb-b", text},
         64,
         "unknown channel 'reverb-b' (one of music-a,"},
        {{"import-eq", all, "--channel", "mic-a", text}, 3, "import-eq needs a mode file (.dia)"},
        {{"import-eq", dia, "--channel", "mic-a", missing}, 3, "cannot read the EQ text"},
        {{"import-eq", dia, "--channel", "mic-a", files.Path().string()},
         3,
         "cannot read the EQ text"},
        {{"import-eq", dia, "--channel", "mic-a", big}, 3, "larger than 1 MiB"},
        {{"import-eq", files / "none.dia", "--channel", "mic-a", text}, 3, "File read Error"},
        {{"export-eq", dia}, 64, "export-eq needs --channel NAME"},
        {{"export-eq", dia, "--channel", "mic-a", "--format", "csv"}, 64, "unknown format 'csv'"},
        {{"export-eq", "--channel", "mic-a"}, 64, "export-eq needs exactly one FILE"},
        {{"export-eq", all, "--channel", "mic-a"}, 3, "export-eq needs a mode file (.dia)"},
    };
    const std::string before = Slurp(dia);
    for (const Case& c : cases) {
        // The cases have no names, so the whole argument list goes into a failure's message.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_TRUE(r.out.empty());
    }
    // One comparison after the loop is enough, since no case is expected to write to this file.
    EXPECT_EQ(Slurp(dia), before);
}

}  // namespace
}  // namespace orv
