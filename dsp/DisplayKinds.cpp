// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DisplayKinds.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "dsp/ValueConversion.h"
#include "dsp/ValueTables.h"

namespace orv {
namespace {

// Turns raw parameter values into the text shown for them and typed text back into raw values, by
// a kind number that picks a table, a linear formula or the frequency and Q scales. Labels go
// through LabelText and LabelParse, number edits through NumEditText and the two NumEditParse
// functions, which share ParseEdit. Edits read a number at the start of the text and ignore what
// follows, while labels accept nothing after it but their unit. Text that can't be read gives
// nullopt, and an unknown kind gives empty text or nullopt.
constexpr std::string_view kOff = "OFF";

template <typename T, std::size_t N>
std::string TableText(const std::array<T, N>& table, int raw) {
    return std::string(table[ClampIndex(raw, N)]);
}

std::string WithUnit(std::string text, const std::string& unit) { return text + unit; }

// Integer kinds compute in 64 bits: a multiplier from a page times a u16 raw
// value must not overflow.
std::string IntegerText(int raw, const LabelFormat& format) {
    // The operands are widened, not the result, because an int product would already have
    // overflowed. Raw 10 with multiplier 5 and offset 20 gives "30".
    const long long value =
        static_cast<long long>(raw) * format.multiplier - static_cast<long long>(format.offset);
    return std::to_string(value);
}

// The kinds whose value is raw * step - offset; frequency and Q are converted through their own
// scales instead.
bool IsLinearEditKind(int kind) {
    switch (kind) {
        case kEditLinear10:
        case kEditGain:
        case kEditDbu:
        case kEditLinear25:
        case kEditDb:
        case kEditLinear30:
        case kEditLinear32:
            return true;
        default:
            return false;
    }
}

// Strips spaces and tabs only. The result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Raw 2 with step 0.1 and offset 24 is -23.8; LinearRaw is the inverse.
double LinearValue(int raw, const NumEditFormat& format) {
    return raw * format.step - format.offset;
}

// The number "OFF" stands for in a linear edit; nullopt where it has none.
std::optional<double> OffNumber(int kind, const NumEditFormat& format) {
    // These are numbers in the shown unit, and ParseEdit holds them to the range like typed ones.
    // With a gain range that starts at -60, a committed OFF goes from -120 to -60 and so to the
    // lowest raw value.
    switch (kind) {
        case kEditGain: return -120.0;
        case kEditDbu: return 20.0;
        case kEditLinear30: return 0.0;
        case kEditLinear32:
            if (!format.range) return std::nullopt;
            return LinearValue(format.range->max, format);
        default: return std::nullopt;
    }
}

std::optional<double> TypedNumber(int kind, std::string_view typed, const NumEditFormat& format) {
    // The match is exact, so "off" goes on to LeadingNumber and gives nullopt.
    if (Trim(typed) == kOff) return OffNumber(kind, format);
    return LeadingNumber(typed);
}

// A range in the format wins over the one that belongs to the kind. ParseEdit comes here only for
// frequency and Q, which both have one.
RawRange EditRange(int kind, const NumEditFormat& format) {
    if (format.range) return *format.range;
    return NumEditRange(kind).value_or(RawRange{});
}

// The linear raw value of x, truncated to whole steps. The quotient is nudged
// away from zero by far less than a step before truncating: x + offset loses
// bits when the two nearly cancel (-23.8 + 24 gives 0.19999999999999929), and a
// shown value must read back as the raw value it was shown for.
std::optional<int> LinearRaw(double x, const NumEditFormat& format) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(format.step > 0.0)) return std::nullopt;
    const double steps = (x + format.offset) * 10.0 / (format.step * 10.0);
    // For -23.8 with offset 24 and step 0.1 the quotient is 1.9999999999999929; plain truncation
    // would give 1, the nudge makes it 2.
    const double raw = std::trunc(steps + std::copysign(1e-6, steps));
    // Converting a double outside the range of int is undefined, so the size is tested before the
    // cast.
    if (!std::isfinite(raw) || std::abs(raw) > 1e9) return std::nullopt;
    int value = static_cast<int>(raw);
    if (format.range) value = std::clamp(value, format.range->min, format.range->max);
    return value;
}

