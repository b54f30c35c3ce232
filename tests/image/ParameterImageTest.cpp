// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dsp/ValueConversion.h"
#include "image/ParameterImage.h"
#include "support/CurveKindPrinting.h"
#include "support/RecordingHook.h"

namespace orv {
namespace {

using namespace layout;

using test::RecordingHook;

// ParameterImage is checked byte by byte: its defaults, scene choice, syncing, EQ resets and link
// copies. Fields are reached through ByteArea views at layout offsets, and Bytes() takes a
// snapshot that later writes to the image cannot change, which the before and after comparisons
// need. The fixture loads the defaults first and attaches the recording hook afterwards, so the
// recorded calls belong to the test's own steps. Tests that load the defaults again clear the
// record before the step they check.
std::vector<std::uint8_t> Bytes(const ByteArea& a) {
    std::vector<std::uint8_t> v(a.size());
    a.Read(0, v);
    return v;
}

// Expected band frequencies in Hz, in band order. The image stores indices, so ExpectBands
// converts these with FreqToIndex before comparing, and the length of a table is also the band
// count of its section.
const std::vector<double> kMusicHz = {20.5, 31.9, 50.6, 80.3, 125,  198,  315,  490,
                                      721,  1240, 1920, 3050, 4940, 7550, 12000};
const std::vector<double> kMicHz = {20.5, 31.9, 50.6, 80.3, 125,  198,  315,   490,   721,   1240,
                                    1920, 3050, 4940, 6230, 8160, 9890, 12000, 14500, 17600, 20200};
const std::vector<double> kEq2Hz = {1000, 1000, 1000, 1000, 1000};
const std::vector<double> kEffectHz = {20.5, 51.6, 135, 354, 926, 2420, 6350};
const std::vector<double> kOutputHz = {20.5, 36.5, 65, 116, 206, 367, 655, 1170, 2080, 3700};
const std::vector<double> kDynHz = {28.9, 236, 4230};

// One run of EQ bands in a ModeBlock. The frequency table is held by pointer, so it must outlive
// the section; the tables above are namespace constants and do.
struct EqSection {
    std::string name;
    std::size_t offset;
    const std::vector<double>* hz;
    // Bytes from one band to the next: 5 for a plain band, 10 for a dynamic one, whose first five
    // bytes have the same layout.
    std::size_t stride;
};

// Every EQ section of a ModeBlock, both instances and all outputs of all sets.
std::vector<EqSection> AllEqSections() {
    std::vector<EqSection> s = {
        {"musicA eq", mode::kMusicA + music::kEq, &kMusicHz, 5},
        {"musicB eq", mode::kMusicB + music::kEq, &kMusicHz, 5},
        {"musicA eq2", mode::kMusicA + music::kEq2, &kEq2Hz, 5},
        {"musicB eq2", mode::kMusicB + music::kEq2, &kEq2Hz, 5},
        {"musicA dynEq", mode::kMusicA + music::kDynEq, &kDynHz, 10},
        {"musicB dynEq", mode::kMusicB + music::kDynEq, &kDynHz, 10},
        {"micA eq", mode::kMicA + mic::kEq, &kMicHz, 5},
        {"micB eq", mode::kMicB + mic::kEq, &kMicHz, 5},
        {"micA eq2", mode::kMicA + mic::kEq2, &kEq2Hz, 5},
        {"micB eq2", mode::kMicB + mic::kEq2, &kEq2Hz, 5},
        {"echoA", mode::kEchoA + echo::kEq, &kEffectHz, 5},
        {"echoB", mode::kEchoB + echo::kEq, &kEffectHz, 5},
        {"reverb", mode::kReverb + reverb::kEq, &kEffectHz, 5},
        {"reverbShadow", mode::kReverbShadow + reverb::kEq, &kEffectHz, 5},
    };
    // Three sets of eight channels add 24 sections to the 14 listed above, 38 in total.
    for (std::size_t set = 0; set < 3; ++set)
        for (std::size_t ch = 0; ch < 8; ++ch)
            s.push_back({"output " + std::to_string(set) + "/" + std::to_string(ch),
                         mode::OutputChannel(set, ch) + output::kEq, &kOutputHz, 5});
    return s;
}

// Expects flat bands: gain 120, which is 0.0 dB, and Q index 10. The band type is a parameter
// because loading the defaults leaves 0 while ResetEqSection writes 1.
void ExpectBands(const ByteArea& m, const EqSection& s, std::uint8_t type) {
    for (std::size_t i = 0; i < s.hz->size(); ++i) {
        // The frequency takes two bytes, then come gain, Q and type. Band 2 of a dynamic section
        // starts 20 bytes in, that of a plain one 10 bytes in.
        const std::size_t b = s.offset + i * s.stride;
        EXPECT_EQ(m.GetU16(b), FreqToIndex((*s.hz)[i])) << s.name << " band " << i;
        EXPECT_EQ(m.Get(b + 2), 120) << s.name << " band " << i;
        EXPECT_EQ(m.Get(b + 3), 10) << s.name << " band " << i;
        EXPECT_EQ(m.Get(b + 4), type) << s.name << " band " << i;
    }
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.LoadDefaults();
        // The image is given the hook's address, so the hook is a fixture member and lives through
        // the whole test body.
        image.SetCurveModelHook(&hook);
    }
    ParameterImage image;
    RecordingHook hook;
};

TEST_F(ImageTest, DefaultsOfEveryEqSection) {
    for (const auto& s : AllEqSections()) ExpectBands(image.CurrentMode(), s, 0);
    // ExpectBands gets its expected index from FreqToIndex, so a change in that conversion would
    // go unseen there. The literal 204 pins it.
    EXPECT_EQ(image.CurrentMode().GetU16(mode::kMicA + mic::kEq2), 204);  // 1000 Hz
    for (std::size_t m : {mode::kMusicA, mode::kMusicB})
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t band = m + music::kDynEq + i * dyneq::kSize;
            // Bytes 5 to 8 follow the five that ExpectBands has checked; with the last byte they
            // complete the ten of a dynamic band.
            for (std::size_t b = 5; b < 9; ++b) EXPECT_EQ(image.CurrentMode().Get(band + b), 0);
            EXPECT_EQ(image.CurrentMode().Get(band + dyneq::kLast), 1);
        }
}

