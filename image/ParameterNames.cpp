#include "image/ParameterNames.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "dsp/CrossoverSlope.h"
#include "dsp/ValueConversion.h"
#include "dsp/ValueFormats.h"
#include "image/ImageLayout.h"

namespace orv {
namespace {

namespace L = layout;

constexpr std::array<std::string_view, 2> kOnOff = {"OFF", "ON"};
constexpr std::array<std::string_view, 4> kBandTypes = {"BY", "P", "LS", "HS"};
constexpr std::array<std::string_view, 10> kDigits = {"0", "1", "2", "3", "4",
                                                      "5", "6", "7", "8", "9"};
constexpr std::array<std::string_view, 5> kFeedback = {"OFF", "FB.EX1", "FB.EX2", "FB.EX3",
                                                       "FB.EX4"};
constexpr std::array<std::string_view, 4> kScenes = {"Auto", "Sing", "Disco", "Decode"};
constexpr std::array<std::string_view, 9> kInputs = {"Auto",  "VOD",   "BGM",   "COAX", "OPTI",
                                                     "HDMI1", "HDMI2", "HDMI3", "ARC"};
constexpr std::array<std::string_view, 2> kSensitivity = {"L", "H"};
constexpr std::array<std::string_view, 2> kRemote = {"Disable", "Enable"};
constexpr std::array<std::string_view, 5> kMixSources = {"music", "mic", "echo-a", "echo-b",
                                                         "reverb"};

// Builds the table. Every field helper takes the full name and the field's
// offset in its area.
class TableBuilder {
public:
    explicit TableBuilder(ParameterArea area, bool inOutputSet = false)
        : area_(area), inOutputSet_(inOutputSet) {}

    std::vector<ParameterEntry> entries;

    void SetArea(ParameterArea area, bool inOutputSet) {
        area_ = area;
        inOutputSet_ = inOutputSet;
    }

    ParameterEntry& Field(std::string name, std::size_t offset, std::size_t width, int rawMin,
                          int rawMax) {
        ParameterEntry& e = entries.emplace_back();
        e.name = std::move(name);
        e.area = area_;
        e.inOutputSet = inOutputSet_;
        e.offset = offset;
        e.width = width;
        e.rawMin = rawMin;
        e.rawMax = rawMax;
        return e;
    }

    template <std::size_t N>
    ParameterEntry& List(std::string name, std::size_t offset,
                         const std::array<std::string_view, N>& texts) {
        ParameterEntry& e = Field(std::move(name), offset, 1, 0, static_cast<int>(N) - 1);
        e.style = ValueStyle::TextList;
        e.texts.assign(texts.begin(), texts.end());
        return e;
    }

    ParameterEntry& OnOff(std::string name, std::size_t offset) {
        return List(std::move(name), offset, kOnOff);
    }

    ParameterEntry& Label(std::string name, std::size_t offset, std::size_t width, int kind,
                          int rawMin, int rawMax, std::string unit) {
        ParameterEntry& e = Field(std::move(name), offset, width, rawMin, rawMax);
        e.style = ValueStyle::Label;
        e.kind = kind;
        e.unit = std::move(unit);
        return e;
    }

    // A value label of one of the shared formats (dsp/ValueFormats.h).
    ParameterEntry& Formatted(std::string name, std::size_t offset, std::size_t width,
                              const ValueFormat& f) {
        ParameterEntry& e =
            Label(std::move(name), offset, width, f.kind, f.min, f.max, f.unit ? f.unit : "");
        if (f.kind == kLabelReal) {
            e.label.step = f.scale;
            e.label.realOffset = f.offset;
        } else {
            e.label.multiplier = static_cast<int>(f.scale);
            e.label.offset = static_cast<int>(f.offset);
        }
        e.label.min = f.min;
        return e;
    }

