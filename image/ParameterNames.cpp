// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ParameterNames.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "dsp/ValueConversion.h"
#include "image/ImageLayout.h"

namespace orv {
namespace {

namespace L = layout;

// The map is built on the first call and kept for the run. Its keys are views into the names of
// ParameterTable(), which stay valid because that table is never changed after it is built. Should
// two rows share a name, emplace keeps the first.
const std::unordered_map<std::string_view, std::size_t>& NameIndex() {
    static const auto index = [] {
        std::unordered_map<std::string_view, std::size_t> map;
        const auto& table = ParameterTable();
        for (std::size_t i = 0; i < table.size(); ++i) map.emplace(table[i].name, i);
        return map;
    }();
    return index;
}

// Levenshtein distance with a single row of the usual matrix: after round i, row[j] is the cost of
// turning the first i characters of a into the first j of b. Inserting, deleting or replacing a
// character costs 1, so "scen" to "scene" is 1 and swapping two neighbours is 2.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The value of the previous round must be saved before row[j] is overwritten, because
            // it is the diagonal neighbour of the next column.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Strips blanks and tabs only, and returns a view into the caller's text, so that text has to
// outlive the result.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A bitCount of 0 marks a field that fills its bytes: 8 bits at width 1, 16 at width 2.
unsigned FieldBits(const ParameterRow& e) {
    return e.bitCount != 0 ? e.bitCount : static_cast<unsigned>(e.width * 8);
}

// ParseLabel hands the text of these kinds straight to LabelParse without a numeric range check,
// and AcceptedValues lists their texts one by one instead of giving a range.
bool IsTableLabel(int kind) {
    return kind == kLabelAttack || kind == kLabelRelease || kind == kLabelReleaseSecond ||
           kind == kLabelRatio;
}

// The lowest and highest control position, and the lowest that shows a number
// (kind 47 shows "OFF" at its minimum).
int FirstPosition(const ParameterRow& e) {
    // Label rows are built with rawMin = minimum position * rawStep, so this division gives back
    // the exact position.
    return e.rawMin / e.rawStep;
}
int LastPosition(const ParameterRow& e) {
    return e.rawMax / e.rawStep;
}
int FirstNumberPosition(const ParameterRow& e) {
    const int first = FirstPosition(e);
    return e.kind == kLabelIntegerOrOff && first == e.label.min ? first + 1 : first;
}

// The number a label shows at a position, for the kinds that show numbers.
double LabelNumber(const ParameterRow& e, int position) {
    // A negative step or multiplier makes the number fall as the position rises, which is why
    // WithinNumbers takes its two limits in either order.
    if (e.kind == kLabelReal) return position * e.label.step - e.label.realOffset;
    return static_cast<double>(position) * e.label.multiplier - e.label.offset;
}

// Frequency and Q are stored as indices and need their conversion functions; the other edit kind
// is linear. With a step of 0.1 and an offset of 24, raw 300 would read 6.0.
double EditNumber(const ParameterRow& e, int raw) {
    if (e.kind == kEditFreq) return IndexToFreq(raw);
    if (e.kind == kEditQ) return IndexToQ(raw);
    return raw * e.edit.step - e.edit.offset;
}

std::string WithUnit(std::string text, const std::string& unit) {
    return unit.empty() ? text : text + " " + unit;
}

std::string JoinedTexts(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        if (!out.empty()) out += ", ";
        out += text;
    }
    return out;
}

std::string RawRangeText(const ParameterRow& e) {
    return "raw:" + std::to_string(e.rawMin) + ".." + std::to_string(e.rawMax);
}

// The message names both ways of writing a value, the shown form and the raw range, and the empty
// raw marks the failure for the caller.
ParameterParse Refused(const ParameterRow& e, std::string_view text) {
    return {std::nullopt, e.name + ": \"" + std::string(text) + "\" is not accepted; accepted: " +
                              AcceptedValues(e) + " or " + RawRangeText(e)};
}

// Accepts the prefix in any case and blanks after the colon, so "RAW: 12" gives 12. The whole rest
// must be one int: "raw:12x", "raw:+5", a bare "raw:" and a number too large for int all give
// nothing. The field's range is left to ParseParameterValue.
std::optional<int> ParseRaw(std::string_view text) {
    if (text.size() < 4 || !EqualsIgnoringCase(text.substr(0, 4), "raw:")) return std::nullopt;
    const std::string_view digits = Trim(text.substr(4));
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

// A number that lies within [low, high], allowing for the rounding of the
// shown texts.
bool WithinNumbers(double x, double low, double high) {
    // The tolerance grows with the larger limit: for -24 to 12 it is 2.4e-8, and it never drops
    // below 1e-9.
    const double tolerance = 1e-9 * std::max({1.0, std::abs(low), std::abs(high)});
    return x >= std::min(low, high) - tolerance && x <= std::max(low, high) + tolerance;
}

// Turns the text into a control position first and multiplies by rawStep only at the end. Table
// kinds look their text up, "OFF" is the lowest position of the kind that has it, and everything
// else must be a number inside the shown range.
ParameterParse ParseLabel(const ParameterRow& e, std::string_view text) {
    LabelFormat format = e.label;
    format.unit = e.unit;
    std::optional<int> position;
    if (IsTableLabel(e.kind)) {
        position = LabelParse(e.kind, text, format);
    } else if (e.kind == kLabelIntegerOrOff && EqualsIgnoringCase(text, "OFF")) {
        position = e.label.min;
    } else {
        const std::optional<double> x = NumberWithUnit(text, e.unit);
        // The range is tested on the number itself, before any snapping, so a value that is too
        // large is refused and not quietly moved to the end of the range.
        if (!x || !WithinNumbers(*x, LabelNumber(e, FirstNumberPosition(e)),
                                 LabelNumber(e, LastPosition(e))))
            return Refused(e, text);
        position = LabelParse(e.kind, text, format);
        // Snapping may land one position outside. The lower limit is the first position that shows
        // a number, so a typed number can't turn into "OFF".
        if (position) position = std::clamp(*position, FirstNumberPosition(e), LastPosition(e));
    }
    // Table kinds get their only range check here, since their text skipped the numeric one.
    if (!position || *position < FirstPosition(e) || *position > LastPosition(e))
        return Refused(e, text);
    // On a slider with a rawStep of 20, position 5 is stored as 100.
    return {*position * e.rawStep, {}};
}

// Checks the range on the parsed number, then rewrites that number as plain text for NumEditParse,
// which does the snapping to a raw value.
ParameterParse ParseNumEdit(const ParameterRow& e, std::string_view text) {
    const std::optional<double> x = NumberWithUnit(text, e.unit);
    if (!x || !WithinNumbers(*x, EditNumber(e, e.rawMin), EditNumber(e, e.rawMax)))
        return Refused(e, text);
    NumEditFormat format = e.edit;
    format.range = RawRange{e.rawMin, e.rawMax};
    // The number alone, so that NumEditParse sees no unit and no "OFF".
    std::array<char, 64> buffer{};
    // Fixed notation keeps an exponent out of the text that NumEditParse reads.
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), *x, std::chars_format::fixed);
    const std::optional<int> raw =
        NumEditParse(e.kind, std::string_view(buffer.data(), result.ptr), format);
    if (!raw) return Refused(e, text);
    // The tolerance in WithinNumbers lets through a number a hair beyond an end, so the result is
    // held to the raw range once more.
    return {std::clamp(*raw, e.rawMin, e.rawMax), {}};
}

}  // namespace