TEST_F(ImageTest, DefaultsOfCrossoversExcitersAndFlags) {
    const ByteArea m = image.CurrentMode();
    // Each offset starts two four-byte filters, the high pass at + 0 and the low pass at + 4, both
    // with a two-byte frequency index at their second byte.
    std::vector<std::size_t> pairs = {
        mode::kEchoA + echo::kHighPass,    mode::kEchoB + echo::kHighPass,
        mode::kReverb + reverb::kHighPass, mode::kMicA + mic::kHighPass,
        mode::kMicB + mic::kHighPass,      mode::kMusicA + music::kHighPass,
        mode::kMusicB + music::kHighPass};
    for (std::size_t set = 0; set < 3; ++set)
        for (std::size_t ch = 0; ch < 8; ++ch)
            pairs.push_back(mode::OutputChannel(set, ch) + output::kHighPass);
    // The default frequencies are the two ends of the scale, index 0 for the high pass (19.7 Hz)
    // and 361 for the low pass (20600 Hz).
    for (std::size_t p : pairs) {
        EXPECT_EQ(m.Get(p), 0) << p;
        EXPECT_EQ(m.GetU16(p + 1), 0) << p;
        EXPECT_EQ(m.Get(p + 3), 0) << p;
        EXPECT_EQ(m.Get(p + 4), 1) << p;
        EXPECT_EQ(m.GetU16(p + 5), 361) << p;
        EXPECT_EQ(m.Get(p + 7), 0) << p;
    }
    // The main high pass is checked apart from the pairs because its fourth byte defaults to 1
    // where theirs is 0.
    for (std::size_t mh :
         {mode::kMusicA + music::kMainHighPass, mode::kMusicB + music::kMainHighPass}) {
        EXPECT_EQ(m.Get(mh), 0);
        EXPECT_EQ(m.GetU16(mh + 1), 0);
        EXPECT_EQ(m.Get(mh + 3), 1);
    }
    for (std::size_t bass :
         {mode::kMicA + mic::kBassExciter, mode::kMicB + mic::kBassExciter,
          mode::kMusicA + music::kBassExciter, mode::kMusicB + music::kBassExciter}) {
        EXPECT_EQ(m.GetU16(bass), 361);
        // One 16-bit read covers both one-byte fields, as zero is the same in either.
        EXPECT_EQ(m.GetU16(bass + 2), 0);  // harmonics, timbre
    }
    EXPECT_EQ(m.GetU16(mode::kMicA + mic::kTrebleExciter), 0);
    EXPECT_EQ(m.Get(mode::kOutputScene), 1);
    EXPECT_EQ(image.RememberedScene(), 1);
    // The loop relies on the flags from kLinkFront to kSum lying next to each other in the layout;
    // a field put between them would be expected to be 0 as well.
    for (std::size_t f = mode::kLinkFront; f <= mode::kSum; ++f) EXPECT_EQ(m.Get(f), 0);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(m.Get(mode::kName + i), 0);
    EXPECT_EQ(m.Get(mode::kMicLink), 0);
    EXPECT_EQ(m.Get(mode::kMusicLink), 0);
}