    // Label kind 20: raw x multiplier - offset; step is the stored value per
    // control step.
    ParameterEntry& Integer(std::string name, std::size_t offset, std::size_t width, int max,
                            int multiplier, int valueOffset, std::string unit, int step = 1) {
        ParameterEntry& e =
            Label(std::move(name), offset, width, kLabelInteger, 0, max * step, std::move(unit));
        e.rawStep = step;
        e.label.multiplier = multiplier;
        e.label.offset = valueOffset;
        return e;
    }

    // Label kind 14: raw x step - offset.
    ParameterEntry& Real(std::string name, std::size_t offset, std::size_t width, int max,
                         double step, double valueOffset, std::string unit) {
        ParameterEntry& e =
            Label(std::move(name), offset, width, kLabelReal, 0, max, std::move(unit));
        e.label.step = step;
        e.label.realOffset = valueOffset;
        return e;
    }

    ParameterEntry& Freq(std::string name, std::size_t offset) {
        ParameterEntry& e = Field(std::move(name), offset, 2, format::kFreq.min, format::kFreq.max);
        e.style = ValueStyle::NumEdit;
        e.kind = format::kFreq.kind;
        e.unit = format::kFreq.unit;
        return e;
    }

    void EqBand(const std::string& prefix, std::size_t base, int gainMin) {
        Freq(prefix + ".freq", base + L::eqband::kFreq);
        ParameterEntry& gain = Field(prefix + ".gain", base + L::eqband::kGain, 1, gainMin, 180);
        gain.style = ValueStyle::NumEdit;
        gain.kind = kEditGain;
        gain.unit = "dB";
        gain.edit.step = 0.2;
        gain.edit.offset = 24.0;
        gain.edit.range = RawRange{gainMin, 180};
        ParameterEntry& q = Field(prefix + ".q", base + L::eqband::kQ, 1, 0, 100);
        q.style = ValueStyle::NumEdit;
        q.kind = kEditQ;
        List(prefix + ".type", base + L::eqband::kType, kBandTypes);
    }

    void EqBands(const std::string& prefix, std::size_t base, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            EqBand(prefix + "." + std::to_string(i + 1), base + i * L::eqband::kSize, 0);
    }

    void Crossover(const std::string& prefix, std::size_t base) {
        Freq(prefix + ".freq", base + L::crossover::kFreq);
        List(prefix + ".slope", base + L::crossover::kSlope, kCrossoverSlopeText);
    }

    void Crossovers(const std::string& prefix, std::size_t highPass) {
        Crossover(prefix + ".hpf", highPass);
        Crossover(prefix + ".lpf", highPass + L::crossover::kSize);
    }

    void Dynamics(const std::string& prefix, std::size_t attack, std::size_t release,
                  std::size_t ratio) {
        Formatted(prefix + ".attack", attack, 1, format::kAttack);
        Formatted(prefix + ".release", release, 1, format::kRelease);
        if (ratio != 0) Formatted(prefix + ".ratio", ratio, 1, format::kRatio);
    }

    void Limiter(const std::string& prefix, std::size_t base, const ValueFormat& threshold) {
        Formatted(prefix + ".threshold", base + L::limiter::kThreshold, 1, threshold);
        Dynamics(prefix, base + L::limiter::kAttack, base + L::limiter::kRelease,
                 base + L::limiter::kRatio);
    }

    void Gate(const std::string& prefix, std::size_t base) {
        Formatted(prefix + ".threshold", base + L::gate::kThreshold, 1, format::kGateThreshold);
        Dynamics(prefix, base + L::gate::kAttack, base + L::gate::kRelease, 0);
    }

    void Exciter(const std::string& prefix, std::size_t base) {
        Freq(prefix + ".freq", base + L::exciter::kFreq);
        List(prefix + ".harmonics", base + L::exciter::kHarmonics, kDigits);
        List(prefix + ".timbre", base + L::exciter::kTimbre, kDigits);
    }

