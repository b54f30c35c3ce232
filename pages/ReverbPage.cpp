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
namespace R = layout::reverb;

// Values of the page's controls. The stored times are in 0.1 ms: pre-delay
// steps of 2 ms, reverb time steps of 50 ms.
constexpr ValueSpec kLevel{0, 100, kLabelInteger, 1.0, 0.0, "%"};
constexpr ValueSpec kPreDelay{0, 100, kLabelInteger, 2.0, 0.0, "ms"};
constexpr ValueSpec kTime{0, 100, kLabelInteger, 50.0, 0.0, "ms"};
constexpr int kPreDelayScale = 20;
constexpr int kTimeScale = 500;

// The on/off switches just after the level sliders' ends.
constexpr ControlRow Switch(int id, int y) {
    return EffectEqPage::OnOffSwitch(id, {480, y, 15, 13});
}

// Columns as on the echo page: levels and filters at x 372, times at x 513.
constexpr int kLevels = 372;
constexpr int kTimes = 513;
constexpr int kTimeLabel = 584;
constexpr int kSlopeWidth = 67;

constexpr ControlRow kControls[] = {
    // Row captions of the band strips.
    Left(1402, {4, 17}, {"类型", "Type"}),
    Left(1403, {4, 31}, {"增益(dB)", "Gain(dB)"}),
    Left(1404, {4, 117}, {"频率(Hz)", "Freq(Hz)"}),
    Left(1405, {4, 130}, {"Q值", "Q"}),

    // Wet and dry levels with their switches.
    Left(3528, {kLevels, 4}, {"混响音量", "Reverb Wet Volume"}),
    Label(3529, {450, 4, 27}, kLevel),
    Slider(3622, {kLevels, 15}, {0, 100}),
    Switch(ReverbPage::kWetButton, 13),
    Left(1232, {kLevels, 28}, {"混响直达声", "Reverb Dry Volume"}),
    EasyOff(Label(3533, {450, 28, 27}, kLevel)),
    EasyOff(Slider(3623, {kLevels, 39}, {0, 100})),
    Switch(ReverbPage::kDryButton, 37),

    // High-pass and low-pass.
    Centred(3536, {kLevels, 54, 105}, {"高通", "HPF"}),
    List(3537, {kLevels, 65, kSlopeWidth}, PageLists::Slopes),
    Edit(3538, {441, 65}, kFreq),
    Slider(3620, {kLevels, 79}, kFreqIndex),
    Centred(3540, {kLevels, 94, 105}, {"低通", "LPF"}),
    List(3541, {kLevels, 105, kSlopeWidth}, PageLists::Slopes),
    Edit(3542, {441, 105}, kFreq),
    Slider(3621, {kLevels, 119}, kFreqIndex),

    // Pre-delay and reverb time.
    Left(3544, {kTimes, 4}, {"混响预延时", "Reverb PreDelay"}),
    Label(3545, {kTimeLabel, 4, 34}, kPreDelay),
    Slider(3624, {kTimes, 15}, {0, 100}),
    Left(3547, {kTimes, 28}, {"混响时间", "Reverb Time"}),
    Label(3548, {kTimeLabel, 28, 34}, kTime),
    Slider(3625, {kTimes, 39}, {0, 100}),

    // EQ reset and bypass.
    Button(ReverbPage::kResetButton, {34, 148}, {"EQ重置", "EQ Reset"}),
    Button(ReverbPage::kBypassButton, {113, 148}, {nullptr, "EQ pass"}),
};

constexpr auto kShown = EffectEqPage::kShownBlock;

constexpr FieldBinding kFields[] = {
    Byte(3622, 3529, kShown, R::kVolume + L::mixsend::kLevel),
    Byte(3623, 3533, kShown, R::kDirect + L::mixsend::kLevel),
    ScaledWord(3624, 3545, kShown, R::kPreDelay, kPreDelayScale),
    ScaledWord(3625, 3548, kShown, R::kTime, kTimeScale),
    Toggle(ReverbPage::kWetButton, kShown, R::kVolume + L::mixsend::kButton),
    Toggle(ReverbPage::kDryButton, kShown, R::kDirect + L::mixsend::kButton),
    Toggle(ReverbPage::kBypassButton, kShown, R::kEqBypass),
};

constexpr CrossoverBinding kCrossovers[] = {
    {true, 3537, 3620, 3538},
    {false, 3541, 3621, 3542},
};

constexpr EffectEqPage::Block kBlocks[] = {
    {CurveKind::Reverb, L::mode::kReverb},
};

constexpr EffectEqPage::Effect kEffect{
    .blocks = kBlocks,
    .blockSize = R::kSize,
    .resetButton = ReverbPage::kResetButton,
    .bypassButton = ReverbPage::kBypassButton,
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

ReverbPage::ReverbPage(PageHost& host, EqGraph& graph, QWidget* parent)
    : EffectEqPage(host, graph, kEffect, {kControls, kFields, kCrossovers}, parent) {}

}  // namespace orv