TEST_F(ImageTest, DefaultsOfTheOtherAreas) {
    const std::vector<std::uint8_t> sys = Bytes(image.SystemBlock());
    std::vector<std::uint8_t> expected(66, 0);
    expected[4] = 70;
    expected[5] = expected[6] = 84;
    // Two fields share this byte. The high nibble 14 is the pitch, stored with 7 as its zero point
    // and so +7 here, and the low nibble 0 is the sensitivity.
    expected[9] = 0xE0;
    // Ten characters, not numbers: four for the first password and six for the second.
    for (int i = 15; i < 25; ++i) expected[i] = '0';
    EXPECT_EQ(sys, expected);
    // LoadDefaults leaves the sent system copy at zero, so it differs from the current one until
    // SyncAfterLoad(true) has run.
    EXPECT_EQ(Bytes(image.SentSystem()), std::vector<std::uint8_t>(66, 0));

    const auto entry = Bytes(image.PasswordEntry());
    EXPECT_EQ(std::string(entry.begin(), entry.begin() + 20), std::string(20, ' '));
    EXPECT_EQ(entry[20], 0);
    const auto levels = Bytes(image.LevelReply());
    // The reply area has 24 bytes in two halves, twelve of 200 and then twelve of 100.
    EXPECT_EQ(std::vector<std::uint8_t>(levels.begin(), levels.begin() + 12),
              std::vector<std::uint8_t>(12, 200));
    EXPECT_EQ(std::vector<std::uint8_t>(levels.begin() + 12, levels.end()),
              std::vector<std::uint8_t>(12, 100));
    EXPECT_TRUE(image.levelArmed);
    EXPECT_FALSE(image.levelToggle);
    EXPECT_EQ(Bytes(image.AllModes()), std::vector<std::uint8_t>(kAllModesSize, 0));
}