    void MixSend(const std::string& name, std::size_t base, int max) {
        Integer(name, base + L::mixsend::kLevel, 1, max, 1, 0, "%");
        OnOff(name + ".on", base + L::mixsend::kButton);
    }

private:
    ParameterArea area_;
    bool inOutputSet_;
};

void AddSystem(TableBuilder& t) {
    t.SetArea(ParameterArea::SystemBlock, false);
    struct Master {
        const char* name;
        std::size_t level;
        std::size_t max;
        int top;
    };
    const Master masters[] = {
        {"music", L::sys::kMusicMaster, L::sys::kMusicMax, format::kMusicMicVolume.max},
        {"mic", L::sys::kMicMaster, L::sys::kMicMax, format::kMusicMicVolume.max},
        {"effect", L::sys::kEffectMaster, L::sys::kEffectMax, format::kEffectVolume.max},
    };
    for (const Master& m : masters) {
        const std::string name = std::string("master.") + m.name;
        ParameterEntry& level = t.Integer(name, m.level, 1, m.top, 1, 0, "");
        level.bitCount = 7;
        level.limitedBy = std::string("max.") + m.name;
        ParameterEntry& mute = t.OnOff(name + ".mute", m.level);
        mute.bitShift = 7;
        mute.bitCount = 1;
    }
    for (const Master& m : masters)
        t.Integer(std::string("max.") + m.name, m.max, 1, m.top, 1, 0, "");

    t.List("system.input", L::sys::kInput, kInputs);
    ParameterEntry& sensitivity =
        t.List("system.sensitivity", L::sys::kPitchSensitivity, kSensitivity);
    sensitivity.bitCount = 4;
    ParameterEntry& pitch = t.Integer("system.pitch", L::sys::kPitchSensitivity, 1, 14, 1, 7, "");
    pitch.bitShift = 4;
    pitch.bitCount = 4;
    const std::array<std::string_view, 4> gains = {"vod", "bgm", "coax", "opti"};
    for (std::size_t i = 0; i < gains.size(); ++i)
        t.Real("system.gain." + std::string(gains[i]), L::sys::kInputGain + i, 1, 40, 0.5, 10.0,
               "dB");
    t.OnOff("system.phantom", L::sys::kPhantom);
    t.List("system.remote", L::sys::kRemote, kRemote);
}

void AddModeSettings(TableBuilder& t) {
    t.SetArea(ParameterArea::CurrentMode, false);
    t.List("scene", L::mode::kOutputScene, kScenes);
    t.OnOff("link.music", L::mode::kMusicLink);
    t.OnOff("link.mic", L::mode::kMicLink);
    t.OnOff("link.front", L::mode::kLinkFront);
    t.OnOff("link.rear", L::mode::kLinkRear);
    t.OnOff("link.surround", L::mode::kLinkSurround);
}

void AddMusic(TableBuilder& t, const std::string& ch, std::size_t base, bool sideA) {
    namespace M = L::music;
    // The limiter and the gate exist once for both music channels: the page
    // edits A's, and B's are never sent.
    if (sideA) {
        t.Limiter(ch + ".limiter", base + M::kLimiter, format::kLimitThreshold);
        t.Gate(ch + ".gate", base + M::kGate);
    }
    t.Crossovers(ch, base + M::kHighPass);
    t.Crossover(ch + ".main-hpf", base + M::kMainHighPass);
    t.EqBands(ch + ".eq", base + M::kEq, M::kEqCount);
    t.OnOff(ch + ".eq.bypass", base + M::kEqBypass);
    t.EqBands(ch + ".eq2", base + M::kEq2, M::kEq2Count);
    t.OnOff(ch + ".eq2.bypass", base + M::kEq2Bypass);
    for (std::size_t n = 0; n < M::kDynEqCount; ++n) {
        const std::string band = ch + ".deq." + std::to_string(n + 1);
        const std::size_t record = base + M::kDynEq + n * L::dyneq::kSize;
        t.EqBand(band, record + L::dyneq::kBand, 60);
        t.Integer(band + ".threshold", record + L::dyneq::kThreshold, 1, 60, 1, 48, "dBV");
        t.Dynamics(band, record + L::dyneq::kAttack, record + L::dyneq::kRelease,
                   record + L::dyneq::kRatio);
    }
    t.Exciter(ch + ".exciter.bass", base + M::kBassExciter);
    t.Exciter(ch + ".exciter.treble", base + M::kTrebleExciter);
}

void AddMic(TableBuilder& t, const std::string& ch, std::size_t base) {
    namespace M = L::mic;
    t.Real(ch + ".level", base + M::kLevel, 1, 40, 0.5, 10.0, "dB");
    t.List(ch + ".feedback", base + M::kFeedback, kFeedback);
    t.Limiter(ch + ".limiter", base + M::kLimiter, format::kLimitThreshold);
    t.Gate(ch + ".gate", base + M::kGate);
    t.Crossovers(ch, base + M::kHighPass);
    t.EqBands(ch + ".eq", base + M::kEq, M::kEqCount);
    t.OnOff(ch + ".eq.bypass", base + M::kEqBypass);
    t.EqBands(ch + ".eq2", base + M::kEq2, M::kEq2Count);
    t.OnOff(ch + ".eq2.bypass", base + M::kEq2Bypass);
    t.Exciter(ch + ".exciter.bass", base + M::kBassExciter);
    t.Exciter(ch + ".exciter.treble", base + M::kTrebleExciter);
}

// Echo and reverb share their first 48 bytes (EQ, levels, crossovers).
void AddEffectCommon(TableBuilder& t, const std::string& ch, std::size_t base) {
    namespace E = L::echo;
    t.MixSend(ch + ".volume", base + E::kVolume, 100);
    t.MixSend(ch + ".direct", base + E::kDirect, 100);
    t.Crossovers(ch, base + E::kHighPass);
    t.EqBands(ch + ".eq", base + E::kEq, E::kEqCount);
    t.OnOff(ch + ".eq.bypass", base + E::kEqBypass);
}

void AddEcho(TableBuilder& t, const std::string& ch, std::size_t base) {
    namespace E = L::echo;
    AddEffectCommon(t, ch, base);
    // Times are stored in 0.1 ms; the sliders step 1 ms (pre-delay) and 2 ms.
    t.Integer(ch + ".pre-delay", base + E::kPreDelay, 2, 150, 1, 0, "ms", 10);
    t.Integer(ch + ".right-pre-delay", base + E::kRightPreDelay, 2, 50, 1, 0, "%");
    t.Integer(ch + ".delay", base + E::kDelay, 2, 250, 2, 0, "ms", 20);
    t.Integer(ch + ".right-delay", base + E::kRightDelay, 2, 100, 1, 50, "%");
    t.Integer(ch + ".repeat", base + E::kRepeat, 1, 90, 1, 0, "%");
}

void AddReverb(TableBuilder& t, std::size_t base) {
    namespace R = L::reverb;
    AddEffectCommon(t, "reverb", base);
    t.Integer("reverb.pre-delay", base + R::kPreDelay, 2, 100, 2, 0, "ms", 20);
    t.Integer("reverb.time", base + R::kTime, 2, 100, 50, 0, "ms", 500);
}

void AddOutputs(TableBuilder& t) {
    namespace O = L::output;
    t.SetArea(ParameterArea::CurrentMode, true);
    for (std::size_t c = 0; c < O::kChannels; ++c) {
        const std::string ch = "out-" + std::to_string(c);
        const std::size_t base = L::mode::OutputChannel(0, c);
        t.OnOff(ch + ".mute", base + O::kMute);
        for (std::size_t s = 0; s < O::kMixCount; ++s)
            t.MixSend(ch + ".mix." + std::string(kMixSources[s]),
                      base + O::kMix + s * L::mixsend::kSize, 200);
        t.EqBands(ch + ".eq", base + O::kEq, O::kEqCount);
        t.OnOff(ch + ".eq.bypass", base + O::kEqBypass);
        // Channels 1, 5 and 7 have no limiter of their own: the page edits the
        // pair's left channel, and theirs is never sent.
        if (c != 1 && c != 5 && c != 7)
            t.Limiter(ch + ".limiter", base + O::kLimiter, format::kOutputLimitThreshold);
        t.Crossovers(ch, base + O::kHighPass);
        t.Real(ch + ".delay", base + O::kDelay, 2, 1500, 0.1, 0.0, "ms");
    }
}

std::vector<ParameterEntry> BuildTable() {
    TableBuilder t(ParameterArea::SystemBlock);
    AddSystem(t);
    AddModeSettings(t);
    AddMusic(t, "music-a", L::mode::kMusicA, true);
    AddMusic(t, "music-b", L::mode::kMusicB, false);
    AddMic(t, "mic-a", L::mode::kMicA);
    AddMic(t, "mic-b", L::mode::kMicB);
    AddEcho(t, "echo-a", L::mode::kEchoA);
    AddEcho(t, "echo-b", L::mode::kEchoB);
    AddReverb(t, L::mode::kReverb);
    AddOutputs(t);
    return std::move(t.entries);
}

const std::unordered_map<std::string_view, std::size_t>& NameIndex() {
    static const auto index = [] {
        std::unordered_map<std::string_view, std::size_t> map;
        const auto& table = ParameterTable();
        for (std::size_t i = 0; i < table.size(); ++i) map.emplace(table[i].name, i);
        return map;
    }();
    return index;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

unsigned FieldBits(const ParameterEntry& e) {
    return e.bitCount != 0 ? e.bitCount : static_cast<unsigned>(e.width * 8);
}

bool IsTableLabel(int kind) {
    return kind == kLabelAttack || kind == kLabelRelease || kind == kLabelReleaseSecond ||
           kind == kLabelRatio;
}

// The lowest and highest control position, and the lowest that shows a number
// (kind 47 shows "OFF" at its minimum).
int FirstPosition(const ParameterEntry& e) {
    return e.rawMin / e.rawStep;
}
int LastPosition(const ParameterEntry& e) {
    return e.rawMax / e.rawStep;
}
int FirstNumberPosition(const ParameterEntry& e) {
    const int first = FirstPosition(e);
    return e.kind == kLabelIntegerOrOff && first == e.label.min ? first + 1 : first;
}

// The number a label shows at a position, for the kinds that show numbers.
double LabelNumber(const ParameterEntry& e, int position) {
    if (e.kind == kLabelReal) return position * e.label.step - e.label.realOffset;
    return static_cast<double>(position) * e.label.multiplier - e.label.offset;
}

double EditNumber(const ParameterEntry& e, int raw) {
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

std::string RawRangeText(const ParameterEntry& e) {
    return "raw:" + std::to_string(e.rawMin) + ".." + std::to_string(e.rawMax);
}

ParameterParse Refused(const ParameterEntry& e, std::string_view text) {
    return {std::nullopt, e.name + ": \"" + std::string(text) + "\" is not accepted; accepted: " +
                              AcceptedValues(e) + " or " + RawRangeText(e)};
}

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
    const double tolerance = 1e-9 * std::max({1.0, std::abs(low), std::abs(high)});
    return x >= std::min(low, high) - tolerance && x <= std::max(low, high) + tolerance;
}

ParameterParse ParseLabel(const ParameterEntry& e, std::string_view text) {
    LabelFormat format = e.label;
    format.unit = e.unit;
    std::optional<int> position;
    if (IsTableLabel(e.kind)) {
        position = LabelParse(e.kind, text, format);
    } else if (e.kind == kLabelIntegerOrOff && EqualsIgnoringCase(text, "OFF")) {
        position = e.label.min;
    } else {
        const std::optional<double> x = NumberWithUnit(text, e.unit);
        if (!x || !WithinNumbers(*x, LabelNumber(e, FirstNumberPosition(e)),
                                 LabelNumber(e, LastPosition(e))))
            return Refused(e, text);
        position = LabelParse(e.kind, text, format);
        if (position) position = std::clamp(*position, FirstNumberPosition(e), LastPosition(e));
    }
    if (!position || *position < FirstPosition(e) || *position > LastPosition(e))
        return Refused(e, text);
    return {*position * e.rawStep, {}};
}

ParameterParse ParseNumEdit(const ParameterEntry& e, std::string_view text) {
    const std::optional<double> x = NumberWithUnit(text, e.unit);
    if (!x || !WithinNumbers(*x, EditNumber(e, e.rawMin), EditNumber(e, e.rawMax)))
        return Refused(e, text);
    NumEditFormat format = e.edit;
    format.range = RawRange{e.rawMin, e.rawMax};
    // The number alone, so that NumEditParse sees no unit and no "OFF".
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), *x, std::chars_format::fixed);
    const std::optional<int> raw =
        NumEditParse(e.kind, std::string_view(buffer.data(), result.ptr), format);
    if (!raw) return Refused(e, text);
    return {std::clamp(*raw, e.rawMin, e.rawMax), {}};
}

}  // namespace

