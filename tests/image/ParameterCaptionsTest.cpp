// SPDX-License-Identifier: GPL-3.0-or-later
// What the undo menu, the compare table and the reconnect question call a
// parameter: the pages' captions and buttons, in both languages.
#include <gtest/gtest.h>

#include <cctype>

#include "image/ParameterCaptions.h"
#include "image/ParameterNames.h"

namespace orv {
namespace {

// Checks the two-language captions built from dotted parameter names: first a table of exact
// pairs, then rules applied to each row of ParameterTable(), then the variant that drops the
// channel. Each CaptionCase becomes a test of its own, with an id derived from its name. The table
// also holds names that stop short of a full parameter, such as "music-a.eq.3" and "music-a",
// which are captioned as a band and as a channel.
struct CaptionCase {
    const char* name;
    const char* english;
    const char* chinese;
};

class ParameterCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ParameterCaptionTest, ReadsAsThePageCaptionsIt) {
    const CaptionCase& c = GetParam();
    const TextPair caption = ParameterCaption(c.name);
    EXPECT_EQ(caption.english, c.english);
    EXPECT_EQ(caption.chinese, c.chinese);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ParameterCaptionTest,
    ::testing::Values(
        CaptionCase{"echo-a.right-delay", "Echo A Right Delay", "回声A 右通道延时"},
        CaptionCase{"mic-a.eq.3.gain", "Mic 1 EQ Band 3 Gain", "话筒1 均衡 第3段 增益"},
        CaptionCase{"mic-b.limiter.threshold", "Mic 2 Limit Level", "话筒2 压限启动电平"},
        CaptionCase{"music-a.gate.attack", "Music Left NoiseGate Attack Time",
                    "音乐左 噪声门 启动时间"},
        CaptionCase{"music-b.exciter.treble.timbre", "Music Right High Exciter Timbre",
                    "音乐右 高音激励 音品"},
        CaptionCase{"music-a.deq.2.ratio", "Music Left DEQ Band 2 Ratio",
                    "音乐左 动态均衡 第2段 压缩比例"},
        CaptionCase{"out-5.mix.echo-b.on", "Rear R EchoB Level On", "后右 回声B电平 开关"},
        CaptionCase{"out-3.delay", "SUB Delay", "超低音 延时"},
        CaptionCase{"reverb.time", "Reverb Time", "混响 时间"},
        CaptionCase{"master.mic.mute", "Mic Vol Mute", "话筒音量 静音"},
        CaptionCase{"system.gain.coax", "COAX input gain", "COAX 输入增益"},
        CaptionCase{"link.front", "Main SYNC", "主输出同步"},
        CaptionCase{"music-a.eq.3", "Music Left EQ Band 3", "音乐左 均衡 第3段"},
        CaptionCase{"music-a", "Music Left", "音乐左"}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) {
        // GoogleTest wants only letters, digits and underscores in a test name, so
        // "mic-a.eq.3.gain" becomes "mic_a_eq_3_gain". Ids must also be unique: two names that
        // differ only in punctuation would clash.
        std::string id;
        // The cast in the loop keeps negative char values out of isalnum, where they are
        // undefined.
        for (const char* p = info.param.name; *p; ++p)
            id += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return id;
    });

// Every parameter has a caption made of words the pages show: no part of its
// dotted name is left over ("echo-a", "right-delay", "eq2" read as themselves
// only when a part has no caption).
TEST(ParameterCaptionsTest, EveryParameterReadsInWordsInBothLanguages) {
    for (const ParameterRow& e : ParameterTable()) {
        const TextPair caption = ParameterCaption(e.name);
        EXPECT_FALSE(caption.english.empty()) << e.name;
        EXPECT_FALSE(caption.chinese.empty()) << e.name;
        for (const std::string* text : {&caption.english, &caption.chinese}) {
            EXPECT_EQ(text->find('.'), std::string::npos) << e.name << ": " << *text;
            // A lower-case letter followed by a hyphen betrays a raw part such as "echo-a".
            // Comparing i + 1 with size() keeps empty text out of the loop, where size() - 1 would
            // wrap around.
            for (std::size_t i = 0; i + 1 < text->size(); ++i)
                EXPECT_FALSE(std::islower(static_cast<unsigned char>((*text)[i])) &&
                             (*text)[i + 1] == '-')
                    << e.name << ": " << *text;
        }
        // Equal texts would mean that one language lacks wording of its own.
        EXPECT_NE(caption.english, caption.chinese) << e.name;
    }
}

TEST(ParameterCaptionsTest, InItsChannelTheChannelIsLeftOut) {
    // ParameterCaption gives "Mic 1 EQ Band 3 Gain" for this name; here the leading "Mic 1" is
    // dropped.
    EXPECT_EQ(ParameterCaptionInChannel("mic-a.eq.3.gain").english, "EQ Band 3 Gain");
    EXPECT_EQ(ParameterCaptionInChannel("out-0.mute").chinese, "静音");
    EXPECT_EQ(ParameterCaptionInChannel("system.input").english, "Music Input");
}

}  // namespace
}  // namespace orv
