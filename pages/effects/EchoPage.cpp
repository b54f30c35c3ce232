#include "pages/effects/EchoPage.h"

#include "dsp/DisplayKinds.h"
#include "image/ImageLayout.h"
#include "pages/effects/EffectLayout.h"

namespace orv {

namespace {

using namespace row;
using namespace format;
using namespace bind;
namespace L = layout;
using P = EchoPage;
namespace E = layout::echo;

// Values of the times. The stored times are in 0.1 ms: pre-delay steps of
// 1 ms, delay steps of 2 ms.
constexpr ValueFormat kPreDelay{0, 150, kLabelInteger, 1.0, 0.0, "ms"};
constexpr ValueFormat kRightPreDelay{0, 50, kLabelInteger, 1.0, 0.0, "%"};
constexpr ValueFormat kDelay{0, 250, kLabelInteger, 2.0, 0.0, "ms"};
constexpr ValueFormat kRightDelay{0, 100, kLabelInteger, 1.0, 50.0, "%"};
constexpr ValueFormat kRepeat{0, 90, kLabelInteger, 1.0, 0.0, "%"};
constexpr int kPreDelayScale = 10;
constexpr int kDelayScale = 20;

// The times, their labels right-aligned to the column's end.
constexpr int kTimes = effect::kTimeColumn;
constexpr int kTimeLabel = 590;

// The times and the repeat.
constexpr ControlRow kTimeRows[] = {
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
};

constexpr auto kControls = effect::ControlTable<P>({.wet = {"回声音量", "Echo Wet Volume"},
                                                    .dry = {"回声直达声", "Echo Dry Volume"},
                                                    .highPass = {"回声高通", "Echo HPF"},
                                                    .lowPass = {"回声低通", "Echo LPF"}},
                                                   kTimeRows);

constexpr auto kShown = EffectEqPage::kShownBlock;

constexpr FieldBinding kTimeFields[] = {
    ScaledWord(P::kPreDelaySlider, P::kPreDelayLabel, kShown, E::kPreDelay, kPreDelayScale),
    Word(P::kRightPreDelaySlider, P::kRightPreDelayLabel, kShown, E::kRightPreDelay),
    ScaledWord(P::kDelaySlider, P::kDelayLabel, kShown, E::kDelay, kDelayScale),
    Word(P::kRightDelaySlider, P::kRightDelayLabel, kShown, E::kRightDelay),
    Byte(P::kRepeatSlider, P::kRepeatLabel, kShown, E::kRepeat),
};

constexpr auto kFields = effect::FieldTable<P>(
    {.wet = E::kVolume, .dry = E::kDirect, .eqBypass = E::kEqBypass}, kTimeFields);

constexpr auto kCrossovers = Crossovers<P>();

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

EchoPage::EchoPage(PageOwner& host, EqGraph& graph, QWidget* parent)
    : EffectEqPage(host, graph, kEffect, {kControls, kFields, kCrossovers}, parent) {}

}  // namespace orv
