// SPDX-License-Identifier: GPL-3.0-or-later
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

// The fields of the echo (image/ParameterTable.h): their formats, ranges and
// steps.
namespace F = param::echo;

// The times, their labels right-aligned to the column's end.
constexpr int kTimes = effect::kTimeColumn;
// Each time label is 28 wide and so ends at 590 + 28 = 618, inside the page width of 630.
constexpr int kTimeLabel = 590;

// The times and the repeat.
constexpr ControlRow kTimeRows[] = {
    Left(P::kPreDelayCaption, {kTimes, 4}, {"回声预延时", "Echo PreDelay"}),
    EasyOff(Label(P::kPreDelayLabel, {kTimeLabel, 4, 28}, F::kPreDelay.format)),
    EasyOff(Slider(P::kPreDelaySlider, {kTimes, 15}, Steps(F::kPreDelay))),
    Left(P::kRightPreDelayCaption, {kTimes, 28}, {"右通道预延时", "Echo Right PreDelay"}),
    EasyOff(Label(P::kRightPreDelayLabel, {kTimeLabel, 28, 28}, F::kRightPreDelay.format)),
    EasyOff(Slider(P::kRightPreDelaySlider, {kTimes, 39}, Steps(F::kRightPreDelay))),
    Left(P::kDelayCaption, {kTimes, 52}, {"回声延时", "Echo Delay"}),
    Label(P::kDelayLabel, {kTimeLabel, 52, 28}, F::kDelay.format),
    Slider(P::kDelaySlider, {kTimes, 63}, Steps(F::kDelay)),
    Left(P::kRightDelayCaption, {kTimes, 76}, {"右通道延时", "Echo Right Delay"}),
    EasyOff(Label(P::kRightDelayLabel, {kTimeLabel, 76, 28}, F::kRightDelay.format)),
    EasyOff(Slider(P::kRightDelaySlider, {kTimes, 87}, Steps(F::kRightDelay))),
    Left(P::kRepeatCaption, {kTimes, 100}, {"回声重复比例", "Echo Repeat"}),
    Label(P::kRepeatLabel, {kTimeLabel, 100, 28}, F::kRepeat.format),
    Slider(P::kRepeatSlider, {kTimes, 111}, Steps(F::kRepeat)),
};

// The table is put together at compile time: 20 shared rows, the 15 rows above and 2 closing rows
// give 37. Its size follows from kTimeRows, so a row added there needs no other change here.
constexpr auto kControls = effect::ControlTable<P>({.wet = {"回声音量", "Echo Wet Volume"},
                                                    .dry = {"回声直达声", "Echo Dry Volume"},
                                                    .highPass = {"回声高通", "Echo HPF"},
                                                    .lowPass = {"回声低通", "Echo LPF"}},
                                                   kTimeRows);

// Stands for whichever echo is shown, so a single set of rows serves both echo A and echo B.
constexpr auto kShown = EffectChildPage::kShownBlock;

// The offset is 0 because these fields are counted from the start of the echo block, not from a
// record inside it.
constexpr FieldRow kTimeFields[] = {
    To(P::kPreDelaySlider, P::kPreDelayLabel, kShown, 0, F::kPreDelay),
    To(P::kRightPreDelaySlider, P::kRightPreDelayLabel, kShown, 0, F::kRightPreDelay),
    To(P::kDelaySlider, P::kDelayLabel, kShown, 0, F::kDelay),
    To(P::kRightDelaySlider, P::kRightDelayLabel, kShown, 0, F::kRightDelay),
    To(P::kRepeatSlider, P::kRepeatLabel, kShown, 0, F::kRepeat),
};

// Gives 10 rows: the five above and five shared ones. The wet and dry offsets are each used twice,
// for the level and for its on/off switch. The bypass field is passed by pointer and read during
// constant evaluation, so a null pointer would stop the build.
constexpr auto kFields = effect::FieldTable<P>(
    {.wet = E::kVolume, .dry = E::kDirect, .eqBypass = &F::kEqBypass}, kTimeFields);

// These rows work on the curve model of the echo shown, so they follow SetEcho without being
// rebuilt.
constexpr auto kCrossovers = Crossovers<P>();

// The order matters: the page opens on the first entry, and ShowsB is true for a kind other than
// the first.
constexpr EffectChildPage::Block kBlocks[] = {
    {CurveKind::EchoA, L::mode::kEchoA},
    {CurveKind::EchoB, L::mode::kEchoB},
};

// The page copies this struct, but the blocks member is only a span, so kBlocks must outlive the
// page; static storage ensures that. The single blockSize requires both echoes to have the same
// layout.
constexpr EffectChildPage::Effect kEffect{
    .blocks = kBlocks,
    .blockSize = E::kSize,
    .resetButton = P::kResetButton,
    .bypassButton = P::kBypassButton,
};

}  // namespace

std::span<const ControlRow> EchoPage::ControlTable() {
    return kControls;
}
std::span<const FieldRow> EchoPage::FieldTable() {
    return kFields;
}
std::span<const CrossoverRow> EchoPage::CrossoverTable() {
    return kCrossovers;
}

// The graph belongs to the effects tab and is passed by reference, so it must live as long as this
// page uses it.
EchoPage::EchoPage(PageOwner& owner, EqGraph& graph, QWidget* parent)
    : EffectChildPage(owner, graph, kEffect, {kControls, kFields, kCrossovers}, parent) {}

}  // namespace orv