// `clampNumber` decides what happens to a frequency or linear number outside the range: true moves
// it to the nearest limit, false refuses it. A Q is moved to its limits either way.
std::optional<int> ParseEdit(int kind, std::string_view typed, const NumEditFormat& format,
                             bool clampNumber) {
    const std::optional<double> number = TypedNumber(kind, typed, format);
    if (!number) return std::nullopt;
    double x = *number;
    int raw = 0;
    if (kind == kEditFreq) {
        if (!clampNumber && (x < kMinFreq || x > kMaxFreq)) return std::nullopt;
        raw = FreqToIndex(std::clamp(x, kMinFreq, kMaxFreq));
    } else if (kind == kEditQ) {
        raw = QToIndex(std::clamp(x, kMinQ, kMaxQ));
    } else if (IsLinearEditKind(kind)) {
        if (format.range) {
            // The range counts raw steps but x is in the shown unit, so the ends are converted
            // first: 0..300 with step 0.1 and offset 24 becomes -24..6.
            const double low = LinearValue(format.range->min, format);
            const double high = LinearValue(format.range->max, format);
            if (!clampNumber && (x < low || x > high)) return std::nullopt;
            x = std::clamp(x, std::min(low, high), std::max(low, high));
        }
        // LinearRaw applies format.range itself, so the clamp at the end serves only frequency and
        // Q.
        return LinearRaw(x, format);
    } else {
        return std::nullopt;
    }
    const RawRange range = EditRange(kind, format);
    // std::clamp needs an upper bound no lower than the lower one, hence the inner max.
    return std::clamp(raw, range.min, std::max(range.min, range.max));
}

// The nearest whole number of steps, or nullopt when it does not fit an int.
std::optional<int> NearestRaw(double steps) {
    // Rounds halves away from zero, so 2.5 becomes 3, whereas LinearRaw truncates. No range is
    // applied here.
    const double raw = std::round(steps);
    if (!std::isfinite(raw) || std::abs(raw) > 1e9) return std::nullopt;
    return static_cast<int>(raw);
}

