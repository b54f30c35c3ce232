// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/effects/ReverbPage.h"

#include "dsp/DisplayKinds.h"
#include "image/ImageLayout.h"
#include "pages/effects/EffectLayout.h"

namespace orv {

namespace {

using namespace row;
using namespace format;
using namespace bind;
namespace L = layout;
using P = ReverbPage;
namespace R = layout::reverb;

// The fields of the reverb (image/ParameterTable.h): their formats, ranges
// and steps.
namespace F = param::reverb;

// Describes the reverb page entirely in compile-time tables, with no handler of its own. The two
// time rows declared here go through the effect templates, which take the captions and parameter
// fields particular to the reverb and get the control ids from P. The constructor then hands the
// finished tables to EffectChildPage together with the block they edit. A control id is the link
// between a layout row and its field row, so both must use the same constant.
constexpr int kTimes = effect::kTimeColumn;
constexpr int kTimeLabel = 584;

// Pre-delay and reverb time.
constexpr ControlRow kTimeRows[] = {
    Left(P::kPreDelayCaption, {kTimes, 4}, {"混响预延时", "Reverb PreDelay"}),
    Label(P::kPreDelayLabel, {kTimeLabel, 4, 34}, F::kPreDelay.format),
    Slider(P::kPreDelaySlider, {kTimes, 15}, Steps(F::kPreDelay)),
    Left(P::kReverbTimeCaption, {kTimes, 28}, {"混响时间", "Reverb Time"}),
    Label(P::kReverbTimeLabel, {kTimeLabel, 28, 34}, F::kTime.format),
    Slider(P::kReverbTimeSlider, {kTimes, 39}, Steps(F::kTime)),
};

constexpr auto kControls = effect::ControlTable<P>({.wet = {"混响音量", "Reverb Wet Volume"},
                                                    .dry = {"混响直达声", "Reverb Dry Volume"},
                                                    .highPass = {"高通", "HPF"},
                                                    .lowPass = {"低通", "LPF"}},
                                                   kTimeRows);

constexpr auto kShown = EffectChildPage::kShownBlock;

// Each row pairs a slider with the label of the same quantity; both take their range or format
// from the one field named here, so the layout and the binding cannot disagree.
constexpr FieldRow kTimeFields[] = {
    To(P::kPreDelaySlider, P::kPreDelayLabel, kShown, 0, F::kPreDelay),
    To(P::kReverbTimeSlider, P::kReverbTimeLabel, kShown, 0, F::kTime),
};

constexpr auto kFields = effect::FieldTable<P>(
    {.wet = R::kVolume, .dry = R::kDirect, .eqBypass = &F::kEqBypass}, kTimeFields);

constexpr auto kCrossovers = Crossovers<P>();

// A single entry, since the reverb has one curve kind where the echo has EchoA and EchoB.
constexpr EffectChildPage::Block kBlocks[] = {
    {CurveKind::Reverb, L::mode::kReverb},
};

constexpr EffectChildPage::Effect kEffect{
    .blocks = kBlocks,
    .blockSize = R::kSize,
    .resetButton = P::kResetButton,
    .bypassButton = P::kBypassButton,
};

}  // namespace

std::span<const ControlRow> ReverbPage::ControlTable() {
    return kControls;
}
std::span<const FieldRow> ReverbPage::FieldTable() {
    return kFields;
}
std::span<const CrossoverRow> ReverbPage::CrossoverTable() {
    return kCrossovers;
}

// The base class receives file-scope constants, which outlive every page.
ReverbPage::ReverbPage(PageOwner& owner, EqGraph& graph, QWidget* parent)
    : EffectChildPage(owner, graph, kEffect, {kControls, kFields, kCrossovers}, parent) {}

}  // namespace orv
