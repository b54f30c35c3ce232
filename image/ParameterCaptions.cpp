// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ParameterCaptions.h"

#include <array>
#include <vector>

namespace orv {
namespace {

// Builds a caption in two languages from a dotted parameter name by looking its parts up in
// tables. Parts splits the name, ChannelOf takes the longest leading run of parts that names a
// channel, and AppendFields adds words for what is left, starting at the index ChannelOf returned.
// ParameterCaption keeps the channel's words; ParameterCaptionInChannel drops them unless they are
// all there is. The parts are views into the caller's name, so its text must outlive them.
struct Words {
    std::string_view name;
    const char* chinese;
    const char* english;
};

// The channel (or system) part of a name, as the pages' buttons and the
// master bar call it.
constexpr std::array<Words, 39> kChannels = {{
    {"music-a", "音乐左", "Music Left"},
    {"music-b", "音乐右", "Music Right"},
    {"mic-a", "话筒1", "Mic 1"},
    {"mic-b", "话筒2", "Mic 2"},
    {"echo-a", "回声A", "Echo A"},
    {"echo-b", "回声B", "Echo B"},
    {"reverb", "混响", "Reverb"},
    {"out-0", "主左", "Main L"},
    {"out-1", "主右", "Main R"},
    {"out-2", "中置", "Center"},
    {"out-3", "超低音", "SUB"},
    {"out-4", "后左", "Rear L"},
    {"out-5", "后右", "Rear R"},
    {"out-6", "环绕左", "Surround L"},
    {"out-7", "环绕右", "Surround R"},
    {"master.music", "音乐音量", "Music Vol"},
    {"master.mic", "话筒音量", "Mic Vol"},
    {"master.effect", "效果音量", "Effect Vol"},
    {"max.music", "音乐最大音量", "Music max volume"},
    {"max.mic", "话筒最大音量", "Mic max volume"},
    {"max.effect", "效果最大音量", "Effect max volume"},
    {"system.input", "输入选择", "Music Input"},
    {"system.sensitivity", "模拟输入灵敏度", "VOD/BGM Sen"},
    {"system.pitch", "音乐变调", "Key Control"},
    {"system.gain.vod", "VOD 输入增益", "VOD input gain"},
    {"system.gain.bgm", "BGM 输入增益", "BGM input gain"},
    {"system.gain.coax", "COAX 输入增益", "COAX input gain"},
    {"system.gain.opti", "OPTI/HDMI1~3/ARC 输入增益", "OPTI/HDMI1~3/ARC input gain"},
    {"system.phantom", "后话筒幻像电源", "RearMic Phantom"},
    {"system.remote", "红外遥控", "IR Control"},
    {"system", "系统", "System"},
    {"scene", "输出场景", "Output scene"},
    {"link.music", "音乐同步", "Music SYNC"},
    {"link.mic", "话筒同步", "Mic SYNC"},
    {"link.front", "主输出同步", "Main SYNC"},
    {"link.rear", "后置同步", "Rear SYNC"},
    {"link.surround", "环绕同步", "Surround SYNC"},
    {"link", "同步", "SYNC"},
    {"master", "主音量", "Master volumes"},
}};

// The parts after the channel, as the page captions them. A part's words may
// depend on the part before it (a limiter's threshold is its "Limit Level").
struct FieldWords {
    std::string_view after;  // the part before, or empty for any
    std::string_view name;
    const char* chinese;
    const char* english;
};

// Order matters: AppendFields takes the first row that fits, so a row tied to a preceding part
// must stand above the general row of the same name, as the limiter's threshold does. Keep the
// array size equal to the number of rows, since a row left out would be filled with null captions.
constexpr std::array<FieldWords, 39> kFields = {{
    {"limiter", "threshold", "压限启动电平", "Limit Level"},
    {"limiter", "attack", "压限启动时间", "Limit Attack Time"},
    {"limiter", "release", "压限释放时间", "Limit Release Time"},
    {"limiter", "ratio", "压缩比例", "Limit Ratio"},
    {"", "threshold", "启动电平", "Threshold"},
    {"", "attack", "启动时间", "Attack Time"},
    {"", "release", "释放时间", "Release Time"},
    {"", "ratio", "压缩比例", "Ratio"},
    {"", "limiter", "压限器", "Limit"},
    {"", "gate", "噪声门", "NoiseGate"},
    {"", "eq", "均衡", "EQ"},
    {"", "eq2", "均衡2", "EQ 2"},
    {"", "deq", "动态均衡", "DEQ"},
    {"", "bypass", "直通", "Bypass"},
    {"", "gain", "增益", "Gain"},
    {"", "freq", "频率", "Freq"},
    {"", "q", "Q值", "Q"},
    {"", "type", "类型", "Type"},
    {"", "slope", "斜率", "Slope"},
    {"", "hpf", "高通", "HPF"},
    {"", "lpf", "低通", "LPF"},
    {"", "main-hpf", "主通道音乐高通", "MainMusic HPF"},
    {"", "exciter", "激励", "Exciter"},
    {"exciter", "bass", "低音激励", "Low Exciter"},
    {"exciter", "treble", "高音激励", "High Exciter"},
    {"", "harmonics", "谐波量", "Harmonic"},
    {"", "timbre", "音品", "Timbre"},
    {"", "level", "电平", "Level"},
    {"", "feedback", "啸叫抑制", "Feedback"},
    {"", "volume", "音量", "Wet Volume"},
    {"", "direct", "直达声", "Dry Volume"},
    {"", "pre-delay", "预延时", "PreDelay"},
    {"", "right-pre-delay", "右通道预延时", "Right PreDelay"},
    {"", "delay", "延时", "Delay"},
    {"", "right-delay", "右通道延时", "Right Delay"},
    {"", "repeat", "重复比例", "Repeat"},
    {"", "time", "时间", "Time"},
    {"", "mute", "静音", "Mute"},
    {"", "on", "开关", "On"},
}};

// An output's mix sends, named as the output page's rows.
constexpr std::array<Words, 5> kMixSends = {{
    {"music", "音乐电平", "Music Level"},
    {"mic", "话筒电平", "Mic Level"},
    {"echo-a", "回声A电平", "EchoA Level"},
    {"echo-b", "回声B电平", "EchoB Level"},
    {"reverb", "混响电平", "Reverb Level"},
}};

// An empty name gives no parts. A trailing dot adds none either, as the loop ends on the empty
// rest, but two dots in a row give an empty part between them.
std::vector<std::string_view> Parts(std::string_view name) {
    std::vector<std::string_view> parts;
    while (!name.empty()) {
        const std::size_t dot = name.find('.');
        parts.push_back(name.substr(0, dot));
        if (dot == std::string_view::npos) break;
        name.remove_prefix(dot + 1);
    }
    return parts;
}

// An empty part is no number, otherwise the loop would accept it and caption a band without a
// digit.
bool IsNumber(std::string_view part) {
    if (part.empty()) return false;
    for (char c : part)
        if (c < '0' || c > '9') return false;
    return true;
}

// The space goes in only after existing text, so a caption never starts with one when the name has
// no channel.
void Append(TextPair& to, std::string_view chinese, std::string_view english) {
    if (!to.english.empty()) to.english += ' ';
    if (!to.chinese.empty()) to.chinese += ' ';
    to.english += english;
    to.chinese += chinese;
}

// The words of the fields from `parts[from]` on.
void AppendFields(TextPair& to, const std::vector<std::string_view>& parts, std::size_t from) {
    for (std::size_t i = from; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        // This is the raw part before, even if it belongs to the channel or added no words. In
        // "mic-a.limiter.threshold" the part "limiter" is skipped below, yet it still picks "Limit
        // Level" for "threshold".
        const std::string_view before = i > 0 ? parts[i - 1] : std::string_view();
        // The number is shown as it stands in the name, with no shift: "eq.3" becomes "EQ Band 3".
        if (IsNumber(part)) {
            const std::string n(part);
            Append(to, "第" + n + "段", "Band " + n);
            continue;
        }
        // Sends are looked up ahead of kFields, which has no row for names such as "echo-a". A
        // part that is no known send falls through to the general lookup.
        if (before == "mix") {
            bool found = false;
            for (const Words& w : kMixSends)
                if (w.name == part) {
                    Append(to, w.chinese, w.english);
                    found = true;
                }
            if (found) continue;
        }
        // The send's own name says "mix", "Low Exciter" says "exciter bass",
        // "Limit Level" says "limiter threshold".
        const bool followed = i + 1 < parts.size();
        // "limiter" and "exciter" keep their own words only as the last part: "music-a.limiter" is
        // "Music Left Limit", while "music-a.limiter.threshold" is "Music Left Limit Level". "mix"
        // never adds words, so "out-3.mix" is just "SUB".
        if (part == "mix" || ((part == "exciter" || part == "limiter") && followed)) continue;
        const FieldWords* match = nullptr;
        for (const FieldWords& f : kFields) {
            if (f.name != part) continue;
            if (!f.after.empty() && f.after != before) continue;
            match = &f;
            break;
        }
        if (match) {
            Append(to, match->chinese, match->english);
        } else {
            // A part without a row appears unchanged in both languages, so a new field still gets
            // a readable caption before its row is added.
            Append(to, part, part);
        }
    }
}

// The channel part: the longest leading parts that name one, and how many
// parts it took (0: none).
std::size_t ChannelOf(const std::vector<std::string_view>& parts, TextPair& to) {
    std::size_t best = 0;
    const Words* words = nullptr;
    for (const Words& w : kChannels) {
        const std::vector<std::string_view> own = Parts(w.name);
        // The first test keeps parts[i] below in range. The second lets only a longer match
        // replace the best one, so the result does not depend on whether "system" stands before or
        // after "system.gain.vod" in the table.
        if (own.size() > parts.size() || own.size() <= best) continue;
        bool same = true;
        // Whole parts are compared, so a channel name that is merely the beginning of a longer
        // part does not match.
        for (std::size_t i = 0; i < own.size(); ++i) same = same && own[i] == parts[i];
        if (same) {
            best = own.size();
            words = &w;
        }
    }
    // With no match nothing is appended and 0 is returned, so the caller captions the name from
    // its first part.
    if (words) Append(to, words->chinese, words->english);
    return best;
}

}  // namespace

TextPair ParameterCaption(std::string_view name) {
    const std::vector<std::string_view> parts = Parts(name);
    TextPair caption;
    // ChannelOf runs as an argument, before the body of AppendFields, so the channel's words come
    // first: "out-3.mix.mic" gives "SUB" and then "Mic Level".
    AppendFields(caption, parts, ChannelOf(parts, caption));
    return caption;
}

TextPair ParameterCaptionInChannel(std::string_view name) {
    const std::vector<std::string_view> parts = Parts(name);
    TextPair channel;
    const std::size_t taken = ChannelOf(parts, channel);
    // A name that is all channel, such as "master.music", would leave no fields and an empty
    // caption, so its channel words are returned instead.
    if (taken == parts.size()) return channel;
    TextPair caption;
    // The full parts go in with a start index, not a shortened list, so the first field can still
    // see the part before it.
    AppendFields(caption, parts, taken);
    return caption;
}

}  // namespace orv
