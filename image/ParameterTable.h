// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of the processor's parameters: one row for every field of
// CurrentMode and SystemBlock that a control edits, and the items that change
// detection compares, in its order.
//
// A row says what the field is called (the name orv-cli and show --json use),
// in which block and where it lies (offset, width, bits), how its value reads
// (range, display kind, scale, offset, unit, list texts; dsp/ValueFormats.h)
// and which compared item carries it to the processor (a frame's code and
// index, or the record it rides in). The names, the order change detection
// walks, the number of items the command line waits for, the names of undo
// steps, the sections and differences of compare and the pages' bindings all
// read from here.
//
// The fields of the records and sections that pages bind to a control are
// the constexpr `param::Field`s below: a page's binding row names one of them
// (with the area the page resolves and where the record lies in it), and the
// rows of the table are made from the same Fields for every channel that has
// the record. Adding a parameter is one Field (or one row of the builder in
// ParameterTable.cpp), one compared item when it travels in a frame of its
// own, the page's control and binding rows and a test row; pages/README.md
// walks through it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/CrossoverSlope.h"
#include "dsp/DisplayKinds.h"
#include "dsp/EqBandType.h"
#include "dsp/ValueFormats.h"
#include "dsp/ImageBlock.h"
#include "image/ImageLayout.h"

namespace orv {

// How a field's value reads as text.
enum class ValueStyle {
    Label,     // a value-label display kind (kind, label)
    NumEdit,   // a numeric-edit display kind (kind, edit)
    TextList,  // texts[raw], as a drop-down list or an on/off button
};

// The sections a parameter belongs to when two tunings are compared
// (image/ParameterSection.h gives their keys).
enum class ParameterSection {
    MusicA,
    MusicB,
    MicA,
    MicB,
    EchoA,
    EchoB,
    Reverb,
    DynEqA,
    DynEqB,
    Out0,
    Out1,
    Out2,
    Out3,
    Out4,
    Out5,
    Out6,
    Out7,
    Mode,
    System,
};

// Every section in the order the comparisons list them.
inline constexpr std::array<ParameterSection, 19> kParameterSections = {
    ParameterSection::MusicA, ParameterSection::MusicB, ParameterSection::MicA,
    ParameterSection::MicB,   ParameterSection::EchoA,  ParameterSection::EchoB,
    ParameterSection::Reverb, ParameterSection::DynEqA, ParameterSection::DynEqB,
    ParameterSection::Out0,   ParameterSection::Out1,   ParameterSection::Out2,
    ParameterSection::Out3,   ParameterSection::Out4,   ParameterSection::Out5,
    ParameterSection::Out6,   ParameterSection::Out7,   ParameterSection::Mode,
    ParameterSection::System,
};

// One compared item of the fixed comparison order.
struct ChangeItem {
    enum class Kind : std::uint8_t {
        Whole,         // compared byte by byte, sent and copied whole
        LowNibble,     // only bits 0..3 compared, sent and copied
        HighNibble,    // only bits 4..7; the nibble travels in the index byte
        ValueInIndex,  // one byte that travels in the index byte, no payload
    };
    // Mode: CurrentMode against SentMode; System: SystemBlock against SentSystem.
    ImageBlock block;
    // A mode item whose offset is into the OutputSet of EffectiveScene rather
    // than into the ModeBlock.
    bool inOutputSet;
    std::uint16_t offset;
    std::uint8_t size;
    std::uint8_t code;
    std::uint8_t index;
    Kind kind = Kind::Whole;
};

// The comparison order, groups 1..20 (the level poll follows when nothing
// differs): every item the change detection may send, each once.
std::span<const ChangeItem> ChangeOrder();

// A row of the table.
struct ParameterRow {
    std::string name;
    ImageBlock area = ImageBlock::Mode;
    // Byte offset in the area. For an output channel field it is the offset in
    // the output set of scene 1; ParameterOffset moves it to the effective
    // scene's set.
    std::size_t offset = 0;
    bool inOutputSet = false;
    std::size_t width = 1;       // bytes, 1 or 2 (little-endian)
    unsigned bitShift = 0;       // a bit field of the byte: its lowest bit
    unsigned bitCount = 0;       // and its width; 0 = the whole field
    int rawMin = 0;              // stored values
    int rawMax = 0;
    int rawStep = 1;             // stored value per control step (delay times)
    std::string unit;            // for listings; values need not carry it
    ValueStyle style = ValueStyle::Label;
    int kind = 0;                // display kind for Label and NumEdit
    LabelFormat label;           // unit left empty: texts are plain numbers
    NumEditFormat edit;
    std::vector<std::string_view> texts;  // TextList: the text of raw value i
    std::string limitedBy;       // a parameter whose value caps this one, if any
    ParameterSection section = ParameterSection::Mode;
    // The place in ChangeOrder() of the item whose frame carries the field.
    std::size_t change = kNotCompared;

