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
    Left(1398, {4, 17}, {"类型", "Type"}),
    Left(1399, {4, 31}, {"增益(dB)", "Gain(dB)"}),
    Left(1400, {4, 117}, {"频率(Hz)", "Freq(Hz)"}),
    Left(1401, {4, 130}, {"Q值", "Q"}),

    // Wet and dry levels with their switches.
    Left(3500, {kLevels, 4}, {"回声音量", "Echo Wet Volume"}),
    Label(3501, {450, 4, 27}, kLevel),
    Slider(3600, {kLevels, 15}, {0, 100}),
    Switch(EchoPage::kWetButton, 13),
    Left(3503, {kLevels, 28}, {"回声直达声", "Echo Dry Volume"}),
    EasyOff(Label(3504, {450, 28, 27}, kLevel)),
    EasyOff(Slider(3601, {kLevels, 39}, {0, 100})),
    Switch(EchoPage::kDryButton, 37),

    // High-pass and low-pass.
    Centred(3507, {kLevels, 54, 105}, {"回声高通", "Echo HPF"}),
    List(1025, {kLevels, 65, kSlopeWidth}, PageLists::Slopes),
    Edit(3508, {441, 65}, kFreq),
    Slider(3602, {kLevels, 79}, kFreqIndex),
    Centred(3510, {kLevels, 94, 105}, {"回声低通", "Echo LPF"}),
    List(3506, {kLevels, 105, kSlopeWidth}, PageLists::Slopes),
    Edit(3511, {441, 105}, kFreq),
    Slider(3603, {kLevels, 119}, kFreqIndex),

    // The times and the repeat.
    Left(3513, {kTimes, 4}, {"回声预延时", "Echo PreDelay"}),
    EasyOff(Label(3514, {kTimeLabel, 4, 28}, kPreDelay)),
    EasyOff(Slider(3604, {kTimes, 15}, {0, 150})),
    Left(3516, {kTimes, 28}, {"右通道预延时", "Echo Right PreDelay"}),
    EasyOff(Label(3517, {kTimeLabel, 28, 28}, kRightPreDelay)),
    EasyOff(Slider(3605, {kTimes, 39}, {0, 50})),
    Left(3522, {kTimes, 52}, {"回声延时", "Echo Delay"}),
    Label(3523, {kTimeLabel, 52, 28}, kDelay),
    Slider(3607, {kTimes, 63}, {0, 250}),
    Left(3525, {kTimes, 76}, {"右通道延时", "Echo Right Delay"}),
    EasyOff(Label(3526, {kTimeLabel, 76, 28}, kRightDelay)),
    EasyOff(Slider(3608, {kTimes, 87}, {0, 100})),
    Left(3519, {kTimes, 100}, {"回声重复比例", "Echo Repeat"}),
    Label(3520, {kTimeLabel, 100, 28}, kRepeat),
    Slider(3606, {kTimes, 111}, {0, 90}),

    // EQ reset and bypass.
    Button(EchoPage::kResetButton, {34, 148}, {"EQ重置", "EQ Reset"}),
    Button(EchoPage::kBypassButton, {113, 148}, {nullptr, "EQ pass"}),
};

constexpr auto kShown = EffectEqPage::kShownBlock;

constexpr FieldBinding kFields[] = {
    Byte(3600, 3501, kShown, E::kVolume + L::mixsend::kLevel),
    Byte(3601, 3504, kShown, E::kDirect + L::mixsend::kLevel),
    ScaledWord(3604, 3514, kShown, E::kPreDelay, kPreDelayScale),
    Word(3605, 3517, kShown, E::kRightPreDelay),
    ScaledWord(3607, 3523, kShown, E::kDelay, kDelayScale),
    Word(3608, 3526, kShown, E::kRightDelay),
    Byte(3606, 3520, kShown, E::kRepeat),
    Toggle(EchoPage::kWetButton, kShown, E::kVolume + L::mixsend::kButton),
    Toggle(EchoPage::kDryButton, kShown, E::kDirect + L::mixsend::kButton),
    Toggle(EchoPage::kBypassButton, kShown, E::kEqBypass),
};

constexpr CrossoverBinding kCrossovers[] = {
    {true, 1025, 3602, 3508},
    {false, 3506, 3603, 3511},
};

constexpr EffectEqPage::Block kBlocks[] = {
    {CurveKind::EchoA, L::mode::kEchoA},
    {CurveKind::EchoB, L::mode::kEchoB},
};

constexpr EffectEqPage::Effect kEffect{
    .blocks = kBlocks,
    .blockSize = E::kSize,
    .resetButton = EchoPage::kResetButton,
    .bypassButton = EchoPage::kBypassButton,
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
