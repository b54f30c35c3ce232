// SPDX-License-Identifier: GPL-3.0-or-later
// Every measurement format the reader takes, and every way a text is refused,
// as one table: the format's quirks (comment styles, separators, CRLF, header
// names) and the errors with the line they name.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "measure/MeasurementReader.h"

namespace orv {
namespace {

// Twelve rows "f<sep>level[<sep>phase]" at 100, 200, ... 1200 Hz, level = f / 100.
std::string Rows(const std::string& sep, bool phase, const std::string& eol = "\n") {
    std::string text;
    for (int i = 1; i <= 12; ++i) {
        // The ".5" keeps levels exactly representable in binary: row 1 reads "100 1.5" and row 12
        // "1200 12.5" with a blank as separator, so the exact checks on the first and last level
        // hold.
        text += std::to_string(i * 100) + sep + std::to_string(i) + ".5";
        // The phase is minus the row number, so the last row carries -12, which no level or
        // frequency in these rows equals.
        if (phase) text += sep + std::to_string(-i);
        text += eol;
    }
    return text;
}

// One text and its expected outcome. An accepted case sets `points` and `phase`; a refused one
// sets `errorLine` and `errorPart`, and its `points` is not looked at.
struct ReadCase {
    const char* what;
    std::string text;
    bool ok;
    std::size_t points = 12;
    bool phase = false;
    // Counted from 1, with comment and header lines included; 0 means the error belongs to no
    // single line, as with too few points.
    int errorLine = 0;
    const char* errorPart = "";  // a piece of the message
};

class MeasurementReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MeasurementReaderTest, ReadsOrRefusesNamingTheLine) {
    const ReadCase& c = GetParam();
    const MeasurementRead r = MeasurementReader::Parse(c.text, "m.txt");
    // A refused text has no measurement to look into, so this branch checks the error and returns
    // before the dereference below.
    if (!c.ok) {
        ASSERT_FALSE(r.measurement) << c.what;
        EXPECT_EQ(r.error.line, c.errorLine) << c.what << ": " << r.error.Text();
        EXPECT_NE(r.error.Text().find(c.errorPart), std::string::npos)
            << c.what << ": " << r.error.Text();
        return;
    }
    ASSERT_TRUE(r.measurement) << c.what << ": " << r.error.Text();
    const Measurement& m = *r.measurement;
    EXPECT_EQ(m.name, "m.txt");
    ASSERT_EQ(m.Size(), c.points) << c.what;
    EXPECT_EQ(m.HasPhase(), c.phase) << c.what;
    // These values are shared by all accepted cases, so a new one must start at 100 Hz with level
    // 1.5, end at level 12.5 and, if it has a phase, end at -12.
    EXPECT_DOUBLE_EQ(m.freqHz.front(), 100.0) << c.what;
    EXPECT_DOUBLE_EQ(m.db.front(), 1.5) << c.what;
    EXPECT_DOUBLE_EQ(m.db.back(), 12.5) << c.what;
    if (c.phase) {
        EXPECT_DOUBLE_EQ(m.phaseDeg.back(), -12.0) << c.what;
    }
}

const std::string kRewHeader =
    "* Measurement data measured by a room-measurement program\r\n"
    "* Source: my room, left speaker\r\n"
    "* Freq(Hz) SPL(dB) Phase(degrees)\r\n";

INSTANTIATE_TEST_SUITE_P(
    Formats, MeasurementReaderTest,
    ::testing::Values(
        ReadCase{"room-measurement export, CRLF, star comments", kRewHeader + Rows(" ", true, "\r\n"),
                 true, 12, true},
        ReadCase{"FRD with tabs, hash comments and blank lines",
                 "# speaker.frd\n\n" + Rows("\t", true) + "\n\n", true, 12, true},
        ReadCase{"plain two columns with commas", Rows(", ", false), true, 12, false},
        ReadCase{"plain two columns with blanks", Rows("   ", false), true, 12, false},
        ReadCase{"CSV picks frequency and raw by name, keeps the rest",
                 "frequency,target,raw,smoothed\n" + [] {
                     // Row 1 is "100,0,1.5,1": taking the level from `target` or `smoothed`
                     // instead of `raw` would give 0 or 1 and fail the check for 1.5.
                     std::string t;
                     for (int i = 1; i <= 12; ++i)
                         t += std::to_string(i * 100) + ",0," + std::to_string(i) + ".5,1\n";
                     return t;
                 }(),
                 true, 12, false},
        ReadCase{"CSV with spl and units in the header, phase by name",
                 "Frequency (Hz);Phase (deg);SPL (dB)\n" + [] {
                     // The phase stands before the level here, so row 1 is "100;-1;1.5"; reading
                     // the columns by position would take -1 as the level.
                     std::string t;
                     for (int i = 1; i <= 12; ++i)
                         t += std::to_string(i * 100) + ";" + std::to_string(-i) + ";" +
                              std::to_string(i) + ".5\n";
                     return t;
                 }(),
                 true, 12, true},
        ReadCase{"not a number", "100 1\n200 2\n300 x3\n" + Rows(" ", false), false, 0, false, 3,
                 "not a number: 'x3'"},
        ReadCase{"unsorted", Rows(" ", false) + "50 1\n", false, 0, false, 13, "unsorted"},
        ReadCase{"repeated", Rows(" ", false) + "1200 1\n", false, 0, false, 13, "repeated"},
        ReadCase{"fewer than ten points", "100 1\n200 2\n300 3\n", false, 0, false, 0,
                 "at least 10"},
        ReadCase{"frequency below 1 Hz", "0.5 1\n" + Rows(" ", false), false, 0, false, 1,
                 "outside 1 Hz .. 100 kHz"},
        ReadCase{"frequency above 100 kHz", Rows(" ", false) + "200000 1\n", false, 0, false, 13,
                 "outside 1 Hz .. 100 kHz"},
        ReadCase{"a row with one column", "* c\n" + Rows(" ", false) + "1300\n", false, 0, false,
                 14, "expected 2 columns"},
        ReadCase{"NaN is not a number", "100 nan\n" + Rows(" ", false), false, 0, false, 1,
                 "not a number"},
        ReadCase{"CSV without a frequency column", "hz_not,raw\n1,2\n", false, 0, false, 1,
                 "no 'frequency' column"},
        ReadCase{"CSV without a level column", "frequency,target\n" + Rows(",", false), false, 0,
                 false, 1, "no level column"}));

TEST(MeasurementReader, CsvKeepsItsTargetColumnAndAFileThatCannotBeReadIsNamed) {
    std::string text = "frequency,raw,target\n";
    // Each target is the negated level, so mixing up the two columns shows in the sign.
    for (int i = 1; i <= 12; ++i)
        text += std::to_string(i * 100) + "," + std::to_string(i) + "," + std::to_string(-i) + "\n";
    const MeasurementRead r = MeasurementReader::Parse(text);
    ASSERT_TRUE(r.measurement);
    const std::vector<double>* target = r.measurement->Column("target");
    ASSERT_NE(target, nullptr);
    // Index 11 is the twelfth row, "1200,12,-12"; `at` throws if the column came out shorter than
    // the rows.
    EXPECT_DOUBLE_EQ(target->at(11), -12.0);

    const MeasurementRead missing = MeasurementReader::ReadFile("/nonexistent/dir/m.txt");
    EXPECT_FALSE(missing.measurement);
    EXPECT_EQ(missing.error.line, 0);
    EXPECT_NE(missing.error.Text().find("/nonexistent/dir/m.txt"), std::string::npos);
}

}  // namespace
}  // namespace orv