TEST_F(ImageTest, DefaultSectionCopiesAndTheirSentCopies) {
    const ByteArea cur = image.CurrentMode();
    const ByteArea sent = image.SentMode();
    // The sections lie at different offsets while Equal compares both sides at one offset, so each
    // is first cut out with Sub and compared from 0.
    EXPECT_TRUE(cur.Sub(mode::kEchoB, echo::kSize)
                    .Equal(0, cur.Sub(mode::kEchoA, echo::kSize), echo::kSize));
    EXPECT_TRUE(cur.Sub(mode::kReverbShadow, 52).Equal(0, cur.Sub(mode::kReverb, 52), 52));
    // The B sides are in SentMode as well; nothing else is.
    EXPECT_TRUE(cur.Equal(mode::kMicB, sent, mic::kSize));
    EXPECT_TRUE(cur.Equal(mode::kMusicB, sent, music::kSize));
    // The current gain at these two places is 120, so a zero shows that neither mic A nor echo B
    // reached the sent copy. Echo B is thus copied from echo A in the current mode only, unlike
    // the mic and music B sides.
    EXPECT_EQ(sent.Get(mode::kMicA + mic::kEq + 2), 0);
    EXPECT_EQ(sent.Get(mode::kEchoB + echo::kEq + 2), 0);
}

TEST_F(ImageTest, CustomPasswordsComeFromTheSettings) {
    image.LoadDefaults(ImageDefaults{"1234", "abcdef"});
    std::vector<std::uint8_t> pw(10);
    // The two passwords lie back to back from byte 15 with no terminator between them: 4 + 6 = 10
    // bytes.
    image.SystemBlock().Read(15, pw);
    EXPECT_EQ(std::string(pw.begin(), pw.end()), "1234abcdef");
}

TEST_F(ImageTest, EffectiveSceneAndSetOutputScene) {
    // The fields are the argument of SetOutputScene, the scene byte expected afterwards and the
    // scene then in effect.
    struct Case {
        int set;
        int outputScene;
        int effective;
    };
    // Applied in order on one image.
    const Case cases[] = {
        {0, 0, 1},  // auto after start-up: scene 1
        {3, 3, 3},  // remembered
        {0, 0, 3},  // auto keeps the remembered scene
        {4, 0, 3},  // out of range: nothing changes
        {-1, 0, 3}, {2, 2, 2},
    };
    // The defaults are not loaded again between cases, so their order matters: the second 0 gives
    // scene 3 only because the case before it selected 3.
    for (const Case& c : cases) {
        image.SetOutputScene(c.set);
        EXPECT_EQ(image.CurrentMode().Get(mode::kOutputScene), c.outputScene) << c.set;
        EXPECT_EQ(image.EffectiveScene(), c.effective) << c.set;
    }
    // The scene buttons write the byte directly: the remembered scene stays.
    image.CurrentMode().Set(mode::kOutputScene, 0);
    EXPECT_EQ(image.EffectiveScene(), 2);
    // A stored byte outside 1 to 3 acts like auto, so the remembered scene 2 still applies.
    image.CurrentMode().Set(mode::kOutputScene, 9);
    EXPECT_EQ(image.EffectiveScene(), 2);
}

TEST_F(ImageTest, SyncAfterLoad) {
    // The sent copies do not follow a direct Set, so this byte and the system byte below differ
    // until the sync.
    image.CurrentMode().Set(100, 7);
    image.SystemBlock().Set(3, 48);
    image.SyncAfterLoad(true);
    EXPECT_EQ(Bytes(image.SentMode()), Bytes(image.CurrentMode()));
    EXPECT_EQ(Bytes(image.SentSystem()), Bytes(image.SystemBlock()));
    EXPECT_TRUE(hook.calls.empty());

    image.CurrentMode().Set(101, 8);
    image.SystemBlock().Set(2, 50);
    image.SyncAfterLoad(false);
    EXPECT_EQ(Bytes(image.SentMode()), Bytes(image.CurrentMode()));
    // With false the system area is left alone: the current byte is 50, the sent one still 0. The
    // mode is synced either way.
    EXPECT_EQ(image.SentSystem().Get(2), 0);
    // The false form reports one change of everything to the curve hook, while the true form above
    // reported nothing.
    EXPECT_EQ(hook.calls, std::vector<std::string>{"all"});
}