// The pointer leads into the static table and stays valid for the rest of the run, so callers may
// keep it.
const ParameterRow* FindParameter(std::string_view name) {
    const auto& index = NameIndex();
    const auto it = index.find(name);
    return it == index.end() ? nullptr : &ParameterTable()[it->second];
}

std::vector<std::string> NearestParameterNames(std::string_view name, std::size_t count) {
    std::vector<std::string> out;
    const auto& table = ParameterTable();
    // An empty name is the start of every name and would fill the list with the first rows of the
    // table.
    if (!name.empty())
        for (const ParameterRow& e : table) {
            if (out.size() == count) return out;
            // Only strictly longer names count as continuations; an equal one can still turn up
            // below with distance 0.
            if (e.name.size() > name.size() && e.name.compare(0, name.size(), name) == 0)
                out.push_back(e.name);
        }
    // Then the closest names, closest first, table order among equals; a name
    // more than a third different is no suggestion.
    const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
    std::vector<std::pair<std::size_t, std::size_t>> ranked;  // distance, table index
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t d = EditDistance(name, table[i].name);
        // The limit is at least 2, so short names get some leeway: 4 characters allow 2 edits, 12
        // allow 4.
        if (d <= limit) ranked.emplace_back(d, i);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, i] : ranked) {
        if (out.size() == count) break;
        // A name can qualify twice: for "scen", "scene" is both a continuation and at distance 1.
        if (std::find(out.begin(), out.end(), table[i].name) == out.end())
            out.push_back(table[i].name);
    }
    return out;
}

