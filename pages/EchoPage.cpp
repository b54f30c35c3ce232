#include "pages/EchoPage.h"

#include "dsp/DisplayKinds.h"
#include "link/ImageLayout.h"
#include "pages/PageLists.h"

namespace orv {

namespace {

using namespace row;
using namespace format;
using namespace bind;
namespace L = layout;
using P = EchoPage;
namespace E = layout::echo;

// Values of the page's controls. The stored times are in 0.1 ms: pre-delay
// steps of 1 ms, delay steps of 2 ms.
constexpr ValueSpec kLevel{0, 100, kLabelInteger, 1.0, 0.0, "%"};
constexpr ValueSpec kPreDelay{0, 150, kLabelInteger, 1.0, 0.0, "ms"};
constexpr ValueSpec kRightPreDelay{0, 50, kLabelInteger, 1.0, 0.0, "%"};
constexpr ValueSpec kDelay{0, 250, kLabelInteger, 2.0, 0.0, "ms"};
constexpr ValueSpec kRightDelay{0, 100, kLabelInteger, 1.0, 50.0, "%"};
constexpr ValueSpec kRepeat{0, 90, kLabelInteger, 1.0, 0.0, "%"};
constexpr int kPreDelayScale = 10;
constexpr int kDelayScale = 20;

// The on/off switches just after the level sliders' ends.
constexpr ControlRow Switch(int id, int y) {
    return EffectEqPage::OnOffSwitch(id, {480, y, 15, 13});
}

// Columns: levels and filters at x 372, times at x 513 with their labels
// right-aligned to the column's end.
constexpr int kLevels = 372;
constexpr int kTimes = 513;
constexpr int kTimeLabel = 590;
constexpr int kSlopeWidth = 67;

constexpr ControlRow kControls[] = {
    // Row captions of the band strips.
    Left(P::kTypeRowCaption, {4, 17}, {"类型", "Type"}),
    Left(P::kGainRowCaption, {4, 31}, {"增益(dB)", "Gain(dB)"}),
    Left(P::kFreqRowCaption, {4, 117}, {"频率(Hz)", "Freq(Hz)"}),
    Left(P::kQRowCaption, {4, 130}, {"Q值", "Q"}),

    // Wet and dry levels with their switches.
    Left(P::kWetCaption, {kLevels, 4}, {"回声音量", "Echo Wet Volume"}),
    Label(P::kWetLabel, {450, 4, 27}, kLevel),
    Slider(P::kWetSlider, {kLevels, 15}, {0, 100}),
    Switch(P::kWetButton, 13),
    Left(P::kDryCaption, {kLevels, 28}, {"回声直达声", "Echo Dry Volume"}),
    EasyOff(Label(P::kDryLabel, {450, 28, 27}, kLevel)),
    EasyOff(Slider(P::kDrySlider, {kLevels, 39}, {0, 100})),
    Switch(P::kDryButton, 37),

    // High-pass and low-pass.
    Centred(P::kHighPassCaption, {kLevels, 54, 105}, {"回声高通", "Echo HPF"}),
    List(P::kHighPassList, {kLevels, 65, kSlopeWidth}, PageLists::Slopes),
    Edit(P::kHighPassEdit, {441, 65}, kFreq),
    Slider(P::kHighPassSlider, {kLevels, 79}, kFreqIndex),
    Centred(P::kLowPassCaption, {kLevels, 94, 105}, {"回声低通", "Echo LPF"}),
    List(P::kLowPassList, {kLevels, 105, kSlopeWidth}, PageLists::Slopes),
    Edit(P::kLowPassEdit, {441, 105}, kFreq),
    Slider(P::kLowPassSlider, {kLevels, 119}, kFreqIndex),

    // The times and the repeat.
    Left(P::kPreDelayCaption, {kTimes, 4}, {"回声预延时", "Echo PreDelay"}),
    EasyOff(Label(P::kPreDelayLabel, {kTimeLabel, 4, 28}, kPreDelay)),
    EasyOff(Slider(P::kPreDelaySlider, {kTimes, 15}, {0, 150})),
    Left(P::kRightPreDelayCaption, {kTimes, 28}, {"右通道预延时", "Echo Right PreDelay"}),
    EasyOff(Label(P::kRightPreDelayLabel, {kTimeLabel, 28, 28}, kRightPreDelay)),
    EasyOff(Slider(P::kRightPreDelaySlider, {kTimes, 39}, {0, 50})),
    Left(P::kDelayCaption, {kTimes, 52}, {"回声延时", "Echo Delay"}),
    Label(P::kDelayLabel, {kTimeLabel, 52, 28}, kDelay),
    Slider(P::kDelaySlider, {kTimes, 63}, {0, 250}),
    Left(P::kRightDelayCaption, {kTimes, 76}, {"右通道延时", "Echo Right Delay"}),
    EasyOff(Label(P::kRightDelayLabel, {kTimeLabel, 76, 28}, kRightDelay)),
    EasyOff(Slider(P::kRightDelaySlider, {kTimes, 87}, {0, 100})),
    Left(P::kRepeatCaption, {kTimes, 100}, {"回声重复比例", "Echo Repeat"}),
    Label(P::kRepeatLabel, {kTimeLabel, 100, 28}, kRepeat),
    Slider(P::kRepeatSlider, {kTimes, 111}, {0, 90}),

    // EQ reset and bypass.
    Button(P::kResetButton, {34, 148}, {"EQ重置", "EQ Reset"}),
    Button(P::kBypassButton, {113, 148}, {nullptr, "EQ pass"}),
};

constexpr auto kShown = EffectEqPage::kShownBlock;

constexpr FieldBinding kFields[] = {
    Byte(P::kWetSlider, P::kWetLabel, kShown, E::kVolume + L::mixsend::kLevel),
    Byte(P::kDrySlider, P::kDryLabel, kShown, E::kDirect + L::mixsend::kLevel),
    ScaledWord(P::kPreDelaySlider, P::kPreDelayLabel, kShown, E::kPreDelay, kPreDelayScale),
    Word(P::kRightPreDelaySlider, P::kRightPreDelayLabel, kShown, E::kRightPreDelay),
    ScaledWord(P::kDelaySlider, P::kDelayLabel, kShown, E::kDelay, kDelayScale),
    Word(P::kRightDelaySlider, P::kRightDelayLabel, kShown, E::kRightDelay),
    Byte(P::kRepeatSlider, P::kRepeatLabel, kShown, E::kRepeat),
    Toggle(P::kWetButton, kShown, E::kVolume + L::mixsend::kButton),
    Toggle(P::kDryButton, kShown, E::kDirect + L::mixsend::kButton),
    Toggle(P::kBypassButton, kShown, E::kEqBypass),
};

constexpr CrossoverBinding kCrossovers[] = {
    {true, P::kHighPassList, P::kHighPassSlider, P::kHighPassEdit},
    {false, P::kLowPassList, P::kLowPassSlider, P::kLowPassEdit},
};

constexpr EffectEqPage::Block kBlocks[] = {
    {CurveKind::EchoA, L::mode::kEchoA},
    {CurveKind::EchoB, L::mode::kEchoB},
};

constexpr EffectEqPage::Effect kEffect{
    .blocks = kBlocks,
    .blockSize = E::kSize,
    .resetButton = P::kResetButton,
    .bypassButton = P::kBypassButton,
};

}  // namespace

std::span<const ControlRow> EchoPage::ControlTable() {
    return kControls;
}
std::span<const FieldBinding> EchoPage::FieldTable() {
    return kFields;
}
std::span<const CrossoverBinding> EchoPage::CrossoverTable() {
    return kCrossovers;
}

EchoPage::EchoPage(PageHost& host, EqGraph& graph, QWidget* parent)
    : EffectEqPage(host, graph, kEffect, {kControls, kFields, kCrossovers}, parent) {}

}  // namespace orv