TEST_F(ImageTest, ResetEqSectionTouchesOnlyItsBands) {
    struct Case {
        CurveKind section;
        std::size_t offset;
        const std::vector<double>* hz;
        std::size_t stride;
    };
    // The output rows point into set 1, the set of scene 2, which the loop below makes the
    // effective scene. A reset that used the scene byte as it stands, 0 for auto, would miss them.
    const Case cases[] = {
        {CurveKind::MusicA, mode::kMusicA + music::kEq, &kMusicHz, 5},
        {CurveKind::MusicB, mode::kMusicB + music::kEq, &kMusicHz, 5},
        {CurveKind::MicA, mode::kMicA + mic::kEq, &kMicHz, 5},
        {CurveKind::MicB, mode::kMicB + mic::kEq, &kMicHz, 5},
        {CurveKind::EchoA, mode::kEchoA + echo::kEq, &kEffectHz, 5},
        {CurveKind::EchoB, mode::kEchoB + echo::kEq, &kEffectHz, 5},
        {CurveKind::Reverb, mode::kReverb + reverb::kEq, &kEffectHz, 5},
        {CurveKind::Output0, mode::OutputChannel(1, 0) + 11, &kOutputHz, 5},
        {CurveKind::Output4, mode::OutputChannel(1, 4) + 11, &kOutputHz, 5},
        {CurveKind::Output7, mode::OutputChannel(1, 7) + 11, &kOutputHz, 5},
        {CurveKind::DynamicEqA, mode::kMusicA + music::kDynEq, &kDynHz, 10},
        {CurveKind::DynamicEqB, mode::kMusicB + music::kDynEq, &kDynHz, 10},
    };
    for (const Case& c : cases) {
        // The section is shown in failure messages by its index, as the cases have no name.
        SCOPED_TRACE(KindIndex(c.section));
        image.LoadDefaults();
        image.SetOutputScene(2);
        image.CurrentMode().Set(mode::kOutputScene, 0);  // auto, remembering scene 2 (set 1)
        // Scramble the section so the reset values are seen.
        for (std::size_t i = 0; i < c.hz->size(); ++i)
            for (std::size_t b = 0; b < 5; ++b)
                image.CurrentMode().Set(c.offset + i * c.stride + b, 0x5A);
        std::vector<std::uint8_t> before = Bytes(image.CurrentMode());
        // Cleared after the set-up steps, so the list compared below holds only what the reset
        // reported.
        hook.calls.clear();
        image.ResetEqSection(c.section);
        // The reset must give the same frequencies, gain and Q as the defaults but type 1, hence
        // the last argument.
        ExpectBands(image.CurrentMode(), {"", c.offset, c.hz, c.stride}, 1);
        std::vector<std::uint8_t> after = Bytes(image.CurrentMode());
        // Putting the scrambled value back into the bands makes both snapshots equal unless
        // another byte has changed. For dynamic bands this also shows that bytes 5 to 9 are left
        // alone, since only the first five are put back.
        for (std::size_t i = 0; i < c.hz->size(); ++i)
            for (std::size_t b = 0; b < 5; ++b) after[c.offset + i * c.stride + b] = 0x5A;
        EXPECT_EQ(after, before);  // nothing outside the section's bands
        EXPECT_EQ(hook.calls,
                  std::vector<std::string>{"section " + std::to_string(KindIndex(c.section))});
    }
}

TEST_F(ImageTest, ResetOfANonSectionChangesNothing) {
    // A gain of 3 is not a reset value, so a reset that wrongly fell back to the music A section
    // would show as 120.
    image.CurrentMode().Set(mode::kMusicA + music::kEq + 2, 3);
    const auto before = Bytes(image.CurrentMode());
    // The shadow copy is reset with the reverb only; the rest are numbers
    // outside the kinds.
    for (int section : {7, 18, -1, 255}) {
        image.ResetEqSection(static_cast<CurveKind>(section));
        EXPECT_EQ(Bytes(image.CurrentMode()), before) << section;
    }
    EXPECT_TRUE(hook.calls.empty());
}

