// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/channel/MicPage.h"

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
using P = MicPage;

// The fields of the channel's records (image/ParameterTable.h).
namespace F = param;

// The captions both exciters use are held once here, so the bass and treble columns cannot drift
// apart in wording. The harmonics caption also gets a second text through EasyText, and that one
// differs per exciter because it names which exciter it belongs to.
constexpr UiText kFreqText{"频率", "Freq"};
constexpr UiText kTimbreText{"音品", "Timbre"};
constexpr UiText kHarmonicText{"谐波量", "Harmonic"};

// Fits the slope lists in front of their frequency edits: a list at x 374 ends at 441, and the
// edit begins at 443. A wider list would run into the edit.
constexpr int kSlopeWidth = 67;
// Bounded by the columns: a bass list at 546 ends at 591, short of the treble column at 603, and a
// treble list at 660 ends at 705, inside the page's width of 715.
constexpr int kDigitWidth = 45;
// The width the high-pass and low-pass captions are centred in: 374 to 479, which stops before the
// noise gate column at 488.
constexpr int kColumnWidth = 105;

// Positions are in page pixels and tightly packed: the trackbar at y 143 is 15 high, so it ends at
// 158, just where the button row starts. Its range stops at kBands - 10 because ten strips show at
// once, so the last position brings up the last ten bands. A slider's steps and its label's format
// come from the same param field that kFields binds to the pair; change them together, or the
// display and the stored value disagree.
constexpr ControlRow kControls[] = {
    // Row captions of the band strips, the strip scroll and the graph.
    Left(P::kTypeRowCaption, {4, 17}, {"类型", "Type"}),
    Left(P::kGainRowCaption, {4, 31}, {"增益(dB)", "Gain(dB)"}),
    Left(P::kFreqRowCaption, {3, 117}, {"频率(Hz)", "Freq(Hz)"}),
    Left(P::kQRowCaption, {3, 130}, {"Q值", "Q"}),
    Trackbar(P::kTrackbar, {1, 143, 366, 15}, {0, P::kBands - 10}),
    Graph(P::kGraph, {6, 176, 706, 164}),

    // Curve high-pass and low-pass.
    Centred(P::kHighPassCaption, {374, 4, kColumnWidth}, {"高通", "HPF"}),
    List(P::kHighPassList, {374, 17, kSlopeWidth}, PageLists::Slopes),
    Edit(P::kHighPassEdit, {443, 17}, kFreq),
    Slider(P::kHighPassSlider, {374, 31}, kFreqIndex),
    Centred(P::kLowPassCaption, {374, 51, kColumnWidth}, {"低通", "LPF"}),
    List(P::kLowPassList, {374, 66, kSlopeWidth}, PageLists::Slopes),
    Edit(P::kLowPassEdit, {443, 66}, kFreq),
    Slider(P::kLowPassSlider, {374, 80}, kFreqIndex),

    // Level and feedback suppression.
    Left(P::kLevelCaption, {375, 95}, {"话筒电平", "Mic Level"}),
    Slider(P::kLevelSlider, {373, 106}, Steps(F::mic::kLevel)),
    Label(P::kLevelLabel, {442, 95}, F::mic::kLevel.format),
    Left(P::kFeedbackCaption, {377, 120}, {"啸叫抑制", "Feedback"}),
    List(P::kFeedbackList, {432, 118, 47}, PageLists::Of<F::mic::kFeedback>),

    // Noise gate.
    Left(P::kGateCaption, {489, 4}, {"噪声门", "NoiseGate"}),
    Left(P::kGateThresholdCaption, {489, 19}, {"启动电平", "Threshold"}),
    Slider(P::kGateThresholdSlider, {488, 31}, Steps(F::gate::kThreshold)),
    Label(P::kGateThresholdLabel, {554, 19}, F::gate::kThreshold.format),
    Left(P::kGateAttackCaption, {490, 43}, {"启动时间", "Attack Time"}),
    EasyOff(Slider(P::kGateAttackSlider, {489, 55}, Steps(F::gate::kAttack))),
    EasyOff(Label(P::kGateAttackLabel, {554, 43}, F::gate::kAttack.format)),
    Left(P::kGateReleaseCaption, {490, 69}, {"释放时间", "Release Time"}),
    EasyOff(Slider(P::kGateReleaseSlider, {489, 80}, Steps(F::gate::kRelease))),
    EasyOff(Label(P::kGateReleaseLabel, {554, 69}, F::gate::kRelease.format)),

    // Limiter.
    Left(P::kLimiterCaption, {604, 2}, {"压限器", "Limit"}),
    Left(P::kLimiterThresholdCaption, {605, 19}, {"压限启动电平", "Limit Level"}),
    EasyOff(Slider(P::kLimiterThresholdSlider, {603, 31}, Steps(F::limiter::kThreshold))),
    EasyOff(Label(P::kLimiterThresholdLabel, {665, 19}, F::limiter::kThreshold.format)),
    Left(P::kLimiterAttackCaption, {605, 43}, {"压限启动时间(Atk)", "Attack Time(Atk)"}),
    EasyOff(Slider(P::kLimiterAttackSlider, {603, 55}, Steps(F::limiter::kAttack))),
    EasyOff(Label(P::kLimiterAttackLabel, {665, 43}, F::limiter::kAttack.format)),
    Left(P::kLimiterReleaseCaption, {605, 69}, {"压限释放时间", "Release Time"}),
    EasyOff(Slider(P::kLimiterReleaseSlider, {603, 80}, Steps(F::limiter::kRelease))),
    EasyOff(Label(P::kLimiterReleaseLabel, {665, 69}, F::limiter::kRelease.format)),
    Left(P::kLimiterRatioCaption, {605, 92}, {"压缩比例", "Ratio"}),
    EasyOff(Slider(P::kLimiterRatioSlider, {603, 102}, Steps(F::limiter::kRatio))),
    EasyOff(Label(P::kLimiterRatioLabel, {665, 93}, F::limiter::kRatio.format)),

    // Bass exciter.
    Left(P::kBassCaption, {489, 114}, {"低音激励", "Low Exciter"}),
    Left(P::kBassFreqCaption, {489, 126}, kFreqText),
    Slider(P::kBassFreqSlider, {489, 137}, kFreqIndex),
    EasyOff(Edit(P::kBassFreqEdit, {558, 123}, kFreq)),
    EasyText(Left(P::kBassHarmonicsCaption, {489, 152}, kHarmonicText),
             {"低音激励等级", "Low Exciter"}),
    List(P::kBassHarmonicsList, {546, 149, kDigitWidth}, PageLists::Digits),
    Left(P::kBassTimbreCaption, {489, 166}, kTimbreText),
    EasyOff(List(P::kBassTimbreList, {546, 163, kDigitWidth}, PageLists::Digits)),

    // Treble exciter.
    Left(P::kTrebleCaption, {605, 114}, {"高音激励", "High Exciter"}),
    Left(P::kTrebleFreqCaption, {605, 126}, kFreqText),
    Slider(P::kTrebleFreqSlider, {603, 137}, kFreqIndex),
    EasyOff(Edit(P::kTrebleFreqEdit, {672, 122}, kFreq)),
    EasyText(Left(P::kTrebleHarmonicsCaption, {605, 150}, kHarmonicText),
             {"高音激励等级", "High Exciter"}),
    List(P::kTrebleHarmonicsList, {660, 148, kDigitWidth}, PageLists::Digits),
    Left(P::kTrebleTimbreCaption, {605, 164}, kTimbreText),
    EasyOff(List(P::kTrebleTimbreList, {660, 162, kDigitWidth}, PageLists::Digits)),

    // Channel buttons, EQ reset and bypass.
    EasyOff(Button(P::kSyncButton, {14, 158}, {"同步", "SYNC"})),
    Button(P::kChannelAButton, {80, 158}, {"话筒1", "Mic 1"}),
    Button(P::kChannelBButton, {145, 158}, {"话筒2", "Mic 2"}),
    Button(P::kResetButton, {245, 158}, {"EQ 重置", "EQ Reset"}),
    Button(P::kBypassButton, {313, 158}, {nullptr, "EQ Bypass"}),
};

