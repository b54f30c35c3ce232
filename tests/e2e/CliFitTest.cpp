// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli fit as a separate process: a measurement made from known bands is
// fitted into a mode file (and onto the virtual processor), the bands it
// prints are the ones written, bands not chosen keep every byte, and every
// mistake gets its exit code.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CliProcess.h"
#include "ModeFileFolder.h"
#include "SimProgram.h"
#include "dsp/ValueTables.h"
#include "fit/FitMeasurements.h"
#include "image/ParameterNames.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using orv::testing::ModeFileFolder;
using orv::testing::RunCli;
using orv::testing::Slurp;
using ::testing::HasSubstr;

// The measurement as a room-measurement program exports it.
std::string ExportText(const Measurement& m) {
    // Writes two comment lines, then frequency, level and a phase of 0 on each line, with CRLF
    // line ends, so the reader has to cope with all of these.
    std::ostringstream s;
    // The stream's default of six significant digits would round the points and add an error of
    // its own to the fit.
    s.precision(10);
    s << "* Measurement data\r\n* Freq(Hz) SPL(dB) Phase(degrees)\r\n";
    for (std::size_t i = 0; i < m.Size(); ++i) s << m.freqHz[i] << " " << m.db[i] << " 0\r\n";
    return s.str();
}

// Reads a parameter the way the tool stores it, as a table index or a count of steps, not in Hz or
// dB. The 1 picks the first set.
int Stored(const std::string& file, const std::string& name) {
    std::string bytes = Slurp(file);
    const ByteArea mode(reinterpret_cast<std::uint8_t*>(bytes.data()) + ModeFile::kModeOffset,
                        layout::mode::kSize);
    return ReadParameter(*FindParameter(name), mode, 1);
}