TEST_F(ImageTest, MicAndMusicLinksCopyTheWholeBlockIntoBothCopies) {
    const ByteArea cur = image.CurrentMode();
    // Neighbouring bytes differ and the first is not zero, so a copy that is shifted, cut short or
    // not made at all fails the comparison.
    for (std::size_t i = 0; i < mic::kSize; ++i)
        cur.Set(mode::kMicA + i, static_cast<std::uint8_t>(i + 1));
    for (std::size_t i = 0; i < music::kSize; ++i)
        cur.Set(mode::kMusicA + i, static_cast<std::uint8_t>(i + 3));
    image.ApplyMicLink();
    image.ApplyMusicLink();
    // The same B side is expected in both copies. Were it only in the current one, the block would
    // still count as a change to send.
    for (const ByteArea& m : {image.CurrentMode(), image.SentMode()}) {
        EXPECT_TRUE(
            m.Sub(mode::kMicB, mic::kSize).Equal(0, cur.Sub(mode::kMicA, mic::kSize), mic::kSize));
        EXPECT_TRUE(m.Sub(mode::kMusicB, music::kSize)
                        .Equal(0, cur.Sub(mode::kMusicA, music::kSize), music::kSize));
    }
    // The first byte of A is 1 in the current mode, so 0 here means that A still differs and is
    // pending.
    EXPECT_EQ(image.SentMode().Get(mode::kMicA), 0);  // the A side is sent normally
    // The reports come in the order of the two calls and name the side that was written, not the
    // one that was read.
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"micB", "musicB"}));
}

TEST_F(ImageTest, OutputLinkKeepsTheRightChannelsMuteAndDelay) {
    const std::pair<OutputPair, std::pair<std::size_t, std::size_t>> pairs[] = {
        {OutputPair::Front, {0, 1}}, {OutputPair::Rear, {4, 5}}, {OutputPair::Surround, {6, 7}}};
    for (const auto& [pair, lr] : pairs) {
        SCOPED_TRACE(static_cast<int>(pair));
        image.LoadDefaults();
        hook.calls.clear();
        const ByteArea cur = image.CurrentMode();
        const ByteArea sent = image.SentMode();
        // The link copies in all three output sets, not just that of the effective scene, so each
        // set gets its own pattern; adding the set number shows up a copy taken from the wrong
        // set.
        for (std::size_t set = 0; set < 3; ++set) {
            const std::size_t l = mode::OutputChannel(set, lr.first);
            const std::size_t r = mode::OutputChannel(set, lr.second);
            for (std::size_t i = 0; i < output::kSize; ++i)
                cur.Set(l + i, static_cast<std::uint8_t>(10 + i + set));
            // The right channel's mute and delay differ between the current and sent copies, and
            // both differ from the left channel's pattern. Whichever way one was overwritten, a
            // check below would notice.
            cur.Set(r + output::kMute, 1);
            cur.SetU16(r + output::kDelay, 0x1234);
            sent.Set(r + output::kMute, 0);
            sent.SetU16(r + output::kDelay, 0x0777);
        }
        // The centre channel belongs to none of the three pairs, so it serves as the bystander.
        const auto centre = Bytes(cur.Sub(mode::OutputChannel(0, 2), output::kSize));
        image.ApplyOutputLink(pair);
        EXPECT_EQ(Bytes(cur.Sub(mode::OutputChannel(0, 2), output::kSize)), centre);
        for (std::size_t set = 0; set < 3; ++set) {
            const std::size_t l = mode::OutputChannel(set, lr.first);
            const std::size_t r = mode::OutputChannel(set, lr.second);
            // A channel is 76 bytes: mute at 0, the linked part from 1 to 73, and the delay at 74
            // and 75. Comparing 73 bytes from offset 1 leaves out just the two kept fields.
            EXPECT_TRUE(cur.Sub(r + 1, 73).Equal(0, cur.Sub(l + 1, 73), 73));
            EXPECT_TRUE(sent.Sub(r + 1, 73).Equal(0, cur.Sub(l + 1, 73), 73));
            EXPECT_EQ(cur.Get(r), 1);
            EXPECT_EQ(cur.GetU16(r + output::kDelay), 0x1234);
            EXPECT_EQ(sent.Get(r), 0);
            EXPECT_EQ(sent.GetU16(r + output::kDelay), 0x0777);
        }
        EXPECT_EQ(hook.calls,
                  std::vector<std::string>{"right " + std::to_string(static_cast<int>(pair))});
    }
}