// Rows of the output channels hold their offset in the first set. Scene 1 adds nothing and scene 3
// adds two set sizes; a scene outside the sets is clamped to the nearest one. Other rows ignore
// the scene.
std::size_t ParameterOffset(const ParameterRow& entry, int effectiveScene) {
    if (!entry.inOutputSet) return entry.offset;
    const int scene = std::clamp(effectiveScene, 1, static_cast<int>(layout::output::kSets));
    return entry.offset + static_cast<std::size_t>(scene - 1) * layout::output::kSetSize;
}

int ReadParameter(const ParameterRow& entry, const ByteArea& area, int effectiveScene) {
    const std::size_t offset = ParameterOffset(entry, effectiveScene);
    const unsigned value = entry.width == 2 ? area.GetU16(offset) : area.Get(offset);
    // Shifting comes first, so the mask is counted from bit 0. A byte 0x85 reads as 5 for a field
    // in bits 0..6 and as 1 for a field in bit 7.
    const unsigned mask = (1u << FieldBits(entry)) - 1u;
    return static_cast<int>((value >> entry.bitShift) & mask);
}

// Reads the old value, replaces the field's bits and writes the whole byte or word back. Setting
// bit 7 of 0x05 to 1 gives 0x85. The range of raw isn't checked: bits that don't fit the field are
// cut off by the mask, so callers pass a value that ParseParameterValue or the row's limits allow.
void WriteParameter(const ParameterRow& entry, const ByteArea& area, int effectiveScene,
                    int raw) {
    const std::size_t offset = ParameterOffset(entry, effectiveScene);
    const unsigned mask = ((1u << FieldBits(entry)) - 1u) << entry.bitShift;
    const unsigned old = entry.width == 2 ? area.GetU16(offset) : area.Get(offset);
    const unsigned value = (old & ~mask) | ((static_cast<unsigned>(raw) << entry.bitShift) & mask);
    if (entry.width == 2)
        area.SetU16(offset, static_cast<std::uint16_t>(value));
    else
        area.Set(offset, static_cast<std::uint8_t>(value));
}

std::string FormatParameterValue(const ParameterRow& e, int raw) {
    const std::string asRaw = "raw:" + std::to_string(raw);
    // A value between two steps is given as raw too: 110 with a rawStep of 20 becomes "raw:110",
    // where ShownParameterValue would show position 5.
    if (raw < e.rawMin || raw > e.rawMax || raw % e.rawStep != 0) return asRaw;
    switch (e.style) {
        case ValueStyle::TextList:
            if (static_cast<std::size_t>(raw) >= e.texts.size()) return asRaw;
            return std::string(e.texts[static_cast<std::size_t>(raw)]);
        case ValueStyle::Label:
            return LabelText(e.kind, raw / e.rawStep, e.label);
        case ValueStyle::NumEdit:
            return NumEditText(e.kind, raw, e.edit);
    }
    return asRaw;
}

