// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ParameterNames.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "image/ImageLayout.h"
#include "link/frame/CommandCode.h"

namespace orv {
namespace {

// The table that gives image fields their names is checked here, first as a whole and then by
// example. The whole-table tests keep the rules other code leans on: unique names, fields that
// neither overlap nor leave their area, and one carrying change item per row. The example tests
// then follow a value from text to raw number, into the image bytes and back to text. Expected
// offsets and raw values are mostly literals, so a changed layout constant or scale fails here
// instead of moving the expectation along with it.
std::size_t AreaSize(ImageBlock area) {
    return area == ImageBlock::System ? layout::sys::kSize : layout::mode::kSize;
}

// A bit count of 0 means the field fills its whole width, so a two-byte frequency gives 16;
// otherwise the field is a part of a byte, such as a mute bit or a nibble.
unsigned Bits(const ParameterRow& e) {
    return e.bitCount != 0 ? e.bitCount : static_cast<unsigned>(e.width * 8);
}

TEST(ParameterNamesTest, NamesAreUniqueAndWellFormed) {
    std::set<std::string> seen;
    for (const ParameterRow& e : ParameterTable()) {
        EXPECT_TRUE(seen.insert(e.name).second) << "duplicate " << e.name;
        EXPECT_EQ(e.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-"),
                  std::string::npos)
            << e.name;
        // The lookup must return the table's own row, not merely an equal one, because callers
        // compare rows by address.
        EXPECT_EQ(FindParameter(e.name), &e) << e.name;
        EXPECT_LE(e.rawMin, e.rawMax) << e.name;
        // The largest raw value must fit its bits: a 7-bit field may go up to 127, an 8-bit one up
        // to 255. A larger one would spill into the neighbouring field when written.
        EXPECT_LT(e.rawMax, 1 << Bits(e)) << e.name;
        // Both ends must be multiples of the step, or counting up from the minimum would jump past
        // the maximum. Echo delay, with step 20 and maximum 5000, arrives exactly at its end.
        EXPECT_EQ(e.rawMin % e.rawStep, 0) << e.name;
        EXPECT_EQ(e.rawMax % e.rawStep, 0) << e.name;
        EXPECT_FALSE(AcceptedValues(e).empty()) << e.name;
        if (e.style == ValueStyle::TextList) {
            // The raw value is the index into the texts, so 0 to rawMax needs rawMax + 1 of them.
            EXPECT_EQ(e.texts.size(), static_cast<std::size_t>(e.rawMax) + 1) << e.name;
        }
        if (!e.limitedBy.empty()) {
            // The limit is stored as a name, so a misspelt one would be found only by looking it
            // up.
            EXPECT_NE(FindParameter(e.limitedBy), nullptr) << e.name;
        }
    }
}

// Every bit of the image belongs to at most one name, and every field lies in
// its area in each scene: a wrong offset shows up as an overlap or an overrun.
TEST(ParameterNamesTest, FieldsStayInsideTheirAreaAndNeverOverlap) {
    std::map<std::pair<ImageBlock, std::size_t>, std::string> owner;  // (area, bit) -> name
    for (const ParameterRow& e : ParameterTable()) {
        for (int scene = 1; scene <= 3; ++scene) {
            const std::size_t offset = ParameterOffset(e, scene);
            // Bounds are checked in every scene, as an output field that fits in set 0 could still
            // run past the end in set 2.
            ASSERT_LE(offset + e.width, AreaSize(e.area)) << e.name << " scene " << scene;
            // A field outside the output sets has the same offset in each scene and would collide
            // with itself if counted three times.
            if (scene > 1 && !e.inOutputSet) continue;
            for (unsigned b = 0; b < Bits(e); ++b) {
                // Bits are numbered through the area. The music mute in byte 3 with shift 7 is bit
                // 3 * 8 + 7 = 31, so it may share the byte with the level below it.
                const std::size_t bit = offset * 8 + e.bitShift + b;
                // emplace keeps the first owner when the bit is taken, so the message can name
                // both fields.
                const auto [it, fresh] = owner.emplace(std::make_pair(e.area, bit), e.name);
                EXPECT_TRUE(fresh) << e.name << " overlaps " << it->second;
            }
        }
    }
}

TEST(ParameterNamesTest, NamedFieldsSitAtTheirBytes) {
    struct Case {
        std::string name;
        ImageBlock area;
        std::size_t offset;  // scene 1
        std::size_t width;
        unsigned bitShift;
    };
    const auto S = ImageBlock::System;
    const auto M = ImageBlock::Mode;
    // System offsets count from the start of the system block and mode offsets from the start of a
    // mode. A nonzero shift marks a field in the upper part of a shared byte, as with
    // master.music.mute and system.pitch.
    const Case cases[] = {
        {"master.music", S, 3, 1, 0},
        {"master.music.mute", S, 3, 1, 7},
        {"master.effect", S, 1, 1, 0},
        {"max.mic", S, 5, 1, 0},
        {"system.input", S, 8, 1, 0},
        {"system.sensitivity", S, 9, 1, 0},
        {"system.pitch", S, 9, 1, 4},
        {"system.gain.coax", S, 12, 1, 0},
        {"system.phantom", S, 7, 1, 0},
        {"system.remote", S, 14, 1, 0},
        {"scene", M, 2706, 1, 0},
        {"link.front", M, 2707, 1, 0},
        {"link.music", M, 881, 1, 0},
        {"link.mic", M, 552, 1, 0},
        {"music-a.limiter.threshold", M, 553, 1, 0},
        {"music-a.gate.attack", M, 558, 1, 0},
        {"music-a.hpf.freq", M, 561, 2, 0},
        {"music-a.hpf.slope", M, 563, 1, 0},
        {"music-a.lpf.freq", M, 565, 2, 0},
        {"music-a.main-hpf.freq", M, 671, 2, 0},
        {"music-a.exciter.bass.harmonics", M, 706, 1, 0},
        {"music-a.eq.3.gain", M, 580, 1, 0},
        {"music-a.eq.bypass", M, 643, 1, 0},
        {"music-a.eq2.1.freq", M, 644, 2, 0},
        {"music-a.deq.2.threshold", M, 689, 1, 0},
        {"music-b.eq.1.freq", M, 732, 2, 0},
        {"mic-b.level", M, 395, 1, 0},
        {"mic-b.feedback", M, 396, 1, 0},
        {"echo-a.volume", M, 56, 1, 0},
        {"echo-a.volume.on", M, 57, 1, 0},
        {"echo-a.repeat", M, 76, 1, 0},
        {"echo-b.right-delay", M, 131, 2, 0},
        {"reverb.time", M, 184, 2, 0},
        {"out-5.mix.echo-b", M, 1269, 1, 0},
        {"out-5.mix.echo-b.on", M, 1270, 1, 0},
        {"out-2.limiter.ratio", M, 1099, 1, 0},
        {"out-7.delay", M, 1488, 2, 0},
        {"out-3.mute", M, 1110, 1, 0},
    };
    for (const Case& c : cases) {
        const ParameterRow* e = FindParameter(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->area, c.area) << c.name;
        EXPECT_EQ(ParameterOffset(*e, 1), c.offset) << c.name;
        EXPECT_EQ(e->width, c.width) << c.name;
        EXPECT_EQ(e->bitShift, c.bitShift) << c.name;
    }
    const ParameterRow* mute = FindParameter("out-0.mute");
    ASSERT_NE(mute, nullptr);
    // The sets are 608 bytes apart, eight channels of 76 bytes: 882 in scene 1, then 882 + 608 =
    // 1490 and 1490 + 608 = 2098.
    EXPECT_EQ(ParameterOffset(*mute, 2), 1490u);
    EXPECT_EQ(ParameterOffset(*mute, 3), 2098u);
}

// Each row names the compared item that carries it: the one item whose bytes
// and bits hold the field. Every item carries a row but the centre and
// subwoofer link, which has no name.
TEST(ParameterNamesTest, EveryRowRidesInOneComparedItem) {
    const std::span<const ChangeItem> order = ChangeOrder();
    // Collects the items that at least one row names; what is left over is checked after the loop.
    std::set<std::size_t> carriers;
    for (const ParameterRow& e : ParameterTable()) {
        ASSERT_LT(e.change, order.size()) << e.name;
        carriers.insert(e.change);
        // The mask of the field within its byte: four bits with shift 4 give 0xF0, a single bit
        // with shift 7 gives 0x80, and a whole field gives 0xFF.
        const unsigned bits = e.bitCount == 0 ? 0xFFu : ((1u << e.bitCount) - 1u) << e.bitShift;
        // Items of the output sets count their offset from the start of a set, while rows count
        // from the start of the mode, so the two are brought to the same base first.
        const std::size_t at = e.inOutputSet ? e.offset - layout::mode::kOutputs : e.offset;
        int holders = 0;
        for (const ChangeItem& item : order) {
            const bool sameArea = item.block == e.area && item.inOutputSet == e.inOutputSet;
            // An item that compares half a byte may carry only fields in that half. This keeps
            // pitch and sensitivity, which share byte 9, on separate items.
            const unsigned itemBits = item.kind == ChangeItem::Kind::LowNibble    ? 0x0Fu
                                      : item.kind == ChangeItem::Kind::HighNibble ? 0xF0u
                                                                                  : 0xFFu;
            // The field must lie wholly inside the item, in bytes and in bits. An item that
            // covered only half of a two-byte value could miss a change in the other half.
            if (sameArea && at >= item.offset && at + e.width <= item.offset + item.size &&
                (bits & itemBits) == bits) {
                ++holders;
                // The item found by position must be the very one the row names by index, so a
                // reordered list with stale indices fails here.
                EXPECT_EQ(&item, &order[e.change]) << e.name;
            }
        }
        // With no holder an edit would never be noticed as a change; with two it would be noticed
        // twice.
        EXPECT_EQ(holders, 1) << e.name;
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (carriers.count(i)) continue;
        EXPECT_EQ(order[i].code, CmdLink) << "item " << i;
        EXPECT_EQ(order[i].offset, layout::mode::kLinkCentreSub) << "item " << i;
    }
    // The loop above would accept several unnamed items at the same offset; the count allows
    // exactly one.
    EXPECT_EQ(carriers.size(), order.size() - 1);
}

TEST(ParameterNamesTest, FieldsWithoutASentCopyHaveNoName) {
    // Besides follower fields, the list holds numbers just out of range (bands run from 1 to 15,
    // dynamic bands from 1 to 3, outputs from 0 to 7) and a name in capitals. Names are matched by
    // case, although value texts are not.
    for (const char* name :
         {"music-b.limiter.threshold", "music-b.gate.attack", "out-1.limiter.ratio",
          "out-5.limiter.threshold", "out-7.limiter.attack", "music-a.deq.4.gain", "out-8.mute",
          "music-a.eq.16.gain", "music-a.eq.0.gain", "MUSIC-A.EQ.3.GAIN"})
        EXPECT_EQ(FindParameter(name), nullptr) << name;
}

TEST(ParameterNamesTest, ParseValues) {
    struct Case {
        std::string name;
        std::string text;
        std::optional<int> raw;  // nullopt: refused
    };
    // Numbers go to a nearby step, but beyond the range they are refused, not clamped. Gain is 120
    // + 5 * dB, so 12 gives 180 and 12.1 is refused; 3.1 falls midway between 135 and 136 and
    // gives 135. Limiter threshold is dB + 22, pitch is the value + 7. Gate threshold is dB + 78
    // with raw 0 kept for OFF, so -78 is refused instead of turning into OFF. The raw: form skips
    // the units but keeps to the range.
    const Case cases[] = {
        {"music-a.eq.3.gain", "3.1", 135},
        {"music-a.eq.3.gain", "3.0dB", 135},
        {"music-a.eq.3.gain", " 3.0 dB ", 135},
        {"music-a.eq.3.gain", "-3.0", 105},
        {"music-a.eq.3.gain", "-24", 0},
        {"music-a.eq.3.gain", "12", 180},
        {"music-a.eq.3.gain", "12.1", std::nullopt},
        {"music-a.eq.3.gain", "20", std::nullopt},
        {"music-a.eq.3.gain", "3.0Hz", std::nullopt},
        {"music-a.eq.3.gain", "abc", std::nullopt},
        {"music-a.eq.3.gain", "", std::nullopt},
        {"music-a.eq.3.gain", "OFF", std::nullopt},
        {"music-a.eq.3.gain", "raw:135", 135},
        {"music-a.eq.3.gain", "RAW:0", 0},
        {"music-a.eq.3.gain", "raw:181", std::nullopt},
        {"music-a.eq.3.gain", "raw:-1", std::nullopt},
        {"music-a.eq.3.gain", "raw:1x", std::nullopt},
        {"music-a.eq.3.gain", "raw:", std::nullopt},
        {"music-a.deq.1.gain", "-12", 60},
        {"music-a.deq.1.gain", "-20", std::nullopt},
        {"music-a.hpf.freq", "1000", 204},
        {"music-a.hpf.freq", "1000Hz", 204},
        {"music-a.hpf.freq", "99.5", 84},
        {"music-a.hpf.freq", "19.7", 0},
        {"music-a.hpf.freq", "20600", 361},
        {"music-a.hpf.freq", "25000", std::nullopt},
        {"music-a.hpf.freq", "10", std::nullopt},
        {"music-a.eq.1.q", "1.4", 22},
        {"music-a.eq.1.q", "200", std::nullopt},
        {"music-a.eq.1.type", "LS", 2},
        {"music-a.eq.1.type", "ls", 2},
        {"music-a.hpf.slope", "24dB Butuerworth", 8},
        {"music-a.hpf.slope", "24db butuerworth", 8},
        {"music-a.hpf.slope", "48dB", std::nullopt},
        {"music-a.limiter.ratio", "4.0", 10},
        {"music-a.limiter.ratio", "4", 10},
        {"music-a.limiter.ratio", "4.1", std::nullopt},
        {"music-a.limiter.release", "Atk X8", 3},
        {"music-a.limiter.attack", "400", 19},
        {"music-a.limiter.attack", "400ms", 19},
        {"music-a.limiter.threshold", "-22", 0},
        {"music-a.limiter.threshold", "12dBV", 34},
        {"music-a.limiter.threshold", "13", std::nullopt},
        {"music-a.gate.threshold", "OFF", 0},
        {"music-a.gate.threshold", "off", 0},
        {"music-a.gate.threshold", "-77", 1},
        {"music-a.gate.threshold", "-18dBV", 60},
        {"music-a.gate.threshold", "-78", std::nullopt},
        {"music-a.gate.threshold", "-10", std::nullopt},
        {"music-a.deq.2.threshold", "12", 60},
        {"music-a.exciter.bass.harmonics", "9", 9},
        {"music-a.exciter.bass.harmonics", "10", std::nullopt},
        {"mic-b.feedback", "FB.EX2", 2},
        {"mic-b.level", "-3.2", 14},  // the nearest 0.5 dB step
        {"mic-b.level", "0", 20},
        {"mic-b.level", "10.5", std::nullopt},
        {"echo-a.pre-delay", "150", 1500},
        {"echo-a.pre-delay", "75ms", 750},
        {"echo-a.pre-delay", "151", std::nullopt},
        {"echo-a.delay", "500", 5000},
        {"echo-a.delay", "151", 1520},  // the 2 ms step: 152 ms
        {"echo-b.right-delay", "-50", 0},
        {"echo-b.right-delay", "0%", 50},
        {"echo-a.volume.on", "ON", 1},
        {"echo-a.volume.on", "on", 1},
        {"echo-a.volume.on", "1", std::nullopt},
        {"reverb.time", "5000", 50000},
        {"reverb.pre-delay", "200", 2000},
        {"out-5.mix.echo-b", "150", 150},
        {"out-5.mix.echo-b", "150%", 150},
        {"out-5.mix.echo-b", "201", std::nullopt},
        {"out-7.delay", "150.0", 1500},
        {"out-7.delay", "12.34ms", 123},
        {"out-7.delay", "150.1", std::nullopt},
        {"out-3.mute", "ON", 1},
        {"scene", "Disco", 2},
        {"scene", "Party", std::nullopt},
        {"link.front", "ON", 1},
        {"system.input", "HDMI1", 5},
        {"system.sensitivity", "H", 1},
        {"system.pitch", "0", 7},
        {"system.pitch", "-7", 0},
        {"system.pitch", "8", std::nullopt},
        {"system.gain.coax", "-10.0", 0},
        {"system.remote", "Enable", 1},
        {"master.music", "84", 84},
        {"master.music", "85", std::nullopt},
        {"master.effect", "71", std::nullopt},
        {"master.effect.mute", "ON", 1},
    };
    for (const Case& c : cases) {
        const ParameterRow* e = FindParameter(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        const ParameterParse got = ParseParameterValue(*e, c.text);
        EXPECT_EQ(got.raw, c.raw) << c.name << " \"" << c.text << "\"";
        // Result and error exclude each other: a refusal must explain itself, and an accepted
        // value must leave no message behind.
        EXPECT_EQ(got.error.empty(), c.raw.has_value()) << c.name << " \"" << c.text << "\"";
    }
}

TEST(ParameterNamesTest, RefusalNamesWhatIsAccepted) {
    const ParameterRow* gain = FindParameter("music-a.eq.3.gain");
    ASSERT_NE(gain, nullptr);
    // 20 dB is a well-formed number beyond the range. The message must then give the name, the
    // range in units and the raw range, so that the user can correct either form.
    const std::string error = ParseParameterValue(*gain, "20").error;
    EXPECT_NE(error.find("music-a.eq.3.gain"), std::string::npos) << error;
    EXPECT_NE(error.find("-24.0 .. 12.0 dB"), std::string::npos) << error;
    EXPECT_NE(error.find("raw:0..180"), std::string::npos) << error;

    const ParameterRow* feedback = FindParameter("mic-a.feedback");
    ASSERT_NE(feedback, nullptr);
    // A field with texts lists them in raw order in place of a range.
    EXPECT_EQ(AcceptedValues(*feedback), "OFF, FB.EX1, FB.EX2, FB.EX3, FB.EX4");
    EXPECT_NE(ParseParameterValue(*feedback, "FB.EX5").error.find("FB.EX4"), std::string::npos);

    const ParameterRow* gate = FindParameter("mic-a.gate.threshold");
    ASSERT_NE(gate, nullptr);
    // OFF is raw 0 and has no number, so it stands before the range, which starts at raw 1.
    EXPECT_EQ(AcceptedValues(*gate), "OFF, -77 .. -18 dBV");
    EXPECT_EQ(AcceptedValues(*FindParameter("out-0.delay")), "0.0 .. 150.0 ms");
    EXPECT_EQ(AcceptedValues(*FindParameter("music-a.hpf.freq")), "19.7 .. 20600 Hz");
}

TEST(ParameterNamesTest, FormatValues) {
    struct Case {
        std::string name;
        int raw;
        std::string text;
    };
    // A value outside the range, or between two steps, is written as raw: and its number, so that
    // it is not passed off as a neighbouring value. Pre-delay 755 would be 75.5 ms, which the
    // control cannot produce. Such a text is for reading only where the value is out of range: the
    // parser refuses raw:181 for a gain.
    const Case cases[] = {
        {"music-a.eq.3.gain", 120, "0.0"},
        {"music-a.eq.3.gain", 181, "raw:181"},
        {"music-a.hpf.freq", 204, "1000"},
        {"music-a.hpf.freq", 0, "19.7"},
        {"music-a.hpf.freq", 362, "raw:362"},
        {"music-a.eq.1.q", 10, "0.710"},
        {"music-a.hpf.slope", 8, "24dB Butuerworth"},
        {"music-a.hpf.slope", 13, "raw:13"},
        {"music-a.limiter.attack", 19, "400"},
        {"music-a.limiter.ratio", 40, "100"},
        {"music-a.gate.threshold", 0, "OFF"},
        {"music-a.gate.threshold", 60, "-18"},
        {"mic-b.feedback", 9, "raw:9"},
        {"echo-a.pre-delay", 1500, "150"},
        {"echo-a.pre-delay", 755, "raw:755"},  // between two slider steps
        {"echo-a.delay", 5000, "500"},
        {"reverb.time", 50000, "5000"},
        {"out-7.delay", 1500, "150.0"},
        {"out-5.mix.echo-b", 200, "200"},
        {"system.pitch", 7, "0"},
        {"system.gain.vod", 40, "10.0"},
        {"scene", 0, "Auto"},
        {"system.sensitivity", 3, "raw:3"},
    };
    for (const Case& c : cases) {
        const ParameterRow* e = FindParameter(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(FormatParameterValue(*e, c.raw), c.text) << c.name << " raw " << c.raw;
    }
}

// What the window's tables show is what the field's control on its page
// shows, stored values between two steps or beyond the range included: never
// a stored number where the page shows a value.
TEST(ParameterNamesTest, ShownValuesReadAsThePageControls) {
    struct Case {
        std::string name;
        int raw;
        std::string shown;
        // True when the shown text stands for this very raw value, false when it was moved to a
        // step or to an end.
        bool exact;
    };
    // Values between steps go down here, whereas typed ones go to the nearest step. Raw 110 with
    // step 20 becomes 100, shown as 10 ms; raw 6000 is beyond 5000 and shows that end, 500 ms. For
    // texts the last one stands in for numbers past the list.
    const Case cases[] = {
        {"echo-a.delay", 110, "10", false},  // 2 ms steps of 20: the step below
        {"echo-a.delay", 120, "12", true},
        {"echo-a.pre-delay", 755, "75", false},
        {"echo-a.delay", 6000, "500", false},  // beyond the slider: its end
        {"reverb.time", 50250, "5000", false},
        {"music-a.eq.3.gain", 181, "12.0", false},
        {"music-a.eq.3.gain", 120, "0.0", true},
        {"music-a.hpf.freq", 362, "20600", false},
        {"music-a.hpf.slope", 13, "36dBLink-Riley", false},
        {"mic-b.feedback", 9, "FB.EX4", false},
        {"system.sensitivity", 3, "H", false},
        {"scene", 0, "Auto", true},
    };
    for (const Case& c : cases) {
        const ParameterRow* e = FindParameter(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(ShownParameterValue(*e, c.raw), c.shown) << c.name << " raw " << c.raw;
        EXPECT_EQ(ShowsExactly(*e, c.raw), c.exact) << c.name << " raw " << c.raw;
    }
}

// Whatever a value is shown as reads back as the same stored value, for every
// name and every value its controls can produce.
TEST(ParameterNamesTest, EveryFormattedValueParsesBack) {
    // Frequencies and Q values are printed rounded, so this also shows that two neighbouring steps
    // never print so alike that the parser would pick the wrong one.
    for (const ParameterRow& e : ParameterTable())
        for (int raw = e.rawMin; raw <= e.rawMax; raw += e.rawStep) {
            const std::string text = FormatParameterValue(e, raw);
            const ParameterParse back = ParseParameterValue(e, text);
            // The assertion ends the test at its first mismatch; some rows have thousands of
            // values, and one wrong scale would otherwise flood the output.
            ASSERT_EQ(back.raw, raw)
                << e.name << " raw " << raw << " shown " << text << " " << back.error;
        }
}

TEST(ParameterNamesTest, ReadAndWriteKeepTheOtherBits) {
    std::array<std::uint8_t, layout::sys::kSize> system{};
    std::array<std::uint8_t, layout::mode::kSize> mode{};
    // Filled with 0xAA so that a byte written by mistake next to a field stands out, which zeros
    // might hide.
    mode.fill(0xAA);
    // The areas are views of the arrays, so the checks below can read the arrays directly and do
    // not depend on ReadParameter being right.
    const ByteArea sys(system.data(), system.size());
    const ByteArea cur(mode.data(), mode.size());

    // High nibble 0xE is pitch 14, low nibble 1 is the sensitivity. Writing pitch 7 must give 0x71
    // and then sensitivity 0 must give 0x70, with the other nibble kept each time.
    system[9] = 0xE1;
    const ParameterRow& pitch = *FindParameter("system.pitch");
    const ParameterRow& sensitivity = *FindParameter("system.sensitivity");
    EXPECT_EQ(ReadParameter(pitch, sys, 1), 14);
    EXPECT_EQ(ReadParameter(sensitivity, sys, 1), 1);
    WriteParameter(pitch, sys, 1, 7);
    EXPECT_EQ(system[9], 0x71);
    WriteParameter(sensitivity, sys, 1, 0);
    EXPECT_EQ(system[9], 0x70);

    system[3] = 40;
    WriteParameter(*FindParameter("master.music.mute"), sys, 1, 1);
    EXPECT_EQ(system[3], 0x80 | 40);
    EXPECT_EQ(ReadParameter(*FindParameter("master.music"), sys, 1), 40);
    WriteParameter(*FindParameter("master.music"), sys, 1, 84);
    // WriteParameter changes only the field's own bits, so the mute stays on. Clearing it when the
    // level changes is the work of EditParameter.
    EXPECT_EQ(system[3], 0x80 | 84);

    const ParameterRow& freq = *FindParameter("music-a.hpf.freq");
    WriteParameter(freq, cur, 1, 361);
    // 361 is 0x0169 and is stored low byte first, so 0x69 comes before 0x01. The bytes on either
    // side must keep their filling.
    EXPECT_EQ(mode[561], 0x69);
    EXPECT_EQ(mode[562], 0x01);
    EXPECT_EQ(mode[560], 0xAA);
    EXPECT_EQ(mode[563], 0xAA);
    EXPECT_EQ(ReadParameter(freq, cur, 1), 361);

    const ParameterRow& mute = *FindParameter("out-0.mute");
    WriteParameter(mute, cur, 2, 1);
    // Scene 2 puts the field in the second output set; byte 882, the same mute in scene 1, must
    // not be touched.
    EXPECT_EQ(mode[1490], 1);
    EXPECT_EQ(mode[882], 0xAA);
    EXPECT_EQ(ReadParameter(mute, cur, 2), 1);
}

TEST(ParameterNamesTest, NearestNames) {
    struct Case {
        std::string typed;
        std::vector<std::string> first;  // the suggestions must start with these
    };
    // The first case is an unfinished name and must yield its completions in this order. The
    // others are slips, such as swapped letters or a missing one, and must put the intended name
    // first.
    const Case cases[] = {
        {"music-a.eq.3",
         {"music-a.eq.3.freq", "music-a.eq.3.gain", "music-a.eq.3.q", "music-a.eq.3.type"}},
        {"music-a.eq.3.gian", {"music-a.eq.3.gain"}},
        {"out-5.mix.echob", {"out-5.mix.echo-b"}},
        {"sytem.input", {"system.input"}},
        {"mic-b.levle", {"mic-b.level"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> got = NearestParameterNames(c.typed);
        // Guards the indexing in the loop below, as a shorter list would otherwise be read past
        // its end.
        ASSERT_GE(got.size(), c.first.size()) << c.typed;
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(got[i], c.first[i]) << c.typed;
        EXPECT_LE(got.size(), 5u);
    }
    // Nothing close enough gives an empty list instead of the least distant names.
    EXPECT_TRUE(NearestParameterNames("completely-unrelated-words").empty());
    // The second argument lowers the limit of suggestions, which the loop above has shown to be at
    // most five without it.
    EXPECT_EQ(NearestParameterNames("music-a.eq", 3).size(), 3u);
}

TEST(ParameterNamesTest, IssueExampleNamesExist) {
    // Written out in full so that renaming a row fails here, even where the table as a whole stays
    // consistent. Only the existence of the names is checked; their offsets and values are covered
    // above.
    for (const char* name : {"master.music",
                             "master.music.mute",
                             "max.mic",
                             "music-a.limiter.threshold",
                             "music-a.gate.attack",
                             "music-a.hpf.freq",
                             "music-a.hpf.slope",
                             "music-a.main-hpf.freq",
                             "music-a.exciter.bass.harmonics",
                             "music-a.eq.3.gain",
                             "music-a.eq.bypass",
                             "music-a.eq2.1.freq",
                             "music-a.deq.2.threshold",
                             "mic-b.level",
                             "mic-b.feedback",
                             "echo-a.repeat",
                             "echo-a.volume",
                             "echo-a.volume.on",
                             "echo-b.right-delay",
                             "reverb.time",
                             "out-5.mix.echo-b",
                             "out-5.mix.echo-b.on",
                             "out-2.limiter.ratio",
                             "out-7.delay",
                             "out-3.mute",
                             "scene",
                             "link.front",
                             "system.input",
                             "system.sensitivity",
                             "system.gain.coax",
                             "system.phantom",
                             "system.remote",
                             "system.pitch"})
        EXPECT_NE(FindParameter(name), nullptr) << name;
}

}  // namespace
}  // namespace orv
