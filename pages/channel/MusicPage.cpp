// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/channel/MusicPage.h"

#include "dsp/DisplayKinds.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "pages/channel/ChannelRecordBindings.h"
#include "pages/kit/PageLists.h"

namespace orv {

namespace {

using namespace row;
using namespace format;
using namespace bind;
namespace L = layout;
using P = MusicPage;

// Values of the page's controls.
// The fields of the channel's records (image/ParameterTable.h).
namespace F = param;

// Each text is a pair, Chinese first and then English. The bass and treble exciter rows both use
// this constant and the next two, so a change of wording here reaches both blocks at once.
constexpr UiText kFreqText{"频率", "Freq"};
constexpr UiText kTimbreText{"音品", "Timbre"};
// Both uses are wrapped in EasyText, which supplies another caption for easy mode, so this wording
// is the one shown outside it.
constexpr UiText kHarmonicText{"谐波量", "Harmonic"};

// Widths of the lists and captions that the layout fixes; other sizes are
// the kinds' defaults.
constexpr int kSlopeWidth = 67;
// A bass exciter list starts at x 548 and so ends at 593, short of the treble exciter, whose
// slider starts at 604. A width above 56 would make the two blocks overlap.
constexpr int kDigitWidth = 45;
// The gate heading runs from 488 to 593 and the limiter heading from 604 to 709, which leaves a
// gap of 11 between the columns.
constexpr int kColumnWidth = 105;

// A slider takes its range and steps, and its label the number format, from the same param field
// that kFields binds, so a change to that field reaches both tables. The ids must be the ones used
// in kFields, since they are what ties a control to its binding. The strip scroll runs from 0 to
// kBands - 10, which is 5 for 15 bands, and grows with kBands. Captions stay outside EasyOff even
// where their slider and label are inside it.
constexpr ControlRow kControls[] = {
    // Row captions of the band strips, the strip scroll and the graph.
    Left(P::kTypeRowCaption, {4, 17}, {"类型", "Type"}),
    Left(P::kGainRowCaption, {4, 31}, {"增益(dB)", "Gain(dB)"}),
    Left(P::kFreqRowCaption, {4, 117}, {"频率(Hz)", "Freq(Hz)"}),
    Left(P::kQRowCaption, {4, 130}, {"Q值", "Q"}),
    Trackbar(P::kTrackbar, {1, 143, 367, 15}, {0, P::kBands - 10}),
    Graph(P::kGraph, {6, 176, 706, 167}),

    // Key control.
    Left(P::kKeyCaption, {371, 16}, {"音乐变调", "Key Control"}),
    Slider(P::kKeySlider, {373, 27, 105, 10}, Steps(F::sys::kPitch)),
    Label(P::kKeyLabel, {453, 16, 25}, F::sys::kPitch.format),

    // Main-music high-pass, curve high-pass and low-pass.
    Centred(P::kMainHighPassCaption, {370, 43, 110}, {"主通道音乐高通", "MainMusic HPF"}),
    EasyOff(List(P::kMainHighPassList, {373, 60, kSlopeWidth}, PageLists::Slopes)),
    EasyOff(Slider(P::kMainHighPassSlider, {373, 74}, kFreqIndex)),
    EasyOff(Edit(P::kMainHighPassEdit, {442, 59}, kFreq)),
    Centred(P::kHighPassCaption, {375, 89, 103}, {"高通", "HPF"}),
    List(P::kHighPassList, {373, 103, kSlopeWidth}, PageLists::Slopes),
    Slider(P::kHighPassSlider, {373, 117}, kFreqIndex),
    Edit(P::kHighPassEdit, {441, 102}, kFreq),
    Centred(P::kLowPassCaption, {375, 134, 103}, {"低通", "LPF"}),
    List(P::kLowPassList, {373, 150, kSlopeWidth}, PageLists::Slopes),
    Slider(P::kLowPassSlider, {373, 164}, kFreqIndex),
    Edit(P::kLowPassEdit, {441, 149}, kFreq),

    // Noise gate (music A).
    Centred(P::kGateCaption, {488, 4, kColumnWidth}, {"噪声门", "NoiseGate"}),
    Left(P::kGateThresholdCaption, {488, 16}, {"启动电平", "Threshold"}),
    Slider(P::kGateThresholdSlider, {488, 27}, Steps(F::gate::kThreshold)),
    Label(P::kGateThresholdLabel, {568, 16}, F::gate::kThreshold.format),
    Left(P::kGateAttackCaption, {488, 40}, {"启动时间", "Attack Time"}),
    EasyOff(Slider(P::kGateAttackSlider, {488, 50}, Steps(F::gate::kAttack))),
    EasyOff(Label(P::kGateAttackLabel, {568, 40}, F::gate::kAttack.format)),
    Left(P::kGateReleaseCaption, {488, 64}, {"释放时间", "Release Time"}),
    EasyOff(Slider(P::kGateReleaseSlider, {488, 74}, Steps(F::gate::kRelease))),
    EasyOff(Label(P::kGateReleaseLabel, {568, 64}, F::gate::kRelease.format)),

    // Limiter (music A).
    Centred(P::kLimiterCaption, {604, 4, kColumnWidth}, {"音乐压限器", "Music Limit"}),
    Left(P::kLimiterThresholdCaption, {604, 16}, {"压限启动电平", "Limit Level"}),
    EasyOff(Slider(P::kLimiterThresholdSlider, {604, 27}, Steps(F::limiter::kThreshold))),
    EasyOff(Label(P::kLimiterThresholdLabel, {684, 16}, F::limiter::kThreshold.format)),
    Left(P::kLimiterAttackCaption, {604, 40}, {"压限启动时间(Atk)", "Attack Time(Atk)"}),
    EasyOff(Slider(P::kLimiterAttackSlider, {604, 50}, Steps(F::limiter::kAttack))),
    EasyOff(Label(P::kLimiterAttackLabel, {684, 40}, F::limiter::kAttack.format)),
    Left(P::kLimiterReleaseCaption, {605, 64}, {"压限释放时间", "Release Time"}),
    EasyOff(Slider(P::kLimiterReleaseSlider, {604, 73}, Steps(F::limiter::kRelease))),
    EasyOff(Label(P::kLimiterReleaseLabel, {684, 64}, F::limiter::kRelease.format)),
    Left(P::kLimiterRatioCaption, {604, 84}, {"压缩比例", "Ratio"}),
    EasyOff(Slider(P::kLimiterRatioSlider, {604, 94}, Steps(F::limiter::kRatio))),
    EasyOff(Label(P::kLimiterRatioLabel, {684, 84}, F::limiter::kRatio.format)),

    // Bass exciter.
    Centred(P::kBassCaption, {498, 108, 95}, {"低音激励", "Low Exciter"}),
    Left(P::kBassFreqCaption, {492, 122}, kFreqText),
    EasyOff(Slider(P::kBassFreqSlider, {491, 135}, kFreqIndex)),
    EasyOff(Edit(P::kBassFreqEdit, {557, 121}, kFreq)),
    EasyText(Left(P::kBassHarmonicsCaption, {491, 149}, kHarmonicText),
             {"低音激励等级", "Low Exciter"}),
    List(P::kBassHarmonicsList, {548, 147, kDigitWidth}, PageLists::Digits),
    Left(P::kBassTimbreCaption, {491, 163}, kTimbreText),
    EasyOff(List(P::kBassTimbreList, {548, 161, kDigitWidth}, PageLists::Digits)),

    // Treble exciter.
    Centred(P::kTrebleCaption, {617, 108, 95}, {"高音激励", "High Exciter"}),
    Left(P::kTrebleFreqCaption, {608, 122}, kFreqText),
    EasyOff(Slider(P::kTrebleFreqSlider, {604, 135}, kFreqIndex)),
    EasyOff(Edit(P::kTrebleFreqEdit, {673, 121}, kFreq)),
    EasyText(Left(P::kTrebleHarmonicsCaption, {607, 149}, kHarmonicText),
             {"高音激励等级", "High Exciter"}),
    List(P::kTrebleHarmonicsList, {661, 147, kDigitWidth}, PageLists::Digits),
    Left(P::kTrebleTimbreCaption, {607, 163}, kTimbreText),
    EasyOff(List(P::kTrebleTimbreList, {661, 161, kDigitWidth}, PageLists::Digits)),

    // Channel buttons, EQ reset and bypass.
    EasyOff(Button(P::kSyncButton, {14, 158}, {"同步", "SYNC"})),
    Button(P::kChannelAButton, {80, 158}, {"音乐左", "Music Left"}),
    Button(P::kChannelBButton, {145, 158}, {"音乐右", "Music Right"}),
    Button(P::kResetButton, {245, 158}, {"EQ 重置", "EQ Reset"}),
    Button(P::kBypassButton, {313, 158}, {nullptr, "EQ Bypass"}),
};

// The area in a binding row decides which block it reads and writes. With the right channel shown,
// a kShown row works on music B while a kA row still works on music A.
constexpr auto kShown = ChannelEqPage::kShownBlock;
constexpr auto kA = ChannelEqPage::kBlockA;
// Only the key control uses this area. It does not depend on the channel, so the channel buttons
// leave its value alone.
constexpr auto kSys = ChannelEqPage::kSystem;
// Offset of the main-music high-pass record inside a music block. The slope list and both
// frequency controls share it and differ only in the field they name.
constexpr std::size_t kMainHpf = L::music::kMainHighPass;

// Each To row names a control, the partner that shows the same value (0 for none), the area, an
// offset in that area and the field. The main high-pass frequency needs two rows because the user
// can change it by slider or by edit, and each names the other as partner so that the two agree.
// Gate and Limiter take kA but Exciters takes kShown; swapping these would make a control edit the
// wrong channel's data.
constexpr auto kFields = Table(
    To(P::kKeySlider, P::kKeyLabel, kSys, 0, F::sys::kPitch),
    To(P::kMainHighPassList, 0, kShown, kMainHpf, F::crossover::kSlope),
    To(P::kMainHighPassSlider, P::kMainHighPassEdit, kShown, kMainHpf, F::crossover::kFreq),
    To(P::kMainHighPassEdit, P::kMainHighPassSlider, kShown, kMainHpf, F::crossover::kFreq),
    // Music A's gate and limiter serve both channels.
    Gate<P>(kA, L::music::kGate), Limiter<P>(kA, L::music::kLimiter),
    Exciters<P>(kShown, L::music::kBassExciter, L::music::kTrebleExciter),
    Toggle(P::kBypassButton, kShown, 0, F::music::kEqBypass));

// The curve high-pass and low-pass are bound here and not in kFields. The template finds their
// controls through the static id names of P, such as kHighPassList, so those names must stay as
// they are.
constexpr auto kCrossovers = Crossovers<P>();

// Tells the shared channel page where the two music blocks lie in the mode and how they are
// linked. One blockSize serves both, so music A and music B must keep the same layout. The link is
// given as a flag offset together with a ParameterImage member function, which lets the base class
// apply it without knowing about music. The designators must follow the order in which the members
// are declared, or the initialiser does not compile.
constexpr ChannelEqPage::Channels kChannels{
    .kindA = CurveKind::MusicA,
    .blockA = L::mode::kMusicA,
    .blockB = L::mode::kMusicB,
    .blockSize = L::music::kSize,
    .linkFlag = L::mode::kMusicLink,
    .graphGroup = GraphGroup::Music,
    .applyLink = &ParameterImage::ApplyMusicLink,
    .trackbarId = P::kTrackbar,
    .graphId = P::kGraph,
};

}  // namespace

// Returns a view of the constant table, not a copy. The table has static storage, so the span
// stays valid for the whole run, and it is the same table the constructor hands to the base class.
std::span<const ControlRow> MusicPage::ControlTable() {
    return kControls;
}
std::span<const FieldRow> MusicPage::FieldTable() {
    return kFields;
}
std::span<const CrossoverRow> MusicPage::CrossoverTable() {
    return kCrossovers;
}

// The page adds no behaviour of its own here: the channel description and the three tables
// configure ChannelEqPage. All of them are constants with static storage, so they outlive every
// page built from them.
MusicPage::MusicPage(PageOwner& owner, QWidget* parent)
    : ChannelEqPage(owner, kChannels, {kControls, kFields, kCrossovers}, parent) {}

}  // namespace orv