// Every binding below uses this area, which is looked up at the moment of access. The table can
// therefore stay constant while the user switches between the two mics.
constexpr auto kShown = ChannelEqPage::kShownBlock;
// Offsets count from the start of a mic block, not of the mode: level, feedback and bypass lie in
// the block's own record at 0, the others in records further in. The exciters give eight rows for
// six settings, since each frequency has one row for its slider and one for its edit. The sync,
// channel and reset buttons have no row because they act through OnButton.
constexpr auto kFields = Table(To(P::kLevelSlider, P::kLevelLabel, kShown, 0, F::mic::kLevel),
                               To(P::kFeedbackList, 0, kShown, 0, F::mic::kFeedback),
                               Limiter<P>(kShown, L::mic::kLimiter), Gate<P>(kShown, L::mic::kGate),
                               Exciters<P>(kShown, L::mic::kBassExciter, L::mic::kTrebleExciter),
                               Toggle(P::kBypassButton, kShown, 0, F::mic::kEqBypass));

// The high-pass and low-pass controls are missing from kFields because they edit the shown
// channel's curve, obtained through CrossoverModel, rather than a field of the block.
constexpr auto kCrossovers = Crossovers<P>();

// Both blocks share one size and one set of field offsets, so A and B must be laid out alike. The
// link flag is an offset in the mode, outside either block's addressing, and must belong to the
// same pair as applyLink, which makes B equal to A when sync is turned off. The initializers have
// to keep the member order of Channels.
constexpr ChannelEqPage::Channels kChannels{
    .kindA = CurveKind::MicA,
    .blockA = L::mode::kMicA,
    .blockB = L::mode::kMicB,
    .blockSize = L::mic::kSize,
    .linkFlag = L::mode::kMicLink,
    .graphGroup = GraphGroup::Mic,
    .applyLink = &ParameterImage::ApplyMicLink,
    .trackbarId = P::kTrackbar,
    .graphId = P::kGraph,
};

}  // namespace

// The tables have internal linkage, so code elsewhere reads them through these static functions,
// without needing a page. The spans stay valid for the whole run because the arrays are static.
std::span<const ControlRow> MicPage::ControlTable() {
    return kControls;
}
std::span<const FieldRow> MicPage::FieldTable() {
    return kFields;
}
std::span<const CrossoverRow> MicPage::CrossoverTable() {
    return kCrossovers;
}

// The tables are compile-time constants, so they are ready before the base constructor uses them.
// Virtual calls made during that constructor do not reach overrides in MicPage.
MicPage::MicPage(PageOwner& owner, QWidget* parent)
    : ChannelEqPage(owner, kChannels, {kControls, kFields, kCrossovers}, parent) {}

}  // namespace orv
