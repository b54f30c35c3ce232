// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a raw parameter value is shown as text, and how typed text becomes a raw
// value again. A display kind is the number a value label or numeric edit is
// configured with; the per-control details (linear step and offset, unit, range)
// come in a small format record. All functions are pure and independent of the
// C locale (the decimal point is always ".").

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Value-label kinds.
inline constexpr int kLabelAttack = 5;         // kAttackTable
inline constexpr int kLabelRelease = 6;        // kReleaseTable
inline constexpr int kLabelFreqOrOff = 8;      // "OFF" at 0, else the frequency
inline constexpr int kLabelRatio = 12;         // kRatioTable
inline constexpr int kLabelReal = 14;          // raw x step - offset, "%.1f"
inline constexpr int kLabelInteger = 20;       // raw x multiplier - offset, "%d"
inline constexpr int kLabelQ = 45;             // IndexToQ, "%.2f"
inline constexpr int kLabelReleaseSecond = 46; // kReleaseTable2
inline constexpr int kLabelIntegerOrOff = 47;  // "OFF" at the minimum, else as 20
inline constexpr int kLabelDistance = 48;      // delay raw (0.1 ms) as metres

// Numeric-edit kinds.
inline constexpr int kEditFreq = 4;
inline constexpr int kEditLinear10 = 10;
inline constexpr int kEditQ = 11;
inline constexpr int kEditGain = 23;           // "OFF" means -120.0
inline constexpr int kEditDbu = 24;            // "%0.1fdBu"; "OFF" means 20.0
inline constexpr int kEditLinear25 = 25;
inline constexpr int kEditDb = 26;             // "%0.0fdB"
inline constexpr int kEditLinear30 = 30;       // "OFF" means 0.0
inline constexpr int kEditLinear32 = 32;       // "OFF" means the top of the range

struct RawRange {
    int min = 0;
    int max = 0;
    bool operator==(const RawRange&) const = default;
};

// The per-label settings a value label holds beside its kind.
struct LabelFormat {
    int min = 0;              // kind 47 shows "OFF" at this raw value
    int multiplier = 1;       // kinds 20, 47: raw x multiplier - offset
    int offset = 0;
    double step = 0.0;        // kind 14: raw x step - realOffset
    double realOffset = 0.0;
    std::string unit;         // appended to every text except "OFF"
};

// The per-edit settings a numeric edit holds beside its kind.
struct NumEditFormat {
    double step = 0.0;        // linear kinds: shown number = raw x step - offset
    double offset = 0.0;
    std::string unit;         // appended to frequency texts when not empty
    // The edit's raw range. Linear kinds clamp typed numbers to it; frequency and
    // Q kinds use their table's range when it is not given.
    std::optional<RawRange> range;
};

// True for the kinds LabelText formats. A label of any other kind keeps the
// text it has.
bool IsLabelKind(int kind);
// The UTF-8 text a value label shows for raw; empty for a kind that is not a
// label kind. Table kinds clamp raw to their table.
std::string LabelText(int kind, int raw, const LabelFormat& format = {});

// The raw value whose label text is the given text: the inverse of LabelText
// for scripts and files. Table kinds match an entry's text (letter case aside)
// or, for number tables, its number ("4" finds "4.0"); numeric kinds take a
// number, optionally followed by the unit, and give the nearest raw value.
// "OFF" gives 0 for kind 8 and the minimum for kind 47. The result is not
// checked against a range; nullopt when the text fits nothing.
std::optional<int> LabelParse(int kind, std::string_view text, const LabelFormat& format = {});

// True for the kinds the numeric edit knows.
bool IsNumEditKind(int kind);
// The text a numeric edit shows for raw; empty for an unknown kind.
std::string NumEditText(int kind, int raw, const NumEditFormat& format = {});
// The raw value for typed text when the edit commits it: the leading number of
// the text (a unit after it is ignored, so a shown text parses back), or "OFF"
// for the kinds that give it a meaning, clamped to the kind's range and
// snapped to the nearest table step or truncated to a linear step. nullopt
// when the text holds no number the kind accepts.
std::optional<int> NumEditParse(int kind, std::string_view typed,
                                const NumEditFormat& format = {});
// The raw value for pending text when the parent reads the edit before it was
// committed: as NumEditParse, but a frequency or linear number outside the
// range gives nullopt (the value stays as it was) instead of being clamped.
std::optional<int> NumEditParsePending(int kind, std::string_view typed,
                                       const NumEditFormat& format = {});
// The raw range a kind implies by itself: the frequency table for kind 4, the Q
// table for kind 11; nullopt for linear kinds, whose range is the edit's own.
std::optional<RawRange> NumEditRange(int kind);

// The leading decimal number of text (blanks before it are skipped, anything
// after it is ignored); nullopt when there is none or it is not finite.
std::optional<double> LeadingNumber(std::string_view text);
// The number of a text that is exactly a decimal number, optionally followed by
// unit (letter case aside), blanks around allowed; nullopt for anything else.
std::optional<double> NumberWithUnit(std::string_view text, std::string_view unit);
// True when a and b are equal apart from ASCII letter case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// value with a fixed number of decimals, as printf's "%.Nf" in the C locale,
// except that a value rounding to zero never shows a minus sign.
std::string FixedText(double value, int decimals);

}  // namespace orv