TEST_F(ImageTest, ModeLinksFollowTheSetFlags) {
    const ByteArea cur = image.CurrentMode();
    // Only the mic and rear flags have a copy behind them here. Music and front stay off, and
    // their A or left sides are changed below to show that nothing moves without a flag.
    cur.Set(mode::kMicLink, 1);
    cur.Set(mode::kLinkRear, 1);
    cur.Set(mode::kLinkCentreSub, 1);  // no copy rule
    cur.Set(mode::kMicA + mic::kLevel, 33);
    cur.Set(mode::kMusicA + 0, 44);
    cur.Set(mode::OutputChannel(2, 4) + 5, 55);
    cur.Set(mode::OutputChannel(0, 0) + 5, 66);
    image.ApplyModeLinks();
    EXPECT_EQ(cur.Get(mode::kMicB + mic::kLevel), 33);
    EXPECT_EQ(cur.Get(mode::kMusicB + 0), 0);
    // Set 2 is linked too although scene 1 is in effect.
    EXPECT_EQ(cur.Get(mode::OutputChannel(2, 5) + 5), 55);
    EXPECT_NE(cur.Get(mode::OutputChannel(0, 1) + 5), 66);
    // One report per link applied, and none for the centre and subwoofer flag.
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"micB", "right 1"}));
}

TEST_F(ImageTest, StoredModeLinksUseEachModesOwnFlags) {
    // Stored modes start as zeros, so a value on a B or right side can only have come from a copy.
    const ByteArea m3 = image.StoredMode(3);
    const ByteArea m21 = image.StoredMode(21);
    m3.Set(mode::kMusicLink, 1);
    m3.Set(mode::kMusicA + 20, 9);
    m3.Set(mode::kMicA + 20, 8);  // mic link not set in mode 3
    m21.Set(mode::kLinkSurround, 1);
    m21.Set(mode::OutputChannel(1, 6) + 30, 7);
    // The two mutes are set apart, right 1 and left 0, so that the kept right mute can be told
    // from a copied one.
    m21.Set(mode::OutputChannel(1, 7) + output::kMute, 1);
    m21.Set(mode::OutputChannel(1, 6) + output::kMute, 0);
    const auto sentBefore = Bytes(image.SentMode());
    image.ApplyStoredModeLinks();
    EXPECT_EQ(m3.Get(mode::kMusicB + 20), 9);
    EXPECT_EQ(m3.Get(mode::kMicB + 20), 0);
    EXPECT_EQ(m21.Get(mode::OutputChannel(1, 7) + 30), 7);
    EXPECT_EQ(m21.Get(mode::OutputChannel(1, 7) + output::kMute), 1);
    // Mode 2 has no flag set and must stay as it was, next to the linked mode 3.
    EXPECT_EQ(image.StoredMode(2).Get(mode::kMusicB + 20), 0);
    // Stored modes are not the live one, so linking them must neither mark anything as sent nor
    // wake the curve hook.
    EXPECT_EQ(Bytes(image.SentMode()), sentBefore);
    EXPECT_TRUE(hook.calls.empty());
}

}  // namespace
}  // namespace orv
