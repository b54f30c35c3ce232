// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "eqio/EqTextParser.h"

namespace orv {
namespace {

// Checks how equalizer text in several programs' notations is read into filters, and what the
// report says about each line. A LineCase pairs one line of text with its expected outcome and,
// where a filter comes of it, an Expected with that filter's values. Check parses the line on its
// own and compares both the report entry and the filter, so the tables for the different notations
// share one set of rules. Overflowing numbers and texts of several lines have their own tests,
// since those look at note wording, line numbers and cleaned text.
struct Expected {
    ParametricKind kind;
    double freqHz;
    double gainDb;
    double q;
    // Second order unless a row says otherwise; the first-order HP1 row sets it to 1 and gives 0
    // for the Q, which is then not compared.
    int order = 2;
};

struct LineCase {
    const char* line;
    LineOutcome outcome;
    std::optional<Expected> filter;  // empty: no filter comes of the line
    // Set only for rows where the number can be read in two ways, such as "1.500". Rows that leave
    // it out also check that no warning appears.
    bool warning = false;
};

constexpr auto PK = ParametricKind::Peak;
constexpr auto LS = ParametricKind::LowShelf;
constexpr auto HS = ParametricKind::HighShelf;
constexpr auto LP = ParametricKind::LowPass;
constexpr auto HP = ParametricKind::HighPass;
constexpr double kBw = 0.70710678;  // Butterworth Q, also a shelf of slope 1

// The ASSERT macros return from this function only, so after a failed row the calling loop still
// goes on to the next. The trace adds the line's text to a failure message.
void Check(const LineCase& c) {
    SCOPED_TRACE(c.line);
    const EqTextParse p = EqTextParser::Parse(c.line);
    ASSERT_EQ(p.report.lines.size(), 1u);
    const EqReportLine& r = p.report.lines[0];
    EXPECT_EQ(r.number, 1);
    // Comparing names and not enumerators makes a failure readable, and the std::string on one
    // side makes sure that text is compared and not addresses.
    EXPECT_EQ(OutcomeName(r.outcome), std::string(OutcomeName(c.outcome)));
    EXPECT_EQ(r.warning, c.warning);
    if (c.outcome == LineOutcome::Skipped) {
        EXPECT_FALSE(r.notes.empty()) << "a skipped line says why";
    }
    // A line yields one filter or none. The return below has to come before the access to
    // filters[0], which does not exist for a skipped line.
    ASSERT_EQ(p.filters.size(), c.filter ? 1u : 0u);
    if (!c.filter) return;
    const ParametricFilter& f = p.filters[0];
    EXPECT_EQ(static_cast<int>(f.kind), static_cast<int>(c.filter->kind));
    // The tolerance is relative, 0.1 percent of the expected frequency, because moved shelf
    // frequencies are written rounded in the tables: 7130.0 Hz may be off by about 7 Hz.
    EXPECT_NEAR(f.freqHz, c.filter->freqHz, 1e-3 * c.filter->freqHz);
    EXPECT_NEAR(f.gainDb, c.filter->gainDb, 1e-9);
    // A first-order section has no Q, so there is nothing to compare.
    if (c.filter->order == 2) {
        EXPECT_NEAR(f.q, c.filter->q, 1e-4);
    }
    EXPECT_EQ(f.order, c.filter->order);
    // This is an index into report.lines and starts at 0, while the line number checked above
    // starts at 1.
    EXPECT_EQ(f.reportLine, 0);
}

TEST(EqTextParserTest, EqualizerApoLines) {
    // Used means the values were taken as written, Converted that something was derived or
    // dropped. LS 6dB has S = 6/12 = 0.5, so at 6 dB its centre is 100 x 10^(6/40) = 141.25 Hz,
    // and a cut of 6 dB gives the same. LPQ without a Q gets the Butterworth one, and a gain on LP
    // is dropped. A missing or repeated value, or a slope together with a Q, skips the line, as no
    // single reading is left.
    const LineCase cases[] = {
        {"Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.41", LineOutcome::Used,
         Expected{PK, 100, -3, 1.41}},
        {"Filter: ON PEQ Fc 1000 Hz Gain +2 dB Q 0.7", LineOutcome::Used,
         Expected{PK, 1000, 2, 0.7}},
        {"filter 7: on pk fc 200 hz gain 1 db q 1", LineOutcome::Used, Expected{PK, 200, 1, 1}},
        {"Filter 2: ON PK Fc 1,5 kHz Gain -2,5 dB Q 2,0", LineOutcome::Used,
         Expected{PK, 1500, -2.5, 2}},
        {"Filter 3: ON PK Fc 250Hz Gain -2dB Q 4", LineOutcome::Used, Expected{PK, 250, -2, 4}},
        {"Filter 4: OFF PK Fc 100 Hz Gain -3.0 dB Q 1.41", LineOutcome::Skipped, std::nullopt},
        {"Filter 5: ON None", LineOutcome::Skipped, std::nullopt},
        {"Filter 6: ON LSC Fc 105 Hz Gain 5.5 dB Q 0.71", LineOutcome::Used,
         Expected{LS, 105, 5.5, 0.71}},
        {"Filter 8: ON HSC Fc 9000 Hz Gain -2 dB Q 0.5", LineOutcome::Used,
         Expected{HS, 9000, -2, 0.5}},
        // Corner-frequency shelves by slope move to their centre: x 10^(|G| / (80 S)).
        {"Filter 9: ON HS 12dB Fc 8000 Hz Gain -4 dB", LineOutcome::Converted,
         Expected{HS, 7130.0, -4, kBw}},
        {"Filter 10: ON LS 6dB Fc 100 Hz Gain 6 dB", LineOutcome::Converted,
         Expected{LS, 141.25, 6, 0.49263}},
        {"Filter 11: ON LS 6 dB Fc 100 Hz Gain -6 dB", LineOutcome::Converted,
         Expected{LS, 141.25, -6, 0.49263}},
        // A centre shelf by slope keeps its frequency.
        {"Filter 12: ON LSC 6dB Fc 100 Hz Gain 6 dB", LineOutcome::Converted,
         Expected{LS, 100, 6, 0.49263}},
        {"Filter 13: ON HSC 9dB Fc 4000 Hz Gain 3 dB", LineOutcome::Converted,
         Expected{HS, 4000, 3, 0.61123}},
        // S = 4 at 20 dB: (A + 1/A)(1/S - 1) + 2 < 0, no Q exists.
        {"Filter 14: ON HS 48dB Fc 1000 Hz Gain 20 dB", LineOutcome::Skipped, std::nullopt},
        {"Filter 15: ON LP Fc 12000 Hz", LineOutcome::Used, Expected{LP, 12000, 0, kBw}},
        {"Filter 16: ON HP Fc 40 Hz", LineOutcome::Used, Expected{HP, 40, 0, kBw}},
        {"Filter 17: ON HPQ Fc 80 Hz Q 0.5", LineOutcome::Used, Expected{HP, 80, 0, 0.5}},
        {"Filter 18: ON LPQ Fc 5000 Hz", LineOutcome::Converted, Expected{LP, 5000, 0, kBw}},
        {"Filter 19: ON HP1 Fc 80 Hz", LineOutcome::Used, Expected{HP, 80, 0, 0, 1}},
        // Three decimals: read as written, with a warning that others read thousands.
        {"Filter 20: ON PK Fc 1.500 Hz Gain 1 dB Q 1", LineOutcome::Used, Expected{PK, 1.5, 1, 1},
         true},
        {"Filter 21: ON PK Fc 2,250 Hz Gain 1 dB Q 1", LineOutcome::Used, Expected{PK, 2.25, 1, 1},
         true},
        {"Filter 22: ON NO Fc 100 Hz", LineOutcome::Skipped, std::nullopt},
        {"Filter 23: ON BP Fc 100 Hz Q 2", LineOutcome::Skipped, std::nullopt},
        {"Filter 24: ON PK Fc 100 Hz Gain -3 dB", LineOutcome::Skipped, std::nullopt},
        {"Filter 25: ON PK Gain -3 dB Q 1", LineOutcome::Skipped, std::nullopt},
        {"Filter 26: ON PK Fc 100 Hz Gain x dB Q 1", LineOutcome::Skipped, std::nullopt},
        {"Filter 27: ON PK Fc 100 Hz Gain 1 dB Q 1 Q 2", LineOutcome::Skipped, std::nullopt},
        {"Filter 28: ON PK Fc 100000 Hz Gain 1 dB Q 1", LineOutcome::Skipped, std::nullopt},
        {"Filter 29: ON PK Fc 100 Hz Gain 1 dB Q 0", LineOutcome::Skipped, std::nullopt},
        {"Filter 30: ON PK Fc 100 Hz Gain 1e308 dB Q 1", LineOutcome::Skipped, std::nullopt},
        {"Filter 31: ON PK Fc nan Hz Gain 1 dB Q 1", LineOutcome::Skipped, std::nullopt},
        {"Filter 32: ON LS 12dB Fc 100 Hz Gain 3 dB Q 0.7", LineOutcome::Skipped, std::nullopt},
        {"Filter 33: ON LP Fc 100 Hz Gain 3 dB", LineOutcome::Converted, Expected{LP, 100, 0, kBw}},
        {"Preamp: -6.5 dB", LineOutcome::Skipped, std::nullopt},
        {"# a comment", LineOutcome::Skipped, std::nullopt},
        {"Include: other.txt", LineOutcome::Skipped, std::nullopt},
    };
    for (const LineCase& c : cases) Check(c);
    // The preamp value is read even though its line is reported as skipped. -6.5 has an exact
    // binary form, so no tolerance is needed.
    EXPECT_EQ(EqTextParser::Parse("Preamp: -6,5 dB").preampDb, -6.5);
}

// Numbers derived from the text overflow like typed ones can: each such line
// is skipped with a note that names the number, never passed on as NaN or
// infinity, and a number too large to write out prints in exponent form.
TEST(EqTextParserTest, DerivedNumbersThatOverflowAreSkippedWithANote) {
    struct Case {
        const char* line;
        // A part of the expected note, enough to show which number was refused and why.
        const char* noteHas;
    };
    // 2^1024 is just beyond the largest double, so a bandwidth of 1024 octaves is the first whole
    // number to overflow. 500 octaves still computes, to about 2^-250 = 5.53e-76, and is refused
    // as a Q. At the other end, 0.0000001 octaves gives a Q of about 14 million. A slope of 1e-308
    // dB overflows when its S is inverted.
    const Case cases[] = {
        {"Filter 1: ON PK Fc 100 Hz Gain 3 dB BW Oct 2000", "bandwidth 2000 octaves"},
        {"Filter 2: ON PK Fc 100 Hz Gain 3 dB BW Oct 1024", "bandwidth 1024 octaves"},
        {"Filter 3: ON PK Fc 100 Hz Gain 3 dB BW Oct 0.0000001", "not a usable Q"},
        {"Filter 4: ON LSC 1e-308 dB Fc 100 Hz Gain 3 dB", "has no valid Q"},
        {"Filter 5: ON LS 0.000001 dB Fc 100 Hz Gain 20 dB", "has no valid Q at 20.0 dB"},
        {"Filter 6: ON PK Fc 1e70 Hz Gain 1 dB Q 1", "the frequency 1e+70 Hz"},
        // A Q near zero spans more than the audible range: its curve is no number.
        {"Filter 7: ON PK Fc 1000 Hz Gain 12 dB Q 1e-308", "Q 1e-308 is not a usable Q"},
        {"Filter 8: ON PK Fc 1000 Hz Gain 12 dB Q 0.0001", "Q 0.0001 is not a usable Q"},
        {"Filter 9: ON LP Fc 1000 Hz Q 1e-200", "Q 1e-200 is not a usable Q"},
        {"Filter 10: ON PK Fc 100 Hz Gain 3 dB BW Oct 500", "gives Q 5.53e-76, not a usable Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const EqTextParse p = EqTextParser::Parse(c.line);
        // The report alone is not enough: a filter passed on with an infinite or undefined value
        // would spoil the whole summed curve.
        EXPECT_TRUE(p.filters.empty());
        ASSERT_EQ(p.report.lines.size(), 1u);
        const EqReportLine& r = p.report.lines[0];
        EXPECT_EQ(r.outcome, LineOutcome::Skipped);
        std::string notes;
        // Joined into one string so that the expected part may stand in any of the line's notes.
        for (const std::string& n : r.notes) notes += n + "; ";
        EXPECT_NE(notes.find(c.noteHas), std::string::npos) << notes;
        // A value that is not a number must not reach the user through the wording either.
        EXPECT_EQ(notes.find("nan"), std::string::npos) << notes;
    }
}

TEST(EqTextParserTest, AutoEqParametricEqLines) {
    // A shelf given with a Q keeps its frequency even under the names LS and HS: 105 Hz stays 105
    // Hz and counts as Used. Only a slope in dB after LS or HS marks a corner frequency that has
    // to be moved.
    const LineCase cases[] = {
        {"Filter 1: ON LSC Fc 105 Hz Gain 6.1 dB Q 0.70", LineOutcome::Used,
         Expected{LS, 105, 6.1, 0.7}},
        {"Filter 2: ON PK Fc 2837 Hz Gain -8.1 dB Q 1.89", LineOutcome::Used,
         Expected{PK, 2837, -8.1, 1.89}},
        {"Filter 10: ON HSC Fc 10000 Hz Gain -3.4 dB Q 0.70", LineOutcome::Used,
         Expected{HS, 10000, -3.4, 0.7}},
        // Older files: LS / HS with a Q, the same centre shelf.
        {"Filter 1: ON LS Fc 105 Hz Gain 6.1 dB Q 0.70", LineOutcome::Used,
         Expected{LS, 105, 6.1, 0.7}},
        {"Filter 5: ON HS Fc 10000 Hz Gain -3.4 dB Q 0.70", LineOutcome::Used,
         Expected{HS, 10000, -3.4, 0.7}},
    };
    for (const LineCase& c : cases) Check(c);
}

TEST(EqTextParserTest, RewFilterSettingsLines) {
    // Columns may be padded with spaces or split by tabs. LS with neither slope nor Q is taken as
    // slope 1 and keeps its 80 Hz, whereas LS 12dB also has slope 1 but moves, 100 x 10^(6/80) =
    // 118.85 Hz. One octave gives Q = sqrt(2) / (2 - 1) = 1.41421. The Modal line is skipped
    // although it has a frequency, a gain and a Q, so an unfamiliar type is not taken for a peak.
    const LineCase cases[] = {
        {"Filter Settings file", LineOutcome::Skipped, std::nullopt},
        {"Room EQ V5.20", LineOutcome::Skipped, std::nullopt},
        {"Dated: 09-02-2021 16:28:20", LineOutcome::Skipped, std::nullopt},
        {"Equaliser: Generic", LineOutcome::Skipped, std::nullopt},
        {"Filter  1: ON  PK       Fc   28.55 Hz  Gain  -4.30 dB  Q  4.914", LineOutcome::Used,
         Expected{PK, 28.55, -4.3, 4.914}},
        {"Filter\t2:\tON\tPK\tFc\t407\tHz\tGain\t0.5\tdB\tQ\t2.500", LineOutcome::Used,
         Expected{PK, 407, 0.5, 2.5}},
        {"Filter 20: ON  None", LineOutcome::Skipped, std::nullopt},
        {"Filter  3: ON  LS       Fc   80.0 Hz  Gain   5.00 dB", LineOutcome::Converted,
         Expected{LS, 80, 5, kBw}},
        {"Filter  4: ON  HS       Fc 8000.0 Hz  Gain  -3.00 dB  Q  0.900", LineOutcome::Used,
         Expected{HS, 8000, -3, 0.9}},
        {"Filter  5: ON  LSQ      Fc  120.0 Hz  Gain   3.00 dB  Q  0.707", LineOutcome::Used,
         Expected{LS, 120, 3, 0.707}},
        {"Filter  6: ON  HSQ      Fc 6000.0 Hz  Gain  -1.50 dB  Q  1.200", LineOutcome::Used,
         Expected{HS, 6000, -1.5, 1.2}},
        {"Filter  7: ON  LS 12dB  Fc  100.0 Hz  Gain   6.00 dB", LineOutcome::Converted,
         Expected{LS, 118.85, 6, kBw}},
        {"Filter  8: ON  HS 6dB   Fc 5000.0 Hz  Gain  -6.00 dB", LineOutcome::Converted,
         Expected{HS, 3539.8, -6, 0.49263}},
        // BW Oct: Q = sqrt(2^N) / (2^N - 1).
        {"Filter  9: ON  PK       Fc  250.0 Hz  Gain  -2.00 dB  BW Oct  1.000",
         LineOutcome::Converted, Expected{PK, 250, -2, 1.41421}},
        {"Filter 10: ON  PK       Fc   63.0 Hz  Gain  -6.00 dB  BW Oct  0.333",
         LineOutcome::Converted, Expected{PK, 63, -6, 4.32282}},
        {"Filter 11: ON  HP       Fc   30.0 Hz", LineOutcome::Used, Expected{HP, 30, 0, kBw}},
        {"Filter 12: ON  Modal    Fc   45.0 Hz  Gain  -5.00 dB  Q  8.000  T60 target  300 ms",
         LineOutcome::Skipped, std::nullopt},
    };
    for (const LineCase& c : cases) Check(c);
}

TEST(EqTextParserTest, ReportsEveryLineByNumberAndKeepsTheTextSafe) {
    // The byte-order mark needs a string literal of its own: joined to the next one, the F of
    // "Filter" would be read as a further hex digit of \xBF. The text also mixes both kinds of
    // line end.
    const std::string text =
        "\xEF\xBB\xBF"
        "Filter Settings file\r\n"
        "\r\n"
        "Filter  1: ON  PK Fc 100 Hz Gain 1 dB Q 1\r\n"
        "   \t\r\n"
        "Notes: caf\xC3\xA9 \x1B[2J \xFF\n"
        "Filter  2: ON  PK Fc 200 Hz Gain 2 dB Q 2";  // no line end at the end
    const EqTextParse p = EqTextParser::Parse(text);
    // Six lines of text give four entries. Blank lines, including the one with only spaces and a
    // tab, are left out of the report but still counted, so the numbers run 1, 3, 5, 6 and match
    // what an editor shows.
    ASSERT_EQ(p.report.lines.size(), 4u);
    EXPECT_EQ(p.report.lines[0].number, 1);
    // The byte-order mark is gone from the shown text; kept, it would stand in front of the first
    // word.
    EXPECT_EQ(p.report.lines[0].text, "Filter Settings file");
    EXPECT_EQ(p.report.lines[1].number, 3);
    EXPECT_EQ(p.report.lines[2].number, 5);
    // The valid two-byte character stays, while the escape byte and the stray \xFF each become a
    // question mark. Without its escape byte, "[2J" is plain text and can no longer clear a
    // terminal.
    EXPECT_EQ(p.report.lines[2].text, "Notes: caf\xC3\xA9 ?[2J ?");
    EXPECT_EQ(p.report.lines[3].number, 6);
    ASSERT_EQ(p.filters.size(), 2u);
    EXPECT_EQ(p.filters[0].reportLine, 1);
    EXPECT_EQ(p.filters[1].reportLine, 3);
    // The last line counts even though no line end follows it.
    EXPECT_EQ(p.filters[1].freqHz, 200.0);
    EXPECT_EQ(p.report.Count(LineOutcome::Used), 2u);
    EXPECT_EQ(p.report.Count(LineOutcome::Skipped), 2u);
    EXPECT_TRUE(EqTextParser::Parse("").report.lines.empty());
    // A long line is shortened for display to kMaxShownLine bytes plus three more, so one overlong
    // line cannot swell the report.
    EXPECT_EQ(EqTextParser::Parse(std::string(1000, 'x')).report.lines[0].text.size(),
              EqTextParser::kMaxShownLine + 3);
}

}  // namespace
}  // namespace orv
