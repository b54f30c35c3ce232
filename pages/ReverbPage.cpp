/*
 * Describes the reverb's page as constant tables and hands them to EffectEqPage, which supplies
 * the behaviour; the class itself adds no state and no handlers. kControls lays out the widgets,
 * kFields ties sliders, labels and switches to offsets in the reverb block, and kCrossovers joins
 * the three controls of each filter. kEffect tells the base which block and curve the page works
 * on and which buttons reset and bypass the EQ. The tables refer to each other by control id
 * alone, so an id used in kFields or kCrossovers needs its row in kControls.
 */
#include "pages/ReverbPage.h"

#include "dsp/DisplayKinds.h"
#include "link/ImageLayout.h"
#include "pages/PageLists.h"

namespace orv {

namespace {

using namespace row;
using namespace format;
using namespace bind;
namespace L = layout;
using P = ReverbPage;
namespace R = layout::reverb;

// Values of the page's controls. The stored times are in 0.1 ms: pre-delay
// steps of 2 ms, reverb time steps of 50 ms.
constexpr ValueSpec kLevel{0, 100, kLabelInteger, 1.0, 0.0, "%"};
constexpr ValueSpec kPreDelay{0, 100, kLabelInteger, 2.0, 0.0, "ms"};
constexpr ValueSpec kTime{0, 100, kLabelInteger, 50.0, 0.0, "ms"};
// Stored units per slider step. Each scale must stay ten times the factor in the matching
// ValueSpec, or label and stored time drift apart: pre-delay position 15 reads 15 * 2 = 30 ms and
// is stored as 15 * 20 = 300. At the top, reverb time stores 100 * 500 = 50000, more than a signed
// 16-bit value holds.
constexpr int kPreDelayScale = 20;
constexpr int kTimeScale = 500;

// The on/off switches just after the level sliders' ends.
constexpr ControlRow Switch(int id, int y) {
    // The y passed in is two units above that of the slider it belongs to, 13 for a slider at 15.
    return EffectEqPage::OnOffSwitch(id, {480, y, 15, 13});
}

// Columns as on the echo page: levels and filters at x 372, times at x 513.
constexpr int kLevels = 372;
constexpr int kTimes = 513;
constexpr int kTimeLabel = 584;
// A slope list ends at 372 + 67 = 439, two units before the frequency edit at 441.
constexpr int kSlopeWidth = 67;

constexpr ControlRow kControls[] = {
    // Row captions of the band strips.
    Left(P::kTypeRowCaption, {4, 17}, {"类型", "Type"}),
    Left(P::kGainRowCaption, {4, 31}, {"增益(dB)", "Gain(dB)"}),
    Left(P::kFreqRowCaption, {4, 117}, {"频率(Hz)", "Freq(Hz)"}),
    Left(P::kQRowCaption, {4, 130}, {"Q值", "Q"}),

    // Wet and dry levels with their switches.
    Left(P::kWetCaption, {kLevels, 4}, {"混响音量", "Reverb Wet Volume"}),
    Label(P::kWetLabel, {450, 4, 27}, kLevel),
    Slider(P::kWetSlider, {kLevels, 15}, {0, 100}),
    Switch(P::kWetButton, 13),
    Left(P::kDryCaption, {kLevels, 28}, {"混响直达声", "Reverb Dry Volume"}),
    EasyOff(Label(P::kDryLabel, {450, 28, 27}, kLevel)),
    EasyOff(Slider(P::kDrySlider, {kLevels, 39}, {0, 100})),
    Switch(P::kDryButton, 37),

    // High-pass and low-pass.
    Centred(P::kHighPassCaption, {kLevels, 54, 105}, {"高通", "HPF"}),
    List(P::kHighPassList, {kLevels, 65, kSlopeWidth}, PageLists::Slopes),
    Edit(P::kHighPassEdit, {441, 65}, kFreq),
    Slider(P::kHighPassSlider, {kLevels, 79}, kFreqIndex),
    Centred(P::kLowPassCaption, {kLevels, 94, 105}, {"低通", "LPF"}),
    List(P::kLowPassList, {kLevels, 105, kSlopeWidth}, PageLists::Slopes),
    Edit(P::kLowPassEdit, {441, 105}, kFreq),
    Slider(P::kLowPassSlider, {kLevels, 119}, kFreqIndex),

    // Pre-delay and reverb time.
    Left(P::kPreDelayCaption, {kTimes, 4}, {"混响预延时", "Reverb PreDelay"}),
    Label(P::kPreDelayLabel, {kTimeLabel, 4, 34}, kPreDelay),
    Slider(P::kPreDelaySlider, {kTimes, 15}, {0, 100}),
    Left(P::kReverbTimeCaption, {kTimes, 28}, {"混响时间", "Reverb Time"}),
    Label(P::kReverbTimeLabel, {kTimeLabel, 28, 34}, kTime),
    Slider(P::kReverbTimeSlider, {kTimes, 39}, {0, 100}),

    // EQ reset and bypass.
    Button(P::kResetButton, {34, 148}, {"EQ重置", "EQ Reset"}),
    Button(P::kBypassButton, {113, 148}, {nullptr, "EQ pass"}),
};

constexpr auto kShown = EffectEqPage::kShownBlock;

// Level and switch of one send share a record, so their offsets are the record's start plus the
// member's offset within it. The filters are absent because kCrossovers binds them.
constexpr FieldBinding kFields[] = {
    Byte(P::kWetSlider, P::kWetLabel, kShown, R::kVolume + L::mixsend::kLevel),
    Byte(P::kDrySlider, P::kDryLabel, kShown, R::kDirect + L::mixsend::kLevel),
    ScaledWord(P::kPreDelaySlider, P::kPreDelayLabel, kShown, R::kPreDelay, kPreDelayScale),
    ScaledWord(P::kReverbTimeSlider, P::kReverbTimeLabel, kShown, R::kTime, kTimeScale),
    Toggle(P::kWetButton, kShown, R::kVolume + L::mixsend::kButton),
    Toggle(P::kDryButton, kShown, R::kDirect + L::mixsend::kButton),
    Toggle(P::kBypassButton, kShown, R::kEqBypass),
};

constexpr CrossoverBinding kCrossovers[] = {
    {true, P::kHighPassList, P::kHighPassSlider, P::kHighPassEdit},
    {false, P::kLowPassList, P::kLowPassSlider, P::kLowPassEdit},
};

constexpr EffectEqPage::Block kBlocks[] = {
    {CurveKind::Reverb, L::mode::kReverb},
};

constexpr EffectEqPage::Effect kEffect{
    .blocks = kBlocks,
    .blockSize = R::kSize,
    .resetButton = P::kResetButton,
    .bypassButton = P::kBypassButton,
};

}  // namespace

std::span<const ControlRow> ReverbPage::ControlTable() {
    return kControls;
}
std::span<const FieldBinding> ReverbPage::FieldTable() {
    return kFields;
}
std::span<const CrossoverBinding> ReverbPage::CrossoverTable() {
    return kCrossovers;
}

// The tables have static storage, so they outlive the page whatever the base keeps of them.
ReverbPage::ReverbPage(PageHost& host, EqGraph& graph, QWidget* parent)
    : EffectEqPage(host, graph, kEffect, {kControls, kFields, kCrossovers}, parent) {}

}  // namespace orv