const std::vector<ParameterEntry>& ParameterTable() {
    static const std::vector<ParameterEntry> table = BuildTable();
    return table;
}

const ParameterEntry* FindParameter(std::string_view name) {
    const auto& index = NameIndex();
    const auto it = index.find(name);
    return it == index.end() ? nullptr : &ParameterTable()[it->second];
}

std::vector<std::string> NearestParameterNames(std::string_view name, std::size_t count) {
    std::vector<std::string> out;
    const auto& table = ParameterTable();
    if (!name.empty())
        for (const ParameterEntry& e : table) {
            if (out.size() == count) return out;
            if (e.name.size() > name.size() && e.name.compare(0, name.size(), name) == 0)
                out.push_back(e.name);
        }
    // Then the closest names, closest first, table order among equals; a name
    // more than a third different is no suggestion.
    const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
    std::vector<std::pair<std::size_t, std::size_t>> ranked;  // distance, table index
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t d = EditDistance(name, table[i].name);
        if (d <= limit) ranked.emplace_back(d, i);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, i] : ranked) {
        if (out.size() == count) break;
        if (std::find(out.begin(), out.end(), table[i].name) == out.end())
            out.push_back(table[i].name);
    }
    return out;
}

std::size_t ParameterOffset(const ParameterEntry& entry, int effectiveScene) {
    if (!entry.inOutputSet) return entry.offset;
    const int scene = std::clamp(effectiveScene, 1, static_cast<int>(layout::output::kSets));
    return entry.offset + static_cast<std::size_t>(scene - 1) * layout::output::kSetSize;
}