// Makes the same tests as FormatParameterValue: true exactly where that function gives the shown
// text and not "raw:N".
bool ShowsExactly(const ParameterRow& e, int raw) {
    if (raw < e.rawMin || raw > e.rawMax || raw % e.rawStep != 0) return false;
    return e.style != ValueStyle::TextList || static_cast<std::size_t>(raw) < e.texts.size();
}

std::string ShownParameterValue(const ParameterRow& e, int raw) {
    // Clamping comes before the division, and the integer division drops the part of a step: 110 /
    // 20 is position 5.
    const int position = std::clamp(raw, e.rawMin, e.rawMax) / e.rawStep;
    switch (e.style) {
        case ValueStyle::TextList: {
            if (e.texts.empty()) return std::to_string(raw);
            // The list may be shorter than the raw range, so the position is also held to the last
            // text.
            const auto last = static_cast<int>(e.texts.size()) - 1;
            return std::string(e.texts[static_cast<std::size_t>(std::clamp(position, 0, last))]);
        }
        case ValueStyle::Label:
            return LabelText(e.kind, position, e.label);
        case ValueStyle::NumEdit:
            return NumEditText(e.kind, position * e.rawStep, e.edit);
    }
    return std::to_string(raw);
}

// The "raw:" form is tried first and works for each style. It is checked against the range but not
// against rawStep, so it can store a value between two slider steps, which the shown form can't.
ParameterParse ParseParameterValue(const ParameterRow& e, std::string_view text) {
    text = Trim(text);
    if (text.size() >= 4 && EqualsIgnoringCase(text.substr(0, 4), "raw:")) {
        const std::optional<int> raw = ParseRaw(text);
        if (!raw || *raw < e.rawMin || *raw > e.rawMax)
            return {std::nullopt, e.name + ": \"" + std::string(text) +
                                      "\" is out of range; accepted: " + RawRangeText(e)};
        return {*raw, {}};
    }
    switch (e.style) {
        case ValueStyle::TextList:
            // List texts are compared without regard to case, and the first match gives the raw
            // value, which is the index in the list.
            for (int i = e.rawMin; i <= e.rawMax; ++i)
                if (static_cast<std::size_t>(i) < e.texts.size() &&
                    EqualsIgnoringCase(e.texts[static_cast<std::size_t>(i)], text))
                    return {i, {}};
            return Refused(e, text);
        case ValueStyle::Label:
            return ParseLabel(e, text);
        case ValueStyle::NumEdit:
            return ParseNumEdit(e, text);
    }
    return Refused(e, text);
}

// Refused() builds its messages from this text, so it has to describe what the parsers above
// really take.
std::string AcceptedValues(const ParameterRow& e) {
    switch (e.style) {
        case ValueStyle::TextList: {
            std::vector<std::string> texts;
            for (int i = e.rawMin; i <= e.rawMax && static_cast<std::size_t>(i) < e.texts.size();
                 ++i)
                texts.emplace_back(e.texts[static_cast<std::size_t>(i)]);
            return JoinedTexts(texts);
        }
        case ValueStyle::Label: {
            if (IsTableLabel(e.kind)) {
                std::vector<std::string> texts;
                for (int p = FirstPosition(e); p <= LastPosition(e); ++p)
                    texts.push_back(LabelText(e.kind, p, e.label));
                return WithUnit(JoinedTexts(texts), e.unit);
            }
            // The range starts at the first position that shows a number; "OFF" is put in front as
            // a separate word when there is a position below it.
            std::string range = LabelText(e.kind, FirstNumberPosition(e), e.label) + " .. " +
                                LabelText(e.kind, LastPosition(e), e.label);
            if (FirstNumberPosition(e) != FirstPosition(e)) range = "OFF, " + range;
            return WithUnit(range, e.unit);
        }
        case ValueStyle::NumEdit:
            return WithUnit(NumEditText(e.kind, e.rawMin, e.edit) + " .. " +
                                NumEditText(e.kind, e.rawMax, e.edit),
                            e.unit);
    }
    return {};
}

}  // namespace orv
