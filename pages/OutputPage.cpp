// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/OutputPage.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <mutex>

#include "controls/BitmapButton.h"
#include "controls/StayOpenMenu.h"
#include "dsp/CurveModel.h"
#include "dsp/DisplayKinds.h"
#include "eqview/BandStrip.h"
#include "eqview/ChainOverlay.h"
#include "eqview/EqGraph.h"
#include "eqview/EqInterchangeMenu.h"
#include "eqview/SessionMeasurements.h"
#include "image/CurveModels.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "link/Command.h"
#include "pages/kit/GraphReports.h"
#include "pages/kit/PageLists.h"
#include "pages/kit/SyncToggle.h"

namespace orv {

namespace {

using namespace row;
using namespace format;
using namespace bind;
namespace L = layout;
using P = OutputPage;

// The fields of an output channel (image/ParameterTable.h).
namespace F = param;
// These refer to the shared field descriptions. Label format, slider steps and binding are all
// taken from the same description, so the three cannot disagree.
constexpr const param::Field& kMix = F::mixsend::kOutputLevel;
constexpr const param::Field& kDelay = F::output::kDelay;
// The index is the row of the limiter column: 0 threshold, 1 attack, 2 release, 3 ratio. The
// caption, label and slider helpers and kFields all use this index, so reordering it means
// reordering them too.
constexpr const param::Field* kLimiter[] = {&F::limiter::kOutputThreshold, &F::limiter::kAttack,
                                            &F::limiter::kRelease, &F::limiter::kRatio};

// The mix sends' on/off faces.
constexpr Pictures kSwitch{161, 160};

// The columns of the layout, in dialog units.
constexpr int kMixX = 347, kMixLabelX = 420, kMixSwitchX = 455, kMixPitch = 27;
// The pitch is the vertical distance between rows of a column; the helpers below multiply it by
// the row index.
constexpr int kLimitX = 485, kLimitLabelX = 560, kLimitPitch = 24;
constexpr int kTimeX = 602, kTimeLabelX = 646, kDistanceX = 676;
constexpr int kColumnWidth = 105, kDelayCaptionWidth = 43;
constexpr int kButtonRow = 158;

// Row k starts 27 units below the one before: the caption of send 4 lies at 6 + 27 * 4 = 114, its
// slider at 125 and its switch at 123.
constexpr ControlRow MixCaption(int k, UiText text) {
    return Left(P::kMixCaptions[k], {kMixX, 6 + kMixPitch * k}, text);
}
constexpr ControlRow MixLabel(int k) {
    return Label(P::kMixLabels[k], {kMixLabelX, 6 + kMixPitch * k}, kMix.format);
}
// Slider ids are consecutive from kMixSlider, while labels and captions take theirs from arrays
// because their ids need not be.
constexpr ControlRow MixSlider(int k) {
    return Slider(P::kMixSlider + k, {kMixX, 17 + kMixPitch * k}, Steps(kMix));
}
// The switch has no text; its two pictures show the state. They are set on the finished row
// because this Button call takes only id, place and text.
constexpr ControlRow MixSwitch(int k) {
    ControlRow c = Button(P::kMixButton + k, {kMixSwitchX, 15 + kMixPitch * k, 15, 13}, {});
    c.pictures = kSwitch;
    return c;
}
// Limiter row i has its caption at 38 + 24 * i and its slider 10 units lower, so the ratio row (3)
// lies at 110 and 120.
constexpr ControlRow LimitCaption(int i, UiText text) {
    return Left(P::kLimiterCaptions[i], {kLimitX, 38 + kLimitPitch * i}, text);
}
constexpr ControlRow LimitLabel(int i) {
    return EasyOff(
        Label(P::kLimiterLabels[i], {kLimitLabelX, 38 + kLimitPitch * i}, kLimiter[i]->format));
}
// Both the limiter's labels and its sliders are marked for easy mode; EnableForScene reads that
// mark again so that a scene change does not undo the greying.
constexpr ControlRow LimitSlider(int i) {
    return EasyOff(
        Slider(P::kLimiterSlider + i, {kLimitX, 48 + kLimitPitch * i}, Steps(*kLimiter[i])));
}

// The graph's views and the chain's starting points, in list order.
QStringList ViewItems(bool chinese) {
    // The order must follow the values of ResponseView, because OnList casts the list index
    // straight to it and ShowChainControls casts the other way.
    if (chinese) return {QStringLiteral("幅度"), QStringLiteral("相位"), QStringLiteral("群延时")};
    return {QStringLiteral("Magnitude"), QStringLiteral("Phase"), QStringLiteral("Group delay")};
}
// What the chain button offers, in menu order: the curve as the graph draws
// it, the output's own chain, and its chain from each input.
struct ChainChoice {
    // When this is false the graph draws the plain curve, and the table pairs it with
    // ChainInput::None.
    bool chain;
    ChainInput from;
};
// ChooseChain ticks the entry whose two members both equal the overlay's state, so each
// combination may stand here only once.
constexpr ChainChoice kChainChoices[] = {
    {false, ChainInput::None},  {true, ChainInput::None}, {true, ChainInput::MusicA},
    {true, ChainInput::MusicB}, {true, ChainInput::MicA}, {true, ChainInput::MicB},
};
// Serves both the menu entries and the chain button's tooltip, so the two name a state in the same
// words. The plain curve is tested first because it also carries ChainInput::None, which otherwise
// means the output's own chain.
QString ChainChoiceText(const ChainChoice& c, bool chinese) {
    if (!c.chain)
        return chinese ? QStringLiteral("曲线 (EQ图)") : QStringLiteral("Curve (as drawn)");
    if (c.from == ChainInput::None)
        return chinese ? QStringLiteral("本路输出的链路") : QStringLiteral("Chain of the output");
    return (chinese ? QStringLiteral("从%1起的链路") : QStringLiteral("Chain from %1"))
        .arg(ChainOverlay::InputName(c.from, chinese));
}

// Texts that depend on the group are given here for the main outputs; ApplyGroupControls puts
// those of the group shown in their place. The band strips are not rows of this table: the
// constructor makes them separately.
constexpr ControlRow kControls[] = {
    // Row captions of the band strips, and the graph.
    Left(P::kTypeRowCaption, {4, 17}, {"类型", "Type"}),
    Left(P::kGainRowCaption, {4, 31}, {"增益(dB)", "Gain(dB)"}),
    Left(P::kFreqRowCaption, {4, 117}, {"频率(Hz)", "Freq(Hz)"}),
    Left(P::kQRowCaption, {4, 130}, {"Q值", "Q"}),
    Graph(P::kGraph, {6, 176, 706, 167}),

    // The five mix levels with their on/off buttons.
    MixCaption(0, {"音乐电平", "Music Level"}),
    MixLabel(0),
    MixSlider(0),
    MixSwitch(0),
    MixCaption(1, {"话筒电平", "Mic Level"}),
    MixLabel(1),
    MixSlider(1),
    MixSwitch(1),
    MixCaption(2, {"回声A电平", "EchoA Level"}),
    MixLabel(2),
    MixSlider(2),
    MixSwitch(2),
    MixCaption(3, {"回声B电平", "EchoB Level"}),
    MixLabel(3),
    MixSlider(3),
    MixSwitch(3),
    MixCaption(4, {"混响电平", "Reverb Level"}),
    MixLabel(4),
    MixSlider(4),
    MixSwitch(4),

    // Mutes and the limiter of the left (or single) channel; the group table
    // gives the mutes and the limiter caption their texts.
    Button(P::kLeftMute, {482, 5}, {"左静音", "L Mute"}),
    Button(P::kRightMute, {540, 5}, {"右静音", "R Mute"}),
    Centred(P::kLimiterCaption, {kLimitX, 26, kColumnWidth}, {"主输出压限", "Main Limit"}),
    LimitCaption(0, {"压限启动电平", "Limit Level"}),
    LimitLabel(0),
    LimitSlider(0),
    LimitCaption(1, {"压限启动时间", "Attack Time"}),
    LimitLabel(1),
    LimitSlider(1),
    LimitCaption(2, {"压限释放时间", "Release Time"}),
    LimitLabel(2),
    LimitSlider(2),
    LimitCaption(3, {"压缩比例", "Ratio"}),
    LimitLabel(3),
    LimitSlider(3),

    // Delays: time and distance of the left (or single) and the right channel.
    Left(P::kLeftDelayCaption, {kTimeX, 5, kDelayCaptionWidth}, {"左声道延时", "Left Delay"}),
    Label(P::kLeftDelayLabel, {kTimeLabelX, 5, 29}, kDelay.format),
    Label(P::kLeftDistance, {kDistanceX, 5, 32}, format::kDistance),
    Slider(P::kLeftDelaySlider, {kTimeX, 16}, Steps(kDelay)),
    Left(P::kRightDelayCaption, {kTimeX, 30, kDelayCaptionWidth}, {"右声道延时", "Right Delay"}),
    Label(P::kRightDelayLabel, {kTimeLabelX, 30, 29}, kDelay.format),
    Label(P::kRightDistance, {kDistanceX, 30, 32}, format::kDistance),
    Slider(P::kRightDelaySlider, {kTimeX, 41}, Steps(kDelay)),

    // High-pass and low-pass of the channel edited.
    Centred(P::kHighPassCaption, {kTimeX, 56, kColumnWidth}, {"高通", "HPF"}),
    List(P::kHighPassList, {kTimeX, 67, 67}, PageLists::Slopes),
    Edit(P::kHighPassEdit, {672, 67}, kFreq),
    Slider(P::kHighPassSlider, {kTimeX, 82}, kFreqIndex),
    Centred(P::kLowPassCaption, {kTimeX, 97, kColumnWidth}, {"低通", "LPF"}),
    List(P::kLowPassList, {kTimeX, 108, 67}, PageLists::Slopes),
    Edit(P::kLowPassEdit, {672, 108}, kFreq),
    Slider(P::kLowPassSlider, {kTimeX, 123}, kFreqIndex),

    // The button row: link and channels, EQ reset and pass, the scenes.
    EasyOff(Button(P::kSyncButton, {14, kButtonRow}, {"同步", "SYNC"})),
    Button(P::kLeftButton, {78, kButtonRow}, {"主左", "Main L"}),
    Button(P::kRightButton, {145, kButtonRow}, {"主右", "Main R"}),
    Button(P::kResetButton, {245, kButtonRow}, {"EQ重置", "EQ Reset"}),
    Button(P::kBypassButton, {313, kButtonRow}, {nullptr, "EQ Pass"}),
    // What the graph shows: in the gaps of the row, beside the controls of
    // the curve they belong to.
    List(P::kViewList, {196, kButtonRow + 1, 48}, ViewItems),
    Button(P::kChainButton, {367, kButtonRow, 37}, {"链路", "Chain"}),
    Button(P::kSumButton, {406, kButtonRow, 37}, {"叠加", "Sum"}),
    Button(P::kSceneButton + 0, {446, kButtonRow}, {"自动", "Auto"}),
    Button(P::kSceneButton + 1, {511, kButtonRow}, {"唱歌", "Sing"}),
    Button(P::kSceneButton + 2, {576, kButtonRow}, {"热舞", "Disco"}),
    Button(P::kSceneButton + 3, {641, kButtonRow}, {"解码", "Decode"}),
};

// Mix send k of the channel, and its limiter.
constexpr std::size_t Mix(int k) {
    // The sends lie one after another in the channel record, so send 2 starts two send sizes after
    // L::output::kMix.
    return L::output::kMix + static_cast<std::size_t>(k) * L::mixsend::kSize;
}
constexpr std::size_t kLimit = L::output::kLimiter;

// Each row names a control, its label, one of the areas resolved by AreaOf, and the start of the
// section within that channel's record. The mix sends and EQ bypass follow the channel edited. The
// limiter stays with the left channel even while the right one is edited, and each delay and mute
// belongs to a fixed side. A section start of 0 means the field's place is counted from the start
// of the record.
constexpr FieldRow kFields[] = {
    To(P::kMixSlider + 0, P::kMixLabels[0], P::kEdited, Mix(0), kMix),
    To(P::kMixSlider + 1, P::kMixLabels[1], P::kEdited, Mix(1), kMix),
    To(P::kMixSlider + 2, P::kMixLabels[2], P::kEdited, Mix(2), kMix),
    To(P::kMixSlider + 3, P::kMixLabels[3], P::kEdited, Mix(3), kMix),
    To(P::kMixSlider + 4, P::kMixLabels[4], P::kEdited, Mix(4), kMix),
    To(P::kLimiterSlider + 0, P::kLimiterLabels[0], P::kLeft, kLimit, *kLimiter[0]),
    To(P::kLimiterSlider + 1, P::kLimiterLabels[1], P::kLeft, kLimit, *kLimiter[1]),
    To(P::kLimiterSlider + 2, P::kLimiterLabels[2], P::kLeft, kLimit, *kLimiter[2]),
    To(P::kLimiterSlider + 3, P::kLimiterLabels[3], P::kLeft, kLimit, *kLimiter[3]),
    AlsoShownBy(To(P::kLeftDelaySlider, P::kLeftDelayLabel, P::kLeft, 0, kDelay), P::kLeftDistance),
    AlsoShownBy(To(P::kRightDelaySlider, P::kRightDelayLabel, P::kRight, 0, kDelay),
                P::kRightDistance),
    Toggle(P::kMixButton + 0, P::kEdited, Mix(0), F::mixsend::kOn),
    Toggle(P::kMixButton + 1, P::kEdited, Mix(1), F::mixsend::kOn),
    Toggle(P::kMixButton + 2, P::kEdited, Mix(2), F::mixsend::kOn),
    Toggle(P::kMixButton + 3, P::kEdited, Mix(3), F::mixsend::kOn),
    Toggle(P::kMixButton + 4, P::kEdited, Mix(4), F::mixsend::kOn),
    Toggle(P::kLeftMute, P::kLeft, 0, F::output::kMute),
    Toggle(P::kRightMute, P::kRight, 0, F::output::kMute),
    Toggle(P::kBypassButton, P::kEdited, 0, F::output::kEqBypass),
};

// Built from the page's own id constants, so the high-pass and low-pass ids are not repeated here.
constexpr auto kCrossovers = Crossovers<P>();

// What the groups differ in.
struct OutputGroup {
    // For a pair this is also the kind shown whenever the two channels are linked.
    CurveKind leftKind;    // the left (or single) channel
    bool pair;             // the right channel is SecondOfPair(leftKind)
    std::size_t linkFlag;  // in CurrentMode; pairs only
    OutputPair outputPair;
};
// Indexed by the value of OutputPage::Group, so the order must match that enum and the tab order.
// In the two single groups the link flag 0 and OutputPair::Front only fill the place: the code
// tests for a pair before it reads either.
constexpr OutputGroup kOutputGroups[P::kGroupCount] = {
    {CurveKind::Output0, true, L::mode::kLinkFront, OutputPair::Front},
    {CurveKind::Output2, false, 0, OutputPair::Front},
    {CurveKind::Output3, false, 0, OutputPair::Front},
    {CurveKind::Output4, true, L::mode::kLinkRear, OutputPair::Rear},
    {CurveKind::Output6, true, L::mode::kLinkSurround, OutputPair::Surround},
};

// Bits of GroupRow::shownIn.
constexpr std::uint32_t kPairs = 1u << 0 | 1u << 3 | 1u << 4;
// Sets every bit, so the row is shown in every group. kPairs sets bits 0, 3 and 4 only: main, rear
// and surround.
constexpr std::uint32_t kAll = ~std::uint32_t{0};

// Group texts in group order: main, centre, subwoofer, rear, surround.
constexpr UiText kNone{};
// A single output has one mute, so the left mute button carries this plain text in the centre and
// subwoofer groups.
constexpr UiText kMute{"静音", "Mute"};
constexpr UiText kLeftMuteText{"左静音", "L Mute"};
constexpr UiText kRightMuteText{"右静音", "R Mute"};
constexpr UiText kLeftDelayText{"左声道延时", "Left Delay"};
constexpr UiText kRightDelayText{"右声道延时", "Right Delay"};

// A row gives the groups in which a control is shown and its text in each. kNone stands where the
// control is hidden, and rows with empty braces govern visibility alone. A control of the right
// channel needs a row here, or it would stay on the page for a single output.
constexpr GroupRow kGroups[] = {
    {P::kSyncButton, kPairs, {}},
    {P::kLeftButton,
     kPairs,
     {UiText{"主左", "Main L"}, kNone, kNone, UiText{"后左", "Rear L"},
      UiText{"环绕左", "Surround L"}}},
    {P::kRightButton,
     kPairs,
     {UiText{"主右", "Main R"}, kNone, kNone, UiText{"后右", "Rear R"},
      UiText{"环绕右", "Surround R"}}},
    {P::kLeftMute, kAll, {kLeftMuteText, kMute, kMute, kLeftMuteText, kLeftMuteText}},
    {P::kRightMute, kPairs, {kRightMuteText, kNone, kNone, kRightMuteText, kRightMuteText}},
    {P::kLimiterCaption,
     kAll,
     {UiText{"主输出压限", "Main Limit"}, UiText{"中置压限", "Center Limit"},
      UiText{"超低压限", "SUB Limit"}, UiText{"后置输出压限", "Rear Limit"},
      UiText{"环绕输出压限", "Surround Limit"}}},
    {P::kLeftDelayCaption,
     kAll,
     {kLeftDelayText, UiText{"中置延时", "Center Delay"}, UiText{"超低延时", "SUB Delay"},
      kLeftDelayText, kLeftDelayText}},
    {P::kRightDelayCaption,
     kPairs,
     {kRightDelayText, kNone, kNone, kRightDelayText, kRightDelayText}},
    {P::kRightDelayLabel, kPairs, {}},
    {P::kRightDelaySlider, kPairs, {}},
    {P::kRightDistance, kPairs, {}},
};

// The controls that scene Auto disables (the graph with them: a drag there
// edits bands as much as a strip does).
constexpr int kEditing[] = {
    P::kSyncButton,        P::kLeftButton,        P::kRightButton,
    P::kResetButton,       P::kBypassButton,      P::kLeftMute,
    P::kRightMute,         P::kMixButton + 0,     P::kMixButton + 1,
    P::kMixButton + 2,     P::kMixButton + 3,     P::kMixButton + 4,
    P::kMixSlider + 0,     P::kMixSlider + 1,     P::kMixSlider + 2,
    P::kMixSlider + 3,     P::kMixSlider + 4,     P::kLimiterSlider + 0,
    P::kLimiterSlider + 1, P::kLimiterSlider + 2, P::kLimiterSlider + 3,
    P::kLeftDelaySlider,   P::kRightDelaySlider,  P::kHighPassSlider,
    P::kLowPassSlider,     P::kHighPassList,      P::kLowPassList,
    P::kHighPassEdit,      P::kLowPassEdit,       P::kGraph,
};

// Scene values and button ids run in step: scene s has the button kSceneButton + s, with 0 for
// Auto.
constexpr int kSceneCount = 4;

// The group must be one of the values below kGroupCount, as the index is not checked here;
// GroupOfTab returns no other.
const OutputGroup& Info(OutputPage::Group group) {
    return kOutputGroups[static_cast<int>(group)];
}

}  // namespace

// ---- Tables -------------------------------------------------------------------

std::span<const ControlRow> OutputPage::ControlTable() {
    return kControls;
}
std::span<const FieldRow> OutputPage::FieldTable() {
    return kFields;
}
std::span<const CrossoverRow> OutputPage::CrossoverTable() {
    return kCrossovers;
}
std::span<const GroupRow> OutputPage::GroupTable() {
    return kGroups;
}

// Tabs count from kFirstTab, so that tab is group 0. A tab outside the range gives Main, which
// lets the constructor start with a valid group; Refresh therefore tests the range itself before
// it trusts the answer.
OutputPage::Group OutputPage::GroupOfTab(int tab) {
    const int g = tab - kFirstTab;
    return g >= 0 && g < kGroupCount ? static_cast<Group>(g) : Group::Main;
}

// ---- Construction -------------------------------------------------------------------

namespace {

// The strips' place on the page, in pixels.
constexpr QPoint kStripOrigin{60, 5};
// Strip i starts at x = 60 + 53 * i, so the third one lies at 166.
constexpr int kStripStep = 53;

}  // namespace

// The order below matters: the controls are built first because the graph is looked up among them,
// the strips need the graph, and SelectGroup needs both. Refresh comes last and also uses the
// reports and the overlay.
OutputPage::OutputPage(PageOwner& owner, QWidget* parent)
    : BoundPage(owner, kDialogSize, {kFields, kCrossovers, kGraph}, parent) {
    // Nothing can be fetched through Controls() until this has made the controls.
    Build(kControls);
    // The scene buttons choose one of four, the channel buttons one of two.
    for (int id : {kSceneButton, kSceneButton + 1, kSceneButton + 2, kSceneButton + 3, kLeftButton,
                   kRightButton})
        if (BitmapButton* button = Controls().Button(id)) button->SetChoice(true);
    graph_ = Controls().Graph(kGraph);
    graph_->SetOwner(this);
    graph_->Setup();
    graph_->LayoutCurves(kGraphGroup);
    graph_->SelectCurve(GroupKind());
    // Reports from the graph arrive through this object and end in GraphPoint, which checks that
    // they still fit the curve shown.
    reports_ = new GraphReports(
        *graph_, owner.Frames(), [this](CurveKind kind, int element) { GraphPoint(kind, element); },
        this);

    // The strips edit the same curve that the graph draws, so both are given GroupKind() and must
    // be switched together from here on.
    strips_ = std::make_unique<BandStripRow>(*this, *graph_, owner.Models(), owner.Frames(),
                                             GroupKind(), kStrips, kStripOrigin, kStripStep);
    // Editing a band in its strip highlights it; GraphPoint does the same for a band moved in the
    // graph.
    for (int i = 0; i < strips_->Count(); ++i) {
        connect(strips_->Strip(i), &BandStrip::eqBandChanged, this,
                [this](int band) { strips_->HighlightBand(band); });
    }
    // Phase, group delay, the chain and the sum, drawn over the curve.
    chainView_ = std::make_unique<ChainOverlay>(
        owner.Image(), [this] { return EditedChannel(); }, [this] { return Owner().UiChinese(); });
    // The overlay stays owned by chainView_; the destructor takes it out of the graph again.
    graph_->AddOverlay(chainView_.get());
    // A measurement loaded for an output summed changes the sum, whichever
    // output's graph is shown.
    connect(&SessionMeasurements::Instance(), &SessionMeasurements::changed, this,
            [this](CurveKind kind) {
                // The overlay is told about every kind, but the graph is redrawn only when an
                // output's measurement changes while the sum is shown. The current highlight is
                // passed back so that the redraw keeps it.
                chainView_->MeasurementsChanged(kind);
                if (IsOutputKind(kind) && chainView_->SumShown())
                    graph_->Redraw(graph_->Highlight());
            });
    // Parametric EQ text in and out of the channel edited, as on the channel pages.
    auto* eqMenu = new EqInterchangeMenu(*graph_, [this] { return Owner().UiChinese(); });
    // An import can touch many bands at once, so the whole page is read again instead of a single
    // strip.
    connect(eqMenu, &EqInterchangeMenu::bandsImported, this, [this](CurveKind) { Refresh(); });
    // The group comes from the tab already open, which need not be the first output tab.
    SelectGroup(GroupOfTab(owner.CurrentTab()));
    Refresh();
}

OutputPage::~OutputPage() {
    // The graph was handed a plain pointer to the overlay, so it has to let go before chainView_
    // is destroyed.
    graph_->RemoveOverlay(chainView_.get());
}

// ---- The group and its records ----------------------------------------------------

bool OutputPage::PairGroup() const {
    return Info(group_).pair;
}

// Each pair remembers its own channel, so a return to the rear tab shows the rear channel last
// chosen there. Centre and subwoofer have nothing to remember and take their one kind from the
// table.
CurveKind OutputPage::GroupKind() const {
    switch (group_) {
        case Group::Main:
            return mainKind_;
        case Group::Rear:
            return rearKind_;
        case Group::Surround:
            return surroundKind_;
        case Group::Centre:
        case Group::Subwoofer:
            break;
    }
    return Info(group_).leftKind;
}

// Returns a reference so that callers can store the choice. It falls back to the main pair for
// centre and subwoofer, so callers must test for a pair first; otherwise they would change the
// main group's channel.
CurveKind& OutputPage::PairKind() {
    switch (group_) {
        case Group::Rear:
            return rearKind_;
        case Group::Surround:
            return surroundKind_;
        default:
            return mainKind_;
    }
}

int OutputPage::LeftChannel() const {
    return OutputChannelOf(Info(group_).leftKind);
}

// The two channels of a pair have neighbouring numbers. For a single output the result is -1,
// which must not reach ChannelRecord.
int OutputPage::RightChannel() const {
    return PairGroup() ? LeftChannel() + 1 : -1;
}

// The pair test comes first and guards the read: single outputs have 0 as link flag, which is no
// flag of theirs.
bool OutputPage::Linked() const {
    return PairGroup() && Owner().Image().CurrentMode().Get(Info(group_).linkFlag) != 0;
}

// Output records exist once per scene set. The set comes from EffectiveScene and not from the
// stored scene byte, and counts from 0, so effective scene 1 uses set 0. The area is worked out at
// each call and so follows a scene change.
ByteArea OutputPage::ChannelRecord(int channel) const {
    const ParameterImage& image = Owner().Image();
    const auto set = static_cast<std::size_t>(image.EffectiveScene() - 1);
    return image.CurrentMode().Sub(L::mode::OutputChannel(set, static_cast<std::size_t>(channel)),
                                   L::output::kSize);
}

// Turns the area named in a kFields row into a record at the time of use, which is why the table
// can stay constant while group, channel and scene change.
ByteArea OutputPage::AreaOf(int area) const {
    switch (area) {
        case kLeft:
            return ChannelRecord(LeftChannel());
        case kRight:
            // Centre and subwoofer hide the right channel's controls.
            return ChannelRecord(PairGroup() ? RightChannel() : LeftChannel());
        default:
            return ChannelRecord(EditedChannel());
    }
}

// The result can be null, so callers test it before use.
CurveModel* OutputPage::ShownModel() const {
    return Owner().Models().Model(GroupKind());
}

// ---- Group, language, refresh --------------------------------------------------------

void OutputPage::SelectGroup(Group group) {
    // Set before anything else, since GroupKind() and the group table both depend on it.
    group_ = group;
    ApplyGroupControls();
    strips_->ClearHighlight();
    // The highlight is cleared before the strips change curve, so the old band's mark is not
    // carried over to the new one.
    strips_->SetKind(GroupKind());
    graph_->SelectCurve(GroupKind());
}

void OutputPage::ApplyGroupControls() {
    // Names the controls again, after the captions the group shows.
    Controls().ApplyGroup(kGroups, static_cast<int>(group_), Owner().UiChinese());
    // The list has no caption of its own before it in the table.
    Controls().List(kViewList)->setAccessibleName(
        Owner().UiChinese() ? QStringLiteral("图形视图") : QStringLiteral("Graph view"));
}

// The base class goes first; the group's captions follow and so stand over what the table gives
// for the main outputs.
void OutputPage::ApplyLanguage() {
    ControlTablePage::ApplyLanguage();
    ApplyGroupControls();
}

// Brings the whole page into line with the image and the open tab. It is the common end of
// channel, link and scene changes and of an EQ import.
void OutputPage::Refresh() {
    // Done before the group or channel can change, because GraphPoint drops a report whose curve
    // is no longer the one shown.
    reports_->CatchUp();
    const int tab = Owner().CurrentTab();
    // A tab that is not an output tab leaves the group as it is; without the range test GroupOfTab
    // would answer Main and switch the page.
    if (tab >= kFirstTab && tab < kFirstTab + kGroupCount && GroupOfTab(tab) != group_) {
        SelectGroup(GroupOfTab(tab));
    }
    strips_->ClearHighlight();
    // A link that arrived with a read-back, a recall or a file shows the left
    // channel, as SYNC does.
    if (Linked()) PairKind() = Info(group_).leftKind;
    // Must come before ShowChannelButtons. This step enables all editing controls by scene, the
    // channel buttons among them, and the next one greys those two again for a linked pair.
    EnableForScene();
    ShowChannelButtons();
    // The strips and the graph take the curve of the set in use again: the
    // scene may have changed with the image.
    strips_->SetKind(GroupKind());
    // By now group, channel and scene are settled, so AreaOf gives the binder the right records.
    Binder().Refresh();
    graph_->SelectCurve(GroupKind());
    ShowSceneButtons();
    ShowChainControls();
    ApplyGroupControls();
}

// The scene buttons are not in kEditing, so Auto can still be left once everything else is greyed.
void OutputPage::EnableForScene() {
    // Scene 0 is Auto, which can be viewed but not edited.
    const bool editable = Owner().Image().CurrentMode().Get(L::mode::kOutputScene) != 0;
    const bool fullMode = Owner().FullMode() != 0;
    for (int id : kEditing) {
        // The row is used without a null test, so each id in kEditing must have a row in
        // kControls.
        const ControlRow* row = Controls().Row(id);
        // Leaving Auto never ungreys what easy mode greys.
        const bool greyedByMode = !fullMode && row->easy == InEasyMode::Disabled;
        // In scene 1 under easy mode, for example, a limiter slider stays grey although the scene
        // allows editing, while a mix slider becomes usable.
        Controls().Control(id)->setEnabled(editable && !greyedByMode);
    }
    // The strips have no table rows and so no easy-mode mark; the scene alone decides for them.
    for (int i = 0; i < strips_->Count(); ++i) strips_->Strip(i)->Enable(editable);
}

void OutputPage::ShowChannelButtons() {
    const bool linked = Linked();
    // A channel can be chosen only in an unlinked pair outside Auto.
    const bool choosable =
        PairGroup() && !linked && Owner().Image().CurrentMode().Get(L::mode::kOutputScene) != 0;
    const bool left = GroupKind() == Info(group_).leftKind;
    BitmapButton* leftButton = Controls().Button(kLeftButton);
    BitmapButton* rightButton = Controls().Button(kRightButton);
    leftButton->setEnabled(choosable);
    rightButton->setEnabled(choosable);
    // While linked neither side is pressed and SYNC is; unlinked, exactly one side of a pair is.
    leftButton->SetChecked(PairGroup() && !linked && left);
    rightButton->SetChecked(PairGroup() && !linked && !left);
    Controls().Button(kSyncButton)->SetChecked(linked);
}

void OutputPage::ShowSceneButtons() {
    const int scene = Owner().Image().CurrentMode().Get(L::mode::kOutputScene);
    // Every button is set, so the one pressed before is released. A stored value above 3 leaves
    // all four released.
    for (int s = 0; s < kSceneCount; ++s)
        Controls().Button(kSceneButton + s)->SetChecked(s == scene);
}

// ---- Handlers -----------------------------------------------------------------------

void OutputPage::FieldWritten(int id) {
    // EQ bypass changes the drawn curve itself, so the graph is redrawn at once and without a
    // highlighted band (-1). Other fields do not alter the plain curve and cost a redraw only
    // while the overlay is active.
    if (id == kBypassButton) {
        graph_->Redraw(-1, false);
    } else if (chainView_->Active()) {
        // A delay, a mix level or a mute changes what the chain plays.
        graph_->Redraw(graph_->Highlight(), false);
    }
}

void OutputPage::OnList(int id, int index) {
    if (id != kViewList) return;
    // The clamp keeps the cast within the three views: an index of -1, as a combo box has with
    // nothing selected, becomes 0, the magnitude.
    chainView_->SetView(static_cast<ResponseView>(std::clamp(index, 0, 2)));
    graph_->Redraw(graph_->Highlight(), false);
}

// Sets view, chain and sum together and redraws once, where the menus and the list change one of
// them at a time. Each bit of sumOutputs stands for one output, as in ChooseSumOutputs.
void OutputPage::ShowResponse(ResponseView view, bool chain, ChainInput from,
                              std::uint8_t sumOutputs) {
    chainView_->SetView(view);
    chainView_->SetChain(chain, from);
    chainView_->SetSumOutputs(sumOutputs);
    ShowChainControls();
    graph_->Redraw(graph_->Highlight(), false);
}

// Copies the overlay's state to the controls. The overlay holds the truth, so each handler changes
// it first and then calls this.
void OutputPage::ShowChainControls() {
    Controls().SetListIndex(kViewList, static_cast<int>(chainView_->View()));
    BitmapButton* chain = Controls().Button(kChainButton);
    chain->SetChecked(chainView_->ChainOn());
    // The button names what the graph draws, the input the chain starts from too.
    chain->setToolTip(
        ChainChoiceText({chainView_->ChainOn(), chainView_->From()}, Owner().UiChinese()));
    // Pressed while a sum is shown, whatever number of outputs it takes in.
    Controls().Button(kSumButton)->SetChecked(chainView_->SumShown());
    // The sum is a magnitude; the view list is for the curve or the chain.
    Controls().List(kViewList)->setEnabled(!chainView_->SumShown());
}

void OutputPage::ChooseChain() {
    if (!chainMenu_) {
        chainMenu_ = new QMenu(this);
        chainMenu_->setObjectName(QStringLiteral("chainChoice"));
        // The menu can be closed without a choice; the button then goes back to the overlay's
        // state and does not keep a pressed look left by the click.
        connect(chainMenu_, &QMenu::aboutToHide, this, [this] { ShowChainControls(); });
    }
    // Filled afresh at each opening, because both the language and the ticked entry may have
    // changed since the last one.
    chainMenu_->clear();
    const bool chinese = Owner().UiChinese();
    // An action group is exclusive by default, so ticking one entry clears the others.
    auto* group = new QActionGroup(chainMenu_);
    for (const ChainChoice& c : kChainChoices) {
        QAction* action = chainMenu_->addAction(ChainChoiceText(c, chinese));
        action->setCheckable(true);
        action->setActionGroup(group);
        action->setChecked(c.chain == chainView_->ChainOn() && c.from == chainView_->From());
        // The choice is copied into the handler, which runs long after the loop variable is gone.
        connect(action, &QAction::triggered, this, [this, c] {
            chainView_->SetChain(c.chain, c.from);
            ShowChainControls();
            graph_->Redraw(graph_->Highlight(), false);
        });
    }
    chainMenu_->addSeparator();
    QAction* note = chainMenu_->addAction(chinese ? QStringLiteral("动态EQ随电平变化, 不计入")
                                                  : QStringLiteral("The dynamic EQ follows the "
                                                                   "level and is left out"));
    // Disabled, so it reads as a note and cannot be chosen.
    note->setEnabled(false);
    BitmapButton* button = Controls().Button(kChainButton);
    // Opens the menu under the button's lower left corner. popup() returns at once, so the choice
    // is handled later in the lambdas above.
    chainMenu_->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void OutputPage::ChooseSumOutputs() {
    // A menu that stays open while outputs are ticked: the sum follows at
    // once in the graph behind it.
    if (!sumMenu_) {
        // Created at the first use and kept as a child of the page; only its entries are renewed.
        sumMenu_ = new StayOpenMenu(this);
        sumMenu_->setObjectName(QStringLiteral("sumOutputs"));
        connect(sumMenu_, &QMenu::aboutToHide, this, [this] { ShowChainControls(); });
    }
    sumMenu_->clear();
    const bool chinese = Owner().UiChinese();
    for (int ch = 0; ch < ChainOverlay::kOutputs; ++ch) {
        QAction* action = sumMenu_->addAction(ChainOverlay::OutputName(ch, chinese));
        action->setCheckable(true);
        // Output ch is bit ch of the mask: a mask of 5 ticks outputs 0 and 2. The tick is set
        // before the connection below, since setChecked emits toggled and would otherwise run the
        // handler while the menu is being filled.
        action->setChecked(chainView_->SumOutputs() & (1u << ch));
        connect(action, &QAction::toggled, this, [this, ch](bool on) {
            const auto bit = static_cast<std::uint8_t>(1u << ch);
            // The mask is read when the tick changes and not when the menu is filled, so several
            // ticks in one opening add up. From 5, ticking output 1 gives 7, and unticking output
            // 0 then gives 6.
            const std::uint8_t outputs = chainView_->SumOutputs();
            chainView_->SetSumOutputs(
                static_cast<std::uint8_t>(on ? outputs | bit : outputs & ~bit));
            ShowChainControls();
            graph_->Redraw(graph_->Highlight(), false);
        });
    }
    sumMenu_->addSeparator();
    QAction* clear =
        sumMenu_->addAction(chinese ? QStringLiteral("不叠加") : QStringLiteral("No sum"));
    // An empty mask takes all outputs out at once; ShowChainControls then sets the sum button and
    // the view list accordingly.
    connect(clear, &QAction::triggered, this, [this] {
        chainView_->SetSumOutputs(0);
        ShowChainControls();
        graph_->Redraw(graph_->Highlight(), false);
    });
    BitmapButton* button = Controls().Button(kSumButton);
    sumMenu_->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// Handles the buttons that act on the page as a whole. The mutes, mix switches and EQ bypass are
// not listed because kFields binds them as toggles.
void OutputPage::OnButton(int id) {
    // The scene ids are consecutive, so the difference is the scene value: 0 for the first button,
    // 3 for the last.
    if (id >= kSceneButton && id < kSceneButton + kSceneCount) {
        ChooseScene(id - kSceneButton);
        return;
    }
    switch (id) {
        case kSyncButton:
            ToggleSync();
            break;
        case kLeftButton:
            SelectChannel(false);
            break;
        case kRightButton:
            SelectChannel(true);
            break;
        case kResetButton:
            ResetEq();
            break;
        case kChainButton:
            ChooseChain();
            break;
        case kSumButton:
            ChooseSumOutputs();
            break;
        default:
            break;
    }
}

// Choosing a side ends the link, since a linked pair has no side of its own to edit. Single
// outputs return before PairKind() could reach the main pair.
void OutputPage::SelectChannel(bool right) {
    if (!PairGroup()) return;
    bool unlinked = false;
    if (Linked()) {
        // The link flag is written under the link lock, as the scene is in ChooseScene.
        const std::lock_guard lock(Owner().Link().linkLock);
        Owner().Image().CurrentMode().Set(Info(group_).linkFlag, 0);
        unlinked = true;
    }
    const CurveKind left = Info(group_).leftKind;
    const CurveKind kind = right ? SecondOfPair(left) : left;
    // Nothing to do if that side is already shown, unless the link was just cleared: the buttons
    // must then be set again although the kind is the same.
    if (kind == PairKind() && !unlinked) return;
    PairKind() = kind;
    strips_->ClearHighlight();
    strips_->SetKind(kind);
    Refresh();
}

// Takes the flag's place and the way to link this pair to the shared toggle. The orv:: prefix is
// needed because this member hides the free function of the same name.
void OutputPage::ToggleSync() {
    if (!PairGroup()) return;
    const OutputGroup& info = Info(group_);
    // info refers to an entry of the constant table, so the lambda may hold it by reference.
    const bool linked = orv::ToggleSync(Owner(), info.linkFlag, [&info](ParameterImage& image) {
        image.ApplyOutputLink(info.outputPair);
    });
    // A linked pair is shown through its left channel, so the page moves there if the right one
    // was being edited.
    if (linked && PairKind() != info.leftKind) {
        PairKind() = info.leftKind;
        strips_->ClearHighlight();
        strips_->SetKind(info.leftKind);
    }
    Refresh();
}

// The scene selects which set of output records the page shows. Kind and channel stay the same,
// yet their data lie elsewhere afterwards.
void OutputPage::ChooseScene(int scene) {
    const ByteArea mode = Owner().Image().CurrentMode();
    if (mode.Get(L::mode::kOutputScene) == scene) return;
    {
        // The scene decides which output set the link compares.
        const std::lock_guard lock(Owner().Link().linkLock);
        // The lock covers only this write; the refresh below runs after it is released.
        mode.Set(L::mode::kOutputScene, static_cast<std::uint8_t>(scene));
    }
    strips_->ClearHighlight();
    // The kind is unchanged, but setting it again makes the strips take the curve of the new set;
    // the graph needs the same.
    strips_->SetKind(GroupKind());
    graph_->SelectCurve(GroupKind());
    Refresh();
}

// Resets the channel edited. There is no scene test here: the reset button is in kEditing and so
// is greyed in Auto.
void OutputPage::ResetEq() {
    Owner().Image().ResetEqSection(GroupKind());
    strips_->ClearHighlight();
    // The kind stays the same, so the strips are pointed at the curve again without a change of
    // kind.
    strips_->Repoint();
    graph_->SelectCurve(GroupKind());
    graph_->Redraw(-1, false);
}

// Answers a report that the user moved something in the graph, and updates the matching control.
void OutputPage::GraphPoint(CurveKind kind, int element) {
    // A report posted before a group, channel or scene change names another curve.
    CurveModel* model = ShownModel();
    // The kind alone is not enough: after a scene change it is the same while the curve may be
    // another, so the model is compared with the graph's as well.
    if (!model || kind != GroupKind() || model != graph_->Model()) return;
    // Numbers from 0 up to the band count are bands and go to their strip. Others stand for the
    // high-pass or low-pass and go to the binder.
    if (element >= 0 && element < model->BandCount() && strips_->Shows(element)) {
        strips_->Strip(element)->RefreshAndFocus();
        strips_->HighlightBand(element);
    } else {
        Binder().RefreshCrossoverAt(element);
    }
}

bool OutputPage::TabFrom(QWidget* focused, bool next) {
    // Passes the strips to the shared helper, which decides whether the focus moves along them.
    return TabAlongStrips(*strips_, focused, next);  // every band has its strip
}

// Lets the focus enter the strips from behind, at their last field.
bool OutputPage::FocusLastStripField() { return FocusLastFieldOf(*strips_); }

}  // namespace orv