    static constexpr std::size_t kNotCompared = std::numeric_limits<std::size_t>::max();
};

// Every named parameter, in a fixed order: master volumes, maximum volumes,
// system settings, scene and links, then the channels.
const std::vector<ParameterRow>& ParameterTable();

namespace param {

// A field of a record or section as the table declares it once: the last part
// of its name, where it lies in its record, how its value reads and how it is
// stored. The channels that have the record make their rows from it, and a
// page's binding row names it.
struct Field {
    std::string_view name;
    std::size_t offset = 0;
    ValueFormat format;
    int width = 1;               // bytes
    std::uint8_t mask = 0xFF;    // the bits of the byte it occupies
    int step = 1;                // stored value per control step
    std::span<const std::string_view> texts = {};  // a list: the text of each value
};

namespace L = layout;

// ---- Records that several channels have --------------------------------------
namespace eqband {
inline constexpr Field kFreq{"freq", L::eqband::kFreq, format::kFreq, 2};
inline constexpr Field kGain{"gain", L::eqband::kGain, format::kBandGain};
inline constexpr Field kDynEqGain{"gain", L::eqband::kGain, format::kDynEqBandGain};
inline constexpr Field kQ{"q", L::eqband::kQ, format::kQ};
inline constexpr Field kType{"type", L::eqband::kType, {}, 1, 0xFF, 1, kEqBandTypeText};
}  // namespace eqband

namespace crossover {
inline constexpr Field kFreq{"freq", L::crossover::kFreq, format::kFreq, 2};
inline constexpr Field kSlope{"slope", L::crossover::kSlope, {}, 1, 0xFF, 1,
                              kCrossoverSlopeText};
}  // namespace crossover

namespace limiter {
inline constexpr Field kThreshold{"threshold", L::limiter::kThreshold, format::kLimitThreshold};
inline constexpr Field kOutputThreshold{"threshold", L::limiter::kThreshold,
                                        format::kOutputLimitThreshold};
inline constexpr Field kAttack{"attack", L::limiter::kAttack, format::kAttack};
inline constexpr Field kRelease{"release", L::limiter::kRelease, format::kRelease};
inline constexpr Field kRatio{"ratio", L::limiter::kRatio, format::kRatio};
}  // namespace limiter

namespace gate {
inline constexpr Field kThreshold{"threshold", L::gate::kThreshold, format::kGateThreshold};
inline constexpr Field kAttack{"attack", L::gate::kAttack, format::kAttack};
inline constexpr Field kRelease{"release", L::gate::kRelease, format::kRelease};
}  // namespace gate

namespace exciter {
inline constexpr Field kFreq{"freq", L::exciter::kFreq, format::kFreq, 2};
inline constexpr Field kHarmonics{"harmonics", L::exciter::kHarmonics, {}, 1, 0xFF, 1,
                                  text::kDigits};
inline constexpr Field kTimbre{"timbre", L::exciter::kTimbre, {}, 1, 0xFF, 1, text::kDigits};
}  // namespace exciter

namespace mixsend {
inline constexpr Field kEffectLevel{"", L::mixsend::kLevel, format::kEffectLevel};
inline constexpr Field kOutputLevel{"", L::mixsend::kLevel, format::kOutputMix};
inline constexpr Field kOn{"on", L::mixsend::kButton, {}, 1, 0xFF, 1, text::kOnOff};
}  // namespace mixsend

namespace dyneq {
inline constexpr Field kThreshold{"threshold", L::dyneq::kThreshold, format::kDynEqThreshold};
inline constexpr Field kAttack{"attack", L::dyneq::kAttack, format::kAttack};
inline constexpr Field kRelease{"release", L::dyneq::kRelease, format::kRelease};
inline constexpr Field kRatio{"ratio", L::dyneq::kRatio, format::kRatio};
// The compressor of a band, in record order.
inline constexpr std::array<Field, 4> kSettings = {kThreshold, kAttack, kRelease, kRatio};
}  // namespace dyneq

// ---- Sections --------------------------------------------------------------
// An on/off byte (an EQ bypass, a mute, a link flag).
inline constexpr Field OnOff(std::string_view name, std::size_t offset) {
    return {name, offset, {}, 1, 0xFF, 1, text::kOnOff};
}

namespace echo {  // times in 0.1 ms: the pre-delay steps 1 ms, the delay 2 ms
inline constexpr Field kPreDelay{"pre-delay", L::echo::kPreDelay, format::kEchoPreDelay, 2,
                                 0xFF, 10};
inline constexpr Field kRightPreDelay{"right-pre-delay", L::echo::kRightPreDelay,
                                      format::kEchoRightPreDelay, 2};
inline constexpr Field kDelay{"delay", L::echo::kDelay, format::kEchoDelay, 2, 0xFF, 20};
inline constexpr Field kRightDelay{"right-delay", L::echo::kRightDelay, format::kEchoRightDelay,
                                   2};
inline constexpr Field kRepeat{"repeat", L::echo::kRepeat, format::kEchoRepeat};
// The EQ bypass, at the same place in the reverb.
inline constexpr Field kEqBypass = OnOff("eq.bypass", L::echo::kEqBypass);
// The echo's own fields, after those it shares with the reverb.
inline constexpr std::array<Field, 5> kOwn = {kPreDelay, kRightPreDelay, kDelay, kRightDelay,
                                              kRepeat};
}  // namespace echo

namespace reverb {
inline constexpr Field kEqBypass = OnOff("eq.bypass", L::reverb::kEqBypass);
inline constexpr Field kPreDelay{"pre-delay", L::reverb::kPreDelay, format::kReverbPreDelay, 2,
                                 0xFF, 20};
inline constexpr Field kTime{"time", L::reverb::kTime, format::kReverbTime, 2, 0xFF, 500};
inline constexpr std::array<Field, 2> kOwn = {kPreDelay, kTime};
}  // namespace reverb

namespace music {
inline constexpr Field kEqBypass = OnOff("eq.bypass", L::music::kEqBypass);
inline constexpr Field kEq2Bypass = OnOff("eq2.bypass", L::music::kEq2Bypass);
}  // namespace music

namespace mic {
inline constexpr Field kEqBypass = OnOff("eq.bypass", L::mic::kEqBypass);
inline constexpr Field kEq2Bypass = OnOff("eq2.bypass", L::mic::kEq2Bypass);
inline constexpr Field kLevel{"level", L::mic::kLevel, format::kMicLevel};
inline constexpr Field kFeedback{"feedback", L::mic::kFeedback, {}, 1, 0xFF, 1, text::kFeedback};
}  // namespace mic

namespace output {
inline constexpr Field kMute = OnOff("mute", L::output::kMute);
inline constexpr Field kEqBypass = OnOff("eq.bypass", L::output::kEqBypass);
inline constexpr Field kDelay{"delay", L::output::kDelay, format::kOutputDelay, 2};
}  // namespace output

namespace sys {
inline constexpr Field kInput{"input", L::sys::kInput, {}, 1, 0xFF, 1, text::kInputs};
inline constexpr Field kSensitivity{"sensitivity", L::sys::kPitchSensitivity, {}, 1, 0x0F, 1,
                                    text::kSensitivity};
inline constexpr Field kPitch{"pitch", L::sys::kPitchSensitivity, format::kPitch, 1, 0xF0};
// The four input gains: VOD, BGM, COAX, OPTI.
inline constexpr std::array<Field, 4> kInputGain = {{
    {"gain.vod", L::sys::kInputGain + 0, format::kInputGain},
    {"gain.bgm", L::sys::kInputGain + 1, format::kInputGain},
    {"gain.coax", L::sys::kInputGain + 2, format::kInputGain},
    {"gain.opti", L::sys::kInputGain + 3, format::kInputGain},
}};
inline constexpr Field kPhantom = OnOff("phantom", L::sys::kPhantom);
inline constexpr Field kRemote{"remote", L::sys::kRemote, {}, 1, 0xFF, 1, text::kRemote};
inline constexpr Field kMusicMax{"max.music", L::sys::kMusicMax, format::kMusicMicVolume};
inline constexpr Field kMicMax{"max.mic", L::sys::kMicMax, format::kMusicMicVolume};
inline constexpr Field kEffectMax{"max.effect", L::sys::kEffectMax, format::kEffectVolume};
}  // namespace sys

}  // namespace param

}  // namespace orv