int ReadParameter(const ParameterEntry& entry, const ByteArea& area, int effectiveScene) {
    const std::size_t offset = ParameterOffset(entry, effectiveScene);
    const unsigned value = entry.width == 2 ? area.GetU16(offset) : area.Get(offset);
    const unsigned mask = (1u << FieldBits(entry)) - 1u;
    return static_cast<int>((value >> entry.bitShift) & mask);
}

void WriteParameter(const ParameterEntry& entry, const ByteArea& area, int effectiveScene,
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

std::string FormatParameterValue(const ParameterEntry& e, int raw) {
    const std::string asRaw = "raw:" + std::to_string(raw);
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

bool ShowsExactly(const ParameterEntry& e, int raw) {
    if (raw < e.rawMin || raw > e.rawMax || raw % e.rawStep != 0) return false;
    return e.style != ValueStyle::TextList || static_cast<std::size_t>(raw) < e.texts.size();
}

std::string ShownParameterValue(const ParameterEntry& e, int raw) {
    const int position = std::clamp(raw, e.rawMin, e.rawMax) / e.rawStep;
    switch (e.style) {
        case ValueStyle::TextList: {
            if (e.texts.empty()) return std::to_string(raw);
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

ParameterParse ParseParameterValue(const ParameterEntry& e, std::string_view text) {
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

std::string AcceptedValues(const ParameterEntry& e) {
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