// Looks for the entry by its text first and then by its number, so that "5.0" still finds an entry
// "5". The first match wins.
template <typename T, std::size_t N>
std::optional<int> TableParse(const std::array<T, N>& table, std::string_view text,
                              const std::string& unit) {
    std::string_view bare = Trim(text);
    // The text must be longer than the unit, so a unit typed alone is not cut down to nothing.
    if (!unit.empty() && bare.size() > unit.size() &&
        EqualsIgnoringCase(bare.substr(bare.size() - unit.size()), unit))
        bare = Trim(bare.substr(0, bare.size() - unit.size()));
    for (std::size_t i = 0; i < N; ++i)
        if (EqualsIgnoringCase(table[i], bare)) return static_cast<int>(i);
    const std::optional<double> number = NumberWithUnit(bare, {});
    if (!number) return std::nullopt;
    for (std::size_t i = 0; i < N; ++i) {
        // Entries that aren't plain numbers give nullopt and can match only by text.
        const std::optional<double> entry = NumberWithUnit(table[i], {});
        if (entry && *entry == *number) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

// Folds only A to Z, so the result doesn't depend on the locale; other bytes must be identical.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The whole text must be a number, alone or followed by the unit: with unit "m", "3" and "3 M"
// give 3, while "3 x" gives nullopt.
std::optional<double> NumberWithUnit(std::string_view text, std::string_view unit) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Only a gate against "inf", "nan" and text without a number; the value is read again below
    // because the end position is needed for the unit.
    if (!LeadingNumber(text)) return std::nullopt;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // LeadingNumber skips a further plus sign or blank, from_chars does not, so "++5" and "+ 5"
    // end here.
    if (error != std::errc()) return std::nullopt;
    const std::string_view rest = Trim(text.substr(static_cast<std::size_t>(end - text.data())));
    if (!rest.empty() && (unit.empty() || !EqualsIgnoringCase(rest, unit))) return std::nullopt;
    return value;
}

// Table kinds return first, so for them OFF counts only if the table holds it. The linear kinds
// come back without a range check, which is left to the caller.
std::optional<int> LabelParse(int kind, std::string_view text, const LabelFormat& format) {
    switch (kind) {
        case kLabelAttack: return TableParse(kAttackTable, text, format.unit);
        case kLabelRelease: return TableParse(kReleaseTable, text, format.unit);
        case kLabelReleaseSecond: return TableParse(kReleaseTable2, text, format.unit);
        case kLabelRatio: return TableParse(kRatioTable, text, format.unit);
        default: break;
    }
    if (Trim(text) == kOff) {
        if (kind == kLabelFreqOrOff) return 0;
        if (kind == kLabelIntegerOrOff) return format.min;
        return std::nullopt;
    }
    const std::optional<double> x =
        NumberWithUnit(text, kind == kLabelDistance ? std::string_view("m") : format.unit);
    if (!x) return std::nullopt;
    switch (kind) {
        // Raw 0 means OFF for this kind, so a typed number never goes below 1.
        case kLabelFreqOrOff: return std::max(1, FreqToIndex(*x));
        case kLabelReal:
            if (format.step == 0.0) return std::nullopt;
            // Undoes LabelText: with step 0.5 and realOffset 12, "-3.0" gives 9 / 0.5 = 18.
            return NearestRaw((*x + format.realOffset) / format.step);
        case kLabelInteger:
        case kLabelIntegerOrOff:
            if (format.multiplier == 0) return std::nullopt;
            // With multiplier 5 and offset 20, "30" gives 10, and "32" gives 10.4, which also
            // rounds to 10.
            return NearestRaw((*x + format.offset) / format.multiplier);
        case kLabelQ: return QToIndex(*x);
        // 0.85 m is 2.5 ms, raw 25; rounding removes the error of the division.
        case kLabelDistance: return NearestRaw(*x / 0.34 * 10.0);
        default: return std::nullopt;
    }
}

// Whatever follows the number is ignored, so "12.5dB" gives 12.5 and a shown text with its unit
// can be read back.
std::optional<double> LeadingNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Only a plain decimal number: from_chars would also take "inf" and "nan".
    if (text.empty()) return std::nullopt;
    const char first = text.front();
    const char second = text.size() > 1 ? text[1] : '\0';
    // Accepts the beginnings "5", "-5", ".5" and "-.5". A lone "-" or "." gives nullopt.
    const bool digitFollows = (first >= '0' && first <= '9') ||
                              ((first == '-' || first == '.') && second >= '0' && second <= '9') ||
                              (first == '-' && second == '.' && text.size() > 2 && text[2] >= '0' &&
                               text[2] <= '9');
    if (!digitFollows) return std::nullopt;
    double value = 0.0;
    // The fixed format stops at an exponent, so "1e5" reads as 1 here, and NumberWithUnit refuses
    // it for the "e5" left over.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    (void)end;
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string FixedText(double value, int decimals) {
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::fixed, decimals);
    // A number too large to write out in full (about 1e60 and above) is
    // written in exponent form rather than as nothing.
    if (result.ec != std::errc())
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                               std::chars_format::scientific);
    if (result.ec != std::errc()) return {};
    std::string text(buffer.data(), result.ptr);
    // A small negative value can round to zero: -0.04 with one decimal is written "-0.0", and the
    // sign is dropped.
    if (text.size() > 1 && text.front() == '-' &&
        text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Must list the same kinds as the switch in LabelText, which returns empty text for others.
bool IsLabelKind(int kind) {
    switch (kind) {
        case kLabelAttack:
        case kLabelRelease:
        case kLabelFreqOrOff:
        case kLabelRatio:
        case kLabelReal:
        case kLabelInteger:
        case kLabelQ:
        case kLabelReleaseSecond:
        case kLabelIntegerOrOff:
        case kLabelDistance:
            return true;
        default:
            return false;
    }
}

std::string LabelText(int kind, int raw, const LabelFormat& format) {
    switch (kind) {
        case kLabelAttack: return WithUnit(TableText(kAttackTable, raw), format.unit);
        case kLabelRelease: return WithUnit(TableText(kReleaseTable, raw), format.unit);
        case kLabelReleaseSecond: return WithUnit(TableText(kReleaseTable2, raw), format.unit);
        case kLabelRatio: return WithUnit(TableText(kRatioTable, raw), format.unit);
        case kLabelFreqOrOff:
            if (raw == 0) return std::string(kOff);
            // The decimals depend on the index, not the frequency: one up to index 81, none from
            // 82.
            return WithUnit(FixedText(IndexToFreq(raw), raw < 82 ? 1 : 0), format.unit);
        case kLabelReal:
            return WithUnit(FixedText(raw * format.step - format.realOffset, 1), format.unit);
        case kLabelIntegerOrOff:
            // The raw minimum is shown as OFF in place of its number, and LabelParse maps OFF back
            // to it.
            if (raw == format.min) return std::string(kOff);
            return WithUnit(IntegerText(raw, format), format.unit);
        case kLabelInteger: return WithUnit(IntegerText(raw, format), format.unit);
        case kLabelQ: return WithUnit(FixedText(IndexToQ(raw), 2), format.unit);
        case kLabelDistance:
            // Raw delay counts 0.1 ms; sound travels 0.34 m per ms.
            return WithUnit(FixedText(raw / 10.0 * 0.34, 3) + "m", format.unit);
        default: return {};
    }
}

bool IsNumEditKind(int kind) {
    return kind == kEditFreq || kind == kEditQ || IsLinearEditKind(kind);
}

// Only the frequency takes its unit from the format; dBu and dB are fixed, and the rest show a
// bare number.
std::string NumEditText(int kind, int raw, const NumEditFormat& format) {
    switch (kind) {
        case kEditFreq: {
            const double hz = IndexToFreq(raw);
            // From 101 Hz up the decimal is dropped: 100.5 keeps it, 250 is shown whole.
            return FixedText(hz, hz >= 101.0 ? 0 : 1) + format.unit;
        }
        case kEditQ: return FixedText(IndexToQ(raw), 3);
        case kEditDbu: return FixedText(LinearValue(raw, format), 1) + "dBu";
        case kEditDb: return FixedText(LinearValue(raw, format), 0) + "dB";
        case kEditLinear10:
        case kEditGain:
        case kEditLinear25:
        case kEditLinear30:
        case kEditLinear32: return FixedText(LinearValue(raw, format), 1);
        default: return {};
    }
}

std::optional<int> NumEditParse(int kind, std::string_view typed, const NumEditFormat& format) {
    return ParseEdit(kind, typed, format, true);
}

// With a range of -24..6 at step 0.1, "40" gives nullopt here, while NumEditParse takes it as 6,
// raw 300.
std::optional<int> NumEditParsePending(int kind, std::string_view typed,
                                       const NumEditFormat& format) {
    return ParseEdit(kind, typed, format, false);
}

// Index ranges of the two table scales. Linear kinds have none of their own and are limited only
// by format.range.
std::optional<RawRange> NumEditRange(int kind) {
    if (kind == kEditFreq) return RawRange{0, static_cast<int>(kFreqTable.size()) - 1};
    if (kind == kEditQ) return RawRange{0, static_cast<int>(kQTable.size()) - 1};
    return std::nullopt;
}

}  // namespace orv