// Fits bands 1 to 14 and leaves 15 out. The JSON report is then held against the stored values,
// and the rest of the file against its old bytes.
TEST(CliFit, FitsAKnownEqIntoAModeFileAndWritesOnlyTheChosenBands) {
    ModeFileFolder files{"orv-fit-"};
    // Band 15 and the high-pass get settings of their own, so that a fit which cleared or rewrote
    // them would show.
    files.Set("music-a.eq.15.type", "P");
    files.Set("music-a.eq.15.gain", "-2.0");
    files.Set("music-a.hpf.slope", "12dB Butuerworth");
    const std::string dia = files.SaveMode("room.dia");
    const std::string before = Slurp(dia);
    const std::string m = files.Text(
        "room.txt", ExportText(fittest::MeasurementOf(fittest::KnownBands(), 700, 0.05)));

    const auto r = RunCli({"fit", m, "--channel", "music-a", "--into", dia, "--bands", "1-14",
                           "--max-boost", "10", "--q-max", "4", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Parsing the whole output also proves that nothing but the JSON document is printed there.
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    // The report gives the file's name without its folder, although the command was handed the
    // path.
    EXPECT_EQ(doc["measurement"], "room.txt");
    EXPECT_EQ(doc["points"], 700);
    EXPECT_LT(doc["residual"]["after"]["rmsDb"].get<double>(), 0.15);
    EXPECT_GT(doc["residual"]["before"]["rmsDb"].get<double>(), 2.0);
    // One entry for each chosen band, including those the fit had no use for; these are reported
    // as BY.
    ASSERT_EQ(doc["bands"].size(), 14u);
    for (const auto& b : doc["bands"]) {
        const std::string band = "music-a.eq." + std::to_string(b["band"].get<int>());
        // A bypassed band is stored as type 0. Its other fields have no effect on the sound, so
        // they are not compared.
        if (b["type"] == "BY") {
            EXPECT_EQ(Stored(dia, band + ".type"), 0);
            continue;
        }
        EXPECT_LE(b["q"].get<double>(), 4.0);
        // The stored number is an index into the table. Exact equality holds only if the report
        // prints the table's own frequency, not the value the fit arrived at before rounding to
        // it.
        EXPECT_EQ(kFreqTable[static_cast<std::size_t>(Stored(dia, band + ".freq"))],
                  b["freqHz"].get<double>());
        EXPECT_EQ(kQTable[static_cast<std::size_t>(Stored(dia, band + ".q"))], b["q"].get<double>());
        // Turns stored steps into dB: 110 gives 110 * 0.2 - 24 = -2.0. The tolerance is there
        // because 0.2 has no exact binary form.
        EXPECT_NEAR(Stored(dia, band + ".gain") * 0.2 - 24.0, b["gainDb"].get<double>(), 1e-9);
    }
    // Band 15 and the crossover are the file's as they were; so is every
    // byte outside the fitted bands.
    EXPECT_EQ(Stored(dia, "music-a.eq.15.gain"), 110);
    const std::string after = Slurp(dia);
    ASSERT_EQ(after.size(), before.size());
    // Holds the offsets of the four fields of bands 1 to 14. The crossover fields are left out on
    // purpose, so a changed high-pass byte fails below.
    std::set<std::size_t> allowed;
    for (int i = 1; i <= 14; ++i)
        for (const char* f : {".freq", ".gain", ".q", ".type"}) {
            const ParameterRow* e = FindParameter("music-a.eq." + std::to_string(i) + f);
            for (std::size_t b = 0; b < e->width; ++b)
                allowed.insert(ModeFile::kModeOffset + ParameterOffset(*e, 1) + b);
        }
    for (std::size_t i = 0; i < after.size(); ++i)
        if (!allowed.count(i)) {
            // Fatal, so that a file shifted or rewritten as a whole gives one message and not
            // thousands.
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }

    // The text form names the bands and both residuals.
    const auto text = RunCli({"fit", m, "--channel", "music-a", "--into", dia, "--bands", "2"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("band 2: "));
    EXPECT_THAT(text.out, HasSubstr("residual over 20 .. 20000 Hz: before "));
    EXPECT_THAT(text.out, HasSubstr("dB RMS, worst "));
}

// One wrong command line with the exit code and the piece of the error text it must give. The
// files' paths are known only at run time, so the table uses placeholder words.
struct ExitCase {
    const char* what;
    std::vector<std::string> args;  // after "fit"; MEAS, BAD, DIA stand for the files
    int exitCode;
    const char* message;
};

TEST(CliFit, EveryMistakeHasItsExitCode) {
    ModeFileFolder files{"orv-fit-"};
    const std::string dia = files.SaveMode("room.dia");
    const std::string good = files.Text(
        "m.txt", ExportText(fittest::MeasurementOf(fittest::KnownBands(), 50, 0.0)));
    // The frequencies must rise: 150 after 200 breaks that on the third line, which the error has
    // to name.
    const std::string bad = files.Text("bad.txt", "100 1\n200 2\n150 3\n");
    const std::string before = Slurp(dia);
    // Sorted by exit code: 64 for options that are wrong or missing, 3 for a file that can't be
    // read or makes no sense, 1 where the input can be read but gives nothing to fit. Band 8 is
    // refused because echo-a ends at 7.
    for (const ExitCase& c : std::vector<ExitCase>{
             {"no measurement", {"--channel", "music-a", "--into", "DIA"}, 64, "MEASUREMENT"},
             {"unknown channel", {"MEAS", "--channel", "x", "--into", "DIA"}, 64, "unknown channel"},
             {"into and port", {"MEAS", "--channel", "mic-a", "--into", "DIA", "--port", "/dev/null"}, 64, "either"},
             {"neither into nor port", {"MEAS", "--channel", "mic-a"}, 64, "either"},
             {"band beyond the channel", {"MEAS", "--channel", "echo-a", "--into", "DIA", "--bands", "3,8"}, 64, "1..7"},
             {"bad range", {"MEAS", "--channel", "mic-a", "--into", "DIA", "--range", "2000-500"}, 64, "--range"},
             {"bad smoothing", {"MEAS", "--channel", "mic-a", "--into", "DIA", "--smooth", "1/5"}, 64, "--smooth"},
             {"boost beyond the gain range", {"MEAS", "--channel", "mic-a", "--into", "DIA", "--max-boost", "13"}, 64, "--max-boost"},
             {"bad tilt", {"MEAS", "--channel", "mic-a", "--into", "DIA", "--target", "tilt:x"}, 64, "--target"},
             {"measurement missing", {"/nonexistent/m.txt", "--channel", "mic-a", "--into", "DIA"}, 3, "cannot read"},
             {"measurement unsorted", {"BAD", "--channel", "mic-a", "--into", "DIA"}, 3, "line 3"},
             {"target file missing", {"MEAS", "--channel", "mic-a", "--into", "DIA", "--target", "/nonexistent/t.txt"}, 3, "t.txt"},
             {"mode file missing", {"MEAS", "--channel", "mic-a", "--into", "/nonexistent/x.dia"}, 3, ""},
             {"no target column", {"MEAS", "--channel", "mic-a", "--into", "DIA", "--target", "column"}, 1, "'target' column"},
             {"nothing measured in the range", {"MEAS", "--channel", "mic-a", "--into", "DIA", "--range", "25000-30000"}, 1, "range"}}) {
        std::vector<std::string> args{"fit"};
        // Only an argument that equals a placeholder as a whole is replaced; the rest, such as
        // /dev/null, is passed on as written.
        for (const std::string& a : c.args)
            args.push_back(a == "MEAS" ? good : a == "BAD" ? bad : a == "DIA" ? dia : a);
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.what;
        // Checked after each case, so that a changed mode file is blamed on the command that
        // changed it.
        EXPECT_EQ(Slurp(dia), before) << c.what << ": the mode file changed";
    }
}

TEST(CliFit, SendsTheFittedBandsToTheProcessor) {
    orv::testing::TestFolder folder{"CliFitProcessor"};
    // Set before the runs below, as each orv-cli process takes the pacing from its environment
    // when it starts.
    orv::testing::ScopedEnvironment fast{"ORV_PACING_SCALE", "10"};
    orv::testing::SimProgram sim({});
    ASSERT_FALSE(sim.Path().empty());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // command reads the file.
    std::ofstream((folder.Path() / "m.txt").string())
        << ExportText(fittest::MeasurementOf(fittest::KnownBands(), 200, 0.0));
    const auto r = RunCli({"fit", (folder.Path() / "m.txt").string(), "--channel", "out-2",
                           "--port", sim.Path(), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    // Asks only for an improvement, not for a fixed residual as in the mode file test.
    EXPECT_LT(doc["residual"]["after"]["rmsDb"].get<double>(),
              doc["residual"]["before"]["rmsDb"].get<double>());
    // What the processor holds now, read back by a second run.
    std::vector<std::string> get{"get", "--port", sim.Path()};
    // Asks for the type of each band in the report, all in one command.
    for (const auto& b : doc["bands"])
        get.push_back("out-2.eq." + std::to_string(b["band"].get<int>()) + ".type");
    // A separate process that knows nothing of the fit, so its answers can only come from the
    // processor.
    const auto held = RunCli(get);
    ASSERT_EQ(held.exitCode, 0) << held.err;
    for (const auto& b : doc["bands"])
        EXPECT_THAT(held.out, HasSubstr("out-2.eq." + std::to_string(b["band"].get<int>()) +
                                        ".type=" + b["type"].get<std::string>()));
}

}  // namespace
}  // namespace orv
