// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "CliProcess.h"
#include "ModeFileFolder.h"
#include "dsp/GridFrequencies.h"
#include "image/CurveModels.h"
#include "image/ParameterEdit.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"
#include "support/ReferenceChain.h"

namespace orv {
namespace {

using orv::testing::ModeFileFolder;
using orv::testing::RunCli;
using ::testing::HasSubstr;

// Runs orv-cli curve as a separate process on mode files built in a temporary folder and checks
// the CSV it prints. Single channels are compared with the sum of the in-process curve models,
// output chains and sums with a reference computed from raw parameter values, and bad command
// lines by exit code and message. In the comparisons Set changes the folder's image, SaveMode
// writes it, RunCli reads that file and a parser turns the output into numbers. The reference
// reads the folder's image and not the saved file, so no Set may come between SaveMode and the
// comparison.
struct CsvCurve {
    std::string header;
    std::vector<std::string> hz;
    std::vector<double> db;
};

// Splits each row at its first comma. The frequency stays text, so that a test can check its exact
// spelling ("1000") as well as its number.
CsvCurve ParseCsv(const std::string& text) {
    CsvCurve c;
    std::istringstream in(text);
    std::getline(in, c.header);
    for (std::string line; std::getline(in, line);) {
        const auto comma = line.find(',');
        c.hz.push_back(line.substr(0, comma));
        // In a row without a comma, find gives npos and npos + 1 wraps to 0, so the whole line is
        // parsed as the level instead of reading past its end.
        c.db.push_back(std::strtod(line.c_str() + comma + 1, nullptr));
    }
    return c;
}

// The curve the GUI's graph would sum for a kind, from the file loaded as the GUI loads it.
std::vector<double> ModelCurve(const std::string& path, CurveKind kind) {
    ParameterImage image;
    image.LoadDefaults();
    // The models are built before the file is loaded, so the sum below depends on them following
    // the image through that load.
    CurveModels models(image);
    OfflinePresetLink offline;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed load the curve is still computed, from whatever the image then holds.
    EXPECT_EQ(ModeFile::Load(image, path, offline), PresetError::None);
    // Filters in series multiply their gains, which in decibels is a plain sum: +6 dB from one
    // model and -4 dB from another at the same point give +2 dB.
    std::vector<double> sum(kGridPoints, 0.0);
    CurveModel* model = models.Model(kind);
    for (int i = 0; i < model->GetSize(); ++i)
        for (std::size_t k = 0; k < kGridPoints; ++k) sum[k] += model->GetAt(i)->ResponseDb()[k];
    return sum;
}

// Four channels of one file are compared: music A and output 6 with bands and crossovers, the
// dynamic EQ, and mic B, which keeps its defaults.
TEST(CliCurve, PrintsTheCurveModelsSumAtEveryDisplayFrequency) {
    ModeFileFolder file{"orv-curve-"};
    file.Set("music-a.eq.5.type", "P");
    file.Set("music-a.eq.5.freq", "1000");
    file.Set("music-a.eq.5.gain", "6.0");
    file.Set("music-a.eq.12.type", "HS");
    file.Set("music-a.eq.12.gain", "-4.0");
    file.Set("music-a.hpf.slope", "24dBLink-Riley");
    file.Set("music-a.hpf.freq", "80.3");
    // The scene comes before the out-6 values because output parameters are read for the scene in
    // effect; changing it afterwards could leave the curve showing another scene's output.
    file.Set("scene", "Decode");
    file.Set("out-6.eq.2.type", "LS");
    file.Set("out-6.eq.2.gain", "3.0");
    file.Set("out-6.lpf.slope", "12dB Bessel");
    file.Set("out-6.lpf.freq", "5040");
    // These belong to the channel called deq-a on the command line, though their parameter names
    // start with music-a.
    file.Set("music-a.deq.2.type", "P");
    file.Set("music-a.deq.2.gain", "-8.0");
    const std::string path = file.SaveMode("curve.dia");

    struct Case {
        std::string channel;
        CurveKind kind;
    };
    for (const Case& c : {Case{"music-a", CurveKind::MusicA}, Case{"out-6", CurveKind::Output6},
                          Case{"deq-a", CurveKind::DynamicEqA}, Case{"mic-b", CurveKind::MicB}}) {
        SCOPED_TRACE(c.channel);
        const auto r = RunCli({"curve", path, "--channel", c.channel});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const CsvCurve csv = ParseCsv(r.out);
        EXPECT_EQ(csv.header, "hz,db");
        ASSERT_EQ(csv.db.size(), kGridPoints);
        const std::vector<double> expected = ModelCurve(path, c.kind);
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            EXPECT_EQ(std::strtod(csv.hz[k].c_str(), nullptr), kGridFreq[k]) << k;
            // 5e-7 is half a unit in the sixth decimal, so there is room for rounding the printed
            // number and for little else.
            EXPECT_NEAR(csv.db[k], expected[k], 5e-7) << k;
        }
    }
    // The peak band sits on grid point 239 (1000 Hz) with all of its gain on top
    // of what the crossover and the shelf leave there.
    const CsvCurve music = ParseCsv(RunCli({"curve", path, "--channel", "music-a"}).out);
    // Compared as text: "1000.0" or "1e3" would pass the numeric check above but fail here.
    EXPECT_EQ(music.hz[239], "1000");
    EXPECT_EQ(music.hz[0], "10");
    EXPECT_EQ(music.hz[419], "32000");
    // The band alone gives 6 dB; the margin of 1 dB is for the shelf and the high-pass.
    EXPECT_GT(music.db[239], 5.0);
    // From 80.3 Hz down to 10 Hz is three octaves, so a 24 dB per octave slope takes off about 72
    // dB. The limit of -40 is loose on purpose and still fails if the high-pass is left out of the
    // sum.
    EXPECT_LT(music.db[0], -40.0);  // far below the 80 Hz high-pass
}

// A command line that makes no sense exits with 64, a file of the wrong kind with 3. A new option
// rule needs a row here with the part of the message that tells the user what to change.
TEST(CliCurve, RefusesWhatItCannotDraw) {
    ModeFileFolder file{"orv-curve-"};
    const std::string path = file.SaveMode("curve.dia");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::string all = file / "all.dat";
    std::filesystem::copy_file(path, all);
    // The copy now has the name and the exact length of an all-modes file, though it starts with a
    // mode file's bytes. Both --channel and --sum must refuse it.
    std::filesystem::resize_file(all, AllModesFile::kSize);
    const Case cases[] = {
        {{"curve", path}, 64, "curve needs --channel NAME"},
        {{"curve", path, "--channel", "out-8"}, 64, "unknown channel 'out-8' (one of music-a,"},
        {{"curve", "--channel", "mic-a"}, 64, "curve needs exactly one FILE"},
        {{"curve", all, "--channel", "mic-a"}, 3, "curve needs a mode file (.dia)"},
        {{"curve", file / "x.txt", "--channel", "mic-a"}, 3, "not a preset file"},
        {{"curve", path, "--channel", "music-a", "--chain"},
         64,
         "--chain needs an output channel (out-0 .. out-7)"},
        {{"curve", path, "--channel", "out-0", "--phase"}, 64, "--phase needs --chain"},
        {{"curve", path, "--channel", "out-0", "--group-delay"}, 64, "--group-delay needs --chain"},
        {{"curve", path, "--channel", "out-0", "--from", "mic-a"},
         64,
         "--from needs --chain or --sum"},
        {{"curve", path, "--channel", "out-0", "--chain", "--from", "echo-a"},
         64,
         "unknown input 'echo-a' (one of music-a, music-b, mic-a, mic-b)"},
        {{"curve", path, "--sum", "out-0"}, 64, "--sum needs two or more outputs"},
        {{"curve", path, "--sum", "out-0,out-0"}, 64, "--sum names out-0 twice"},
        {{"curve", path, "--sum", "out-0,music-a"},
         64,
         "--sum takes outputs out-0 .. out-7, not 'music-a'"},
        {{"curve", path, "--sum", "out-0,"}, 64, "--sum takes outputs out-0 .. out-7, not ''"},
        {{"curve", path, "--sum", "out-0,out-3", "--channel", "out-0"},
         64,
         "--sum takes the outputs itself"},
        {{"curve", path, "--sum", "out-0,out-3", "--phase"}, 64, "--phase needs --chain"},
        {{"curve", all, "--sum", "out-0,out-3"}, 3, "curve needs a mode file (.dia)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        // Nothing may reach standard output on a refusal, or a script that redirects it would keep
        // a partial curve.
        EXPECT_TRUE(r.out.empty());
    }
}

// ---- What an output plays --------------------------------------------------

// A CSV of any number of columns: the header and the numbers of each row.
struct CsvTable {
    std::string header;
    std::vector<std::vector<double>> rows;
};

// strtod also reads the words for infinity and not-a-number, which silent outputs need:
// "10,-inf,nan" becomes 10, minus infinity and NaN. An empty field between commas would become 0,
// while an empty one at the end of a line is dropped, which the row size check then catches.
CsvTable ParseTable(const std::string& text) {
    CsvTable t;
    std::istringstream in(text);
    std::getline(in, t.header);
    for (std::string line; std::getline(in, line);) {
        std::vector<double> row;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            row.push_back(std::strtod(field.c_str(), nullptr));
        t.rows.push_back(row);
    }
    return t;
}

// Gives the stored integer, not the displayed value: a delay of 12.5 ms is 125 and a mix level of
// 50 % is 50. Output parameters are taken from the scene in effect.
int Raw(const ParameterImage& image, const std::string& name) {
    const ParameterRow* e = FindParameter(name);
    EXPECT_NE(e, nullptr) << name;
    // The failed EXPECT above does not stop the function, so an unknown name must not be
    // dereferenced; it yields 0.
    return e ? ReadParameter(*e, AreaOf(image, *e), image.EffectiveScene()) : 0;
}

// The chain an output plays, built from the image's values by their names
// (not by the image's layout), in the reference's own arithmetic.
testing::ReferenceChain ReferenceOf(const ParameterImage& image, const std::string& out,
                                    const std::string& from) {
    // The filters of the input, if one is named, and of the output are put in series, then gain,
    // delay and mute are taken from the output. Without an input the gain keeps the reference's
    // own default.
    testing::ReferenceChain ref;
    const auto addChannel = [&](const std::string& channel, int bands) {
        // The bypass drops the bands alone. The crossovers below are added either way, so out-1
        // with its bypass on still has its 198 Hz high-pass.
        if (Raw(image, channel + ".eq.bypass") == 0)
            for (int b = 1; b <= bands; ++b) {
                const std::string band = channel + ".eq." + std::to_string(b);
                ref.Add(testing::BandBiquads(Raw(image, band + ".type"), Raw(image, band + ".freq"),
                                             Raw(image, band + ".gain"), Raw(image, band + ".q")));
            }
        // The last argument selects the filter: true for the high-pass, false for the low-pass.
        ref.Add(testing::CrossoverBiquads(Raw(image, channel + ".hpf.slope"),
                                          Raw(image, channel + ".hpf.freq"), true));
        ref.Add(testing::CrossoverBiquads(Raw(image, channel + ".lpf.slope"),
                                          Raw(image, channel + ".lpf.freq"), false));
    };
    if (!from.empty()) {
        const bool music = from.starts_with("music");
        // Music inputs have 15 bands, mics 20 and outputs 10. Too small a count would leave a band
        // out of the reference unnoticed until a case sets it.
        addChannel(from, music ? 15 : 20);
        // The level is in percent and belongs to the output, one for music and one for mics: 50
        // gives a factor of 0.5 (about -6 dB), 200 gives 2 (about +6 dB). The L suffix keeps the
        // division in long double.
        ref.gain = Raw(image, out + ".mix." + (music ? "music" : "mic")) / 100.0L;
    }
    addChannel(out, 10);
    // Raw tenths of a millisecond: 125 becomes 12.5 ms.
    ref.delayMs = Raw(image, out + ".delay") * 0.1L;
    ref.muted = Raw(image, out + ".mute") != 0;
    return ref;
}

// One file for every case: each case names its own outputs and inputs.
void SetUpChains(ModeFileFolder& file) {
    // out-3 and out-7 are left out on purpose: the cases below rely on out-3 having a music mix
    // level of 0 and on out-7 being flat. A setting added for either would change what those cases
    // cover.
    const std::vector<std::pair<std::string, std::string>> settings = {
        // out-0: bands and crossovers of every slope kind and a delay.
        {"out-0.eq.3.type", "P"},
        {"out-0.eq.3.freq", "1000"},
        {"out-0.eq.3.gain", "6.0"},
        {"out-0.eq.3.q", "2.0"},
        {"out-0.eq.1.type", "LS"},
        {"out-0.eq.1.gain", "-4.0"},
        {"out-0.eq.9.type", "HS"},
        {"out-0.eq.9.gain", "3.0"},
        {"out-0.hpf.slope", "24dBLink-Riley"},
        {"out-0.hpf.freq", "80.3"},
        {"out-0.lpf.slope", "18dB Butuerworth"},
        {"out-0.lpf.freq", "5040"},
        {"out-0.delay", "12.5"},
        {"out-0.mix.music", "50"},
        {"out-0.mix.mic", "200"},
        // out-1: the same kind of bands behind its EQ bypass, a 6 dB/oct high-pass.
        {"out-1.eq.3.type", "P"},
        {"out-1.eq.3.gain", "-9.0"},
        {"out-1.eq.bypass", "ON"},
        {"out-1.hpf.slope", "6dB/ct"},
        {"out-1.hpf.freq", "198"},
        {"out-1.lpf.slope", "36dB Bessel"},
        {"out-1.lpf.freq", "12000"},
        {"out-1.mix.music", "100"},
        // out-2: muted.
        {"out-2.eq.2.type", "P"},
        {"out-2.eq.2.gain", "6.0"},
        {"out-2.mute", "ON"},
        {"out-2.mix.music", "100"},
        // out-4 and out-5: main and sub crossed at 125 Hz, 4 ms (half a period) apart.
        {"out-4.hpf.slope", "24dBLink-Riley"},
        {"out-4.hpf.freq", "125"},
        {"out-5.lpf.slope", "24dBLink-Riley"},
        {"out-5.lpf.freq", "125"},
        {"out-5.delay", "4.0"},
        {"out-6.hpf.slope", "24dBLink-Riley"},
        {"out-6.hpf.freq", "125"},
        // The inputs: music A with a band and crossovers, mic B behind its bypass.
        {"music-a.eq.5.type", "P"},
        {"music-a.eq.5.freq", "315"},
        {"music-a.eq.5.gain", "-6.0"},
        {"music-a.hpf.slope", "12dB Bessel"},
        {"music-a.hpf.freq", "31.9"},
        {"music-a.lpf.slope", "36dBLink-Riley"},
        {"music-a.lpf.freq", "15000"},
        {"mic-b.eq.4.type", "HS"},
        {"mic-b.eq.4.gain", "5.0"},
        {"mic-b.eq.bypass", "ON"},
        {"mic-b.hpf.slope", "24dB Butuerworth"},
        {"mic-b.hpf.freq", "100"},
    };
    for (const auto& [name, value] : settings) file.Set(name, value);
}

// Each case runs one output, with or without an input, and checks level, phase and group delay at
// all grid points against the reference.
TEST(CliCurve, ChainsMatchTheReferenceForBypassSlopesDelaysMixLevelsAndMutes) {
    ModeFileFolder file{"orv-chain-"};
    SetUpChains(file);
    const std::string path = file.SaveMode("chain.dia");
    struct Case {
        std::string out;
        std::string from;
        bool phase;
        bool groupDelay;
    };
    const Case cases[] = {
        {"out-0", "", true, true},          // bands, slopes, delay
        {"out-0", "", false, true},         // only the columns asked for
        {"out-0", "music-a", true, false},  // input at 50 %
        {"out-0", "mic-b", true, true},     // input behind its bypass, at 200 %
        {"out-1", "", true, true},          // the output's EQ bypass, odd slopes
        {"out-1", "music-b", true, true},   // a flat input at 100 %
        {"out-3", "music-a", true, true},   // mix level 0: nothing plays
        {"out-2", "", true, true},          // muted
        {"out-7", "", true, true},          // defaults: flat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out + " from '" + c.from + "'");
        std::vector<std::string> args = {"curve", path, "--channel", c.out, "--chain"};
        if (!c.from.empty()) args.insert(args.end(), {"--from", c.from});
        if (c.phase) args.push_back("--phase");
        if (c.groupDelay) args.push_back("--group-delay");
        const auto r = RunCli(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const CsvTable csv = ParseTable(r.out);
        // The optional columns have a fixed order, phase before group delay, and are present just
        // when asked for.
        EXPECT_EQ(csv.header, std::string("hz,db") + (c.phase ? ",phase_deg" : "") +
                                  (c.groupDelay ? ",group_delay_ms" : ""));
        ASSERT_EQ(csv.rows.size(), kGridPoints);
        const testing::ReferenceChain ref = ReferenceOf(file.Image(), c.out, c.from);
        // A zero signal has no finite level and no phase, so these rows must read minus infinity
        // and then NaN instead of being compared with the reference.
        const bool silent = ref.muted || ref.gain == 0;
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            const std::vector<double>& row = csv.rows[k];
            // Each bool counts as 0 or 1, so a row has two to four fields.
            ASSERT_EQ(row.size(), 2u + c.phase + c.groupDelay) << k;
            EXPECT_EQ(row[0], kGridFreq[k]);
            if (silent) {
                EXPECT_TRUE(std::isinf(row[1]) && row[1] < 0) << k;
                for (std::size_t i = 2; i < row.size(); ++i) EXPECT_TRUE(std::isnan(row[i])) << k;
                continue;
            }
            const testing::Complex h = ref.AtPoint(k);
            const long double db = testing::DbOf(h);
            // So far down the result is a tiny remainder of large terms and rounding dominates;
            // phase and group delay are skipped with the level.
            if (db < -200) continue;
            ASSERT_NEAR(row[1], static_cast<double>(db), 2e-6) << k;
            if (c.phase) {
                // Angles repeat every 360 degrees: 179.999 and -179.999 are nearly the same phase,
                // yet plain subtraction gives almost 360.
                ASSERT_NEAR(
                    static_cast<double>(testing::PhaseDifference(row[2], testing::PhaseDegOf(h))),
                    0.0, 2e-5)
                    << k;
            }
            // Group delay is a slope of the phase and loses accuracy sooner than the level does,
            // hence the higher limit of -150 dB.
            if (c.groupDelay && db > -150) {
                const double gd = static_cast<double>(ref.GroupDelayMs(k));
                // Group delay is the last column whether or not phase is there. The tolerance
                // grows with the value: at 12.5 ms it is 0.0001 + 0.00125 = 0.00135 ms.
                ASSERT_NEAR(row.back(), gd, 1e-4 + 1e-4 * std::abs(gd)) << k;
            }
        }
    }
    // Between the crossovers the group delay is the 12.5 ms delay and the
    // fraction of a millisecond the filters add to it.
    const CsvTable out0 =
        ParseTable(RunCli({"curve", path, "--channel", "out-0", "--chain", "--group-delay"}).out);
    // Without --phase the group delay is column 2. Point 300 lies above 1000 Hz (point 239),
    // within the band that out-0's 80.3 Hz and 5040 Hz crossovers pass.
    EXPECT_GT(out0.rows[300][2], 12.5);
    EXPECT_LT(out0.rows[300][2], 12.7);
}

// Checks both columns of --sum: the level of the complex sum, where outputs can cancel, and the
// level they would reach if they were all in phase.
TEST(CliCurve, SumsOutputsAsTheyAddUpAtTheSeat) {
    ModeFileFolder file{"orv-chain-"};
    SetUpChains(file);
    const std::string path = file.SaveMode("sum.dia");
    // The grid point at the 125 Hz crossover of the main and sub outputs.
    constexpr std::size_t k125 = 131;
    struct Case {
        std::string outputs;
        std::vector<std::string> names;
        std::string from;
    };
    const Case cases[] = {
        {"out-4,out-5", {"out-4", "out-5"}, ""},  // 4 ms apart: a hole at 125 Hz
        {"out-6,out-5", {"out-6", "out-5"}, ""},  // the same pair
        {"out-0,out-1,out-2", {"out-0", "out-1", "out-2"}, "music-a"},  // out-2 muted
        {"out-2,out-3", {"out-2", "out-3"}, "music-a"},                 // nothing plays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputs);
        std::vector<std::string> args = {"curve", path, "--sum", c.outputs};
        if (!c.from.empty()) args.insert(args.end(), {"--from", c.from});
        const auto r = RunCli(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const CsvTable csv = ParseTable(r.out);
        EXPECT_EQ(csv.header, "hz,db,in_phase_db");
        ASSERT_EQ(csv.rows.size(), kGridPoints);
        std::vector<testing::ReferenceChain> refs;
        for (const std::string& name : c.names)
            refs.push_back(ReferenceOf(file.Image(), name, c.from));
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            testing::Complex sum = 0;
            long double magnitudes = 0;
            for (const auto& ref : refs) {
                sum += ref.AtPoint(k);
                // Adding magnitudes ignores phase. Two outputs of 0.5 in opposition sum to 0, but
                // their magnitudes sum to 1, which is 0 dB in phase.
                magnitudes += std::abs(ref.AtPoint(k));
            }
            const double db = static_cast<double>(testing::DbOf(sum));
            const double inPhase = static_cast<double>(20 * std::log10(magnitudes));
            const std::vector<double>& row = csv.rows[k];
            // Reached when no chosen output plays, as with out-2 muted and out-3 at mix level 0;
            // then both columns must be infinite.
            if (std::isinf(db)) {
                EXPECT_TRUE(std::isinf(row[1]) && std::isinf(row[2])) << k;
                continue;
            }
            // The two levels have separate limits, because a deep cancellation can push the sum
            // below -200 dB while the in-phase level is still worth checking.
            if (db > -200) {
                ASSERT_NEAR(row[1], db, 2e-6) << k;
            }
            if (inPhase > -200) {
                ASSERT_NEAR(row[2], inPhase, 2e-6) << k;
            }
        }
        if (c.outputs == "out-4,out-5") {
            // Each side is 6 dB down at the crossover, a factor of 0.5. The 4 ms delay is half of
            // the 8 ms period and turns one side over, so they cancel: below -60 dB less than
            // 0.001 is left, while in phase they add to about 1, near 0 dB.
            EXPECT_LT(csv.rows[k125][1], -60.0);
            EXPECT_NEAR(csv.rows[k125][2], 0.07, 0.05);
        }
    }
}

}  // namespace
}  // namespace orv
