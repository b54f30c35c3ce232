#include "pages/OutputPage.h"

#include <mutex>

#include "controls/BitmapButton.h"
#include "dsp/CurveModel.h"
#include "dsp/DisplayKinds.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "eqview/EqInterchangeMenu.h"
#include "image/CurveModels.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "link/Command.h"
#include "pages/kit/PageLists.h"
#include "pages/kit/SyncToggle.h"

namespace orv {

namespace {

using namespace row;
using namespace format;
using namespace bind;
namespace L = layout;
using P = OutputPage;

// Values of the page's controls.
constexpr ValueFormat kMix{0, 200, kLabelInteger, 1.0, 0.0, "%"};
constexpr ValueFormat kDelay{0, 1500, kLabelReal, 0.1, 0.0, "ms"};
constexpr ValueFormat kDistance{0, 1500, kLabelDistance};

// The mix sends' on/off faces.
constexpr Pictures kSwitch{161, 160};

// The columns of the layout, in dialog units.
constexpr int kMixX = 347, kMixLabelX = 420, kMixSwitchX = 455, kMixPitch = 27;
constexpr int kLimitX = 485, kLimitLabelX = 560, kLimitPitch = 24;
constexpr int kTimeX = 602, kTimeLabelX = 646, kDistanceX = 676;
constexpr int kColumnWidth = 105, kDelayCaptionWidth = 43;
constexpr int kButtonRow = 158;

constexpr ControlRow MixCaption(int k, UiText text) {
    return Left(P::kMixCaptions[k], {kMixX, 6 + kMixPitch * k}, text);
}
constexpr ControlRow MixLabel(int k) {
    return Label(P::kMixLabels[k], {kMixLabelX, 6 + kMixPitch * k}, kMix);
}
constexpr ControlRow MixSlider(int k) {
    return Slider(P::kMixSlider + k, {kMixX, 17 + kMixPitch * k}, {0, 200});
}
constexpr ControlRow MixSwitch(int k) {
    ControlRow c = Button(P::kMixButton + k, {kMixSwitchX, 15 + kMixPitch * k, 15, 13}, {});
    c.pictures = kSwitch;
    return c;
}
constexpr ControlRow LimitCaption(int i, UiText text) {
    return Left(P::kLimiterCaptions[i], {kLimitX, 38 + kLimitPitch * i}, text);
}
constexpr ControlRow LimitLabel(int i, ValueFormat value) {
    return EasyOff(Label(P::kLimiterLabels[i], {kLimitLabelX, 38 + kLimitPitch * i}, value));
}
constexpr ControlRow LimitSlider(int i, int max) {
    return EasyOff(Slider(P::kLimiterSlider + i, {kLimitX, 48 + kLimitPitch * i}, {0, max}));
}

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
    LimitLabel(0, kOutputLimitThreshold),
    LimitSlider(0, 34),
    LimitCaption(1, {"压限启动时间", "Attack Time"}),
    LimitLabel(1, kAttack),
    LimitSlider(1, 19),
    LimitCaption(2, {"压限释放时间", "Release Time"}),
    LimitLabel(2, kRelease),
    LimitSlider(2, 7),
    LimitCaption(3, {"压缩比例", "Ratio"}),
    LimitLabel(3, kRatio),
    LimitSlider(3, 40),

    // Delays: time and distance of the left (or single) and the right channel.
    Left(P::kLeftDelayCaption, {kTimeX, 5, kDelayCaptionWidth}, {"左声道延时", "Left Delay"}),
    Label(P::kLeftDelayLabel, {kTimeLabelX, 5, 29}, kDelay),
    Label(P::kLeftDistance, {kDistanceX, 5, 32}, kDistance),
    Slider(P::kLeftDelaySlider, {kTimeX, 16}, {0, 1500}),
    Left(P::kRightDelayCaption, {kTimeX, 30, kDelayCaptionWidth}, {"右声道延时", "Right Delay"}),
    Label(P::kRightDelayLabel, {kTimeLabelX, 30, 29}, kDelay),
    Label(P::kRightDistance, {kDistanceX, 30, 32}, kDistance),
    Slider(P::kRightDelaySlider, {kTimeX, 41}, {0, 1500}),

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
    Button(P::kSceneButton + 0, {446, kButtonRow}, {"自动", "Auto"}),
    Button(P::kSceneButton + 1, {511, kButtonRow}, {"唱歌", "Sing"}),
    Button(P::kSceneButton + 2, {576, kButtonRow}, {"热舞", "Disco"}),
    Button(P::kSceneButton + 3, {641, kButtonRow}, {"解码", "Decode"}),
};

constexpr std::size_t kMix0 = L::output::kMix;
constexpr std::size_t MixLevel(int k) {
    return kMix0 + static_cast<std::size_t>(k) * L::mixsend::kSize + L::mixsend::kLevel;
}
constexpr std::size_t MixButton(int k) {
    return kMix0 + static_cast<std::size_t>(k) * L::mixsend::kSize + L::mixsend::kButton;
}
constexpr std::size_t Limit(std::size_t field) {
    return L::output::kLimiter + field;
}

constexpr FieldBinding kFields[] = {
    Byte(P::kMixSlider + 0, P::kMixLabels[0], P::kEdited, MixLevel(0)),
    Byte(P::kMixSlider + 1, P::kMixLabels[1], P::kEdited, MixLevel(1)),
    Byte(P::kMixSlider + 2, P::kMixLabels[2], P::kEdited, MixLevel(2)),
    Byte(P::kMixSlider + 3, P::kMixLabels[3], P::kEdited, MixLevel(3)),
    Byte(P::kMixSlider + 4, P::kMixLabels[4], P::kEdited, MixLevel(4)),
    Byte(P::kLimiterSlider + 0, P::kLimiterLabels[0], P::kLeft, Limit(L::limiter::kThreshold)),
    Byte(P::kLimiterSlider + 1, P::kLimiterLabels[1], P::kLeft, Limit(L::limiter::kAttack)),
    Byte(P::kLimiterSlider + 2, P::kLimiterLabels[2], P::kLeft, Limit(L::limiter::kRelease)),
    Byte(P::kLimiterSlider + 3, P::kLimiterLabels[3], P::kLeft, Limit(L::limiter::kRatio)),
    AlsoShownBy(Word(P::kLeftDelaySlider, P::kLeftDelayLabel, P::kLeft, L::output::kDelay),
                P::kLeftDistance),
    AlsoShownBy(Word(P::kRightDelaySlider, P::kRightDelayLabel, P::kRight, L::output::kDelay),
                P::kRightDistance),
    Toggle(P::kMixButton + 0, P::kEdited, MixButton(0)),
    Toggle(P::kMixButton + 1, P::kEdited, MixButton(1)),
    Toggle(P::kMixButton + 2, P::kEdited, MixButton(2)),
    Toggle(P::kMixButton + 3, P::kEdited, MixButton(3)),
    Toggle(P::kMixButton + 4, P::kEdited, MixButton(4)),
    Toggle(P::kLeftMute, P::kLeft, L::output::kMute),
    Toggle(P::kRightMute, P::kRight, L::output::kMute),
    Toggle(P::kBypassButton, P::kEdited, L::output::kEqBypass),
};

constexpr auto kCrossovers = Crossovers<P>();

// What the groups differ in.
struct GroupInfo {
    CurveKind leftKind;    // the left (or single) channel
    bool pair;             // the right channel is SecondOfPair(leftKind)
    std::size_t linkFlag;  // in CurrentMode; pairs only
    OutputPair outputPair;
};
constexpr GroupInfo kGroupInfo[P::kGroupCount] = {
    {CurveKind::Output0, true, L::mode::kLinkFront, OutputPair::Front},
    {CurveKind::Output2, false, 0, OutputPair::Front},
    {CurveKind::Output3, false, 0, OutputPair::Front},
    {CurveKind::Output4, true, L::mode::kLinkRear, OutputPair::Rear},
    {CurveKind::Output6, true, L::mode::kLinkSurround, OutputPair::Surround},
};

// Bits of GroupRow::shownIn.
constexpr std::uint32_t kPairs = 1u << 0 | 1u << 3 | 1u << 4;
constexpr std::uint32_t kAll = ~std::uint32_t{0};

// Group texts in group order: main, centre, subwoofer, rear, surround.
constexpr UiText kNone{};
constexpr UiText kMute{"静音", "Mute"};
constexpr UiText kLeftMuteText{"左静音", "L Mute"};
constexpr UiText kRightMuteText{"右静音", "R Mute"};
constexpr UiText kLeftDelayText{"左声道延时", "Left Delay"};
constexpr UiText kRightDelayText{"右声道延时", "Right Delay"};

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

constexpr int kSceneCount = 4;

const GroupInfo& Info(OutputPage::Group group) {
    return kGroupInfo[static_cast<int>(group)];
}

}  // namespace

// ---- Tables -------------------------------------------------------------------

std::span<const ControlRow> OutputPage::ControlTable() {
    return kControls;
}
std::span<const FieldBinding> OutputPage::FieldTable() {
    return kFields;
}
std::span<const CrossoverBinding> OutputPage::CrossoverTable() {
    return kCrossovers;
}
std::span<const GroupRow> OutputPage::GroupTable() {
    return kGroups;
}

OutputPage::Group OutputPage::GroupOfTab(int tab) {
    const int g = tab - kFirstTab;
    return g >= 0 && g < kGroupCount ? static_cast<Group>(g) : Group::Main;
}

// ---- Construction -------------------------------------------------------------------

namespace {

// The strips' place on the page, in pixels.
constexpr QPoint kStripOrigin{60, 5};
constexpr int kStripStep = 53;

}  // namespace

OutputPage::OutputPage(PageOwner& host, QWidget* parent)
    : BoundPage(host, kDialogSize, {kFields, kCrossovers, kGraph}, parent) {
    Build(kControls);
    graph_ = Controls().Graph(kGraph);
    graph_->SetOwner(this);
    graph_->Setup();
    graph_->LayoutCurves(kGraphGroup);
    graph_->SelectCurve(GroupKind());
    connect(graph_, &EqGraph::eqGraphPoint, this,
            [this](CurveKind kind, int element) { GraphPoint(kind, element); });

    strips_ = std::make_unique<BandStripRow>(*this, *graph_, host.Models(), GroupKind(), kStrips,
                                             kStripOrigin, kStripStep);
    for (int i = 0; i < strips_->Count(); ++i) {
        connect(strips_->Strip(i), &BandStrip::eqBandChanged, this,
                [this](int band) { strips_->HighlightBand(band); });
    }
    // Parametric EQ text in and out of the channel edited, as on the channel pages.
    auto* eqMenu = new EqInterchangeMenu(*graph_, [this] { return Owner().UiChinese(); });
    connect(eqMenu, &EqInterchangeMenu::bandsImported, this, [this](CurveKind) { Refresh(); });
    SelectGroup(GroupOfTab(host.CurrentTab()));
    Refresh();
}

OutputPage::~OutputPage() = default;

// ---- The group and its records ----------------------------------------------------

bool OutputPage::PairGroup() const {
    return Info(group_).pair;
}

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

int OutputPage::RightChannel() const {
    return PairGroup() ? LeftChannel() + 1 : -1;
}

bool OutputPage::Linked() const {
    return PairGroup() && Owner().Image().CurrentMode().Get(Info(group_).linkFlag) != 0;
}

ByteArea OutputPage::ChannelRecord(int channel) const {
    const ParameterImage& image = Owner().Image();
    const auto set = static_cast<std::size_t>(image.EffectiveScene() - 1);
    return image.CurrentMode().Sub(L::mode::OutputChannel(set, static_cast<std::size_t>(channel)),
                                   L::output::kSize);
}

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

CurveModel* OutputPage::ShownModel() const {
    return Owner().Models().Model(GroupKind());
}

// ---- Group, language, refresh --------------------------------------------------------

void OutputPage::SelectGroup(Group group) {
    group_ = group;
    ApplyGroupControls();
    strips_->ClearHighlight();
    strips_->SetKind(GroupKind());
    graph_->SelectCurve(GroupKind());
}

void OutputPage::ApplyGroupControls() {
    Controls().ApplyGroup(kGroups, static_cast<int>(group_), Owner().UiChinese());
}

void OutputPage::ApplyLanguage() {
    TablePage::ApplyLanguage();
    ApplyGroupControls();
}

void OutputPage::Refresh() {
    const int tab = Owner().CurrentTab();
    if (tab >= kFirstTab && tab < kFirstTab + kGroupCount && GroupOfTab(tab) != group_) {
        SelectGroup(GroupOfTab(tab));
    }
    strips_->ClearHighlight();
    // A link that arrived with a read-back, a recall or a file shows the left
    // channel, as SYNC does.
    if (Linked()) PairKind() = Info(group_).leftKind;
    EnableForScene();
    ShowChannelButtons();
    // The strips and the graph take the curve of the set in use again: the
    // scene may have changed with the image.
    strips_->SetKind(GroupKind());
    Binder().Refresh();
    graph_->SelectCurve(GroupKind());
    ShowSceneButtons();
    ApplyGroupControls();
}

void OutputPage::EnableForScene() {
    const bool editable = Owner().Image().CurrentMode().Get(L::mode::kOutputScene) != 0;
    const bool fullMode = Owner().FullMode() != 0;
    for (int id : kEditing) {
        const ControlRow* row = Controls().Row(id);
        // Leaving Auto never ungreys what easy mode greys.
        const bool greyedByMode = !fullMode && row->easy == InEasyMode::Disabled;
        Controls().Control(id)->setEnabled(editable && !greyedByMode);
    }
    for (int i = 0; i < strips_->Count(); ++i) strips_->Strip(i)->Enable(editable);
}

void OutputPage::ShowChannelButtons() {
    const bool linked = Linked();
    const bool choosable =
        PairGroup() && !linked && Owner().Image().CurrentMode().Get(L::mode::kOutputScene) != 0;
    const bool left = GroupKind() == Info(group_).leftKind;
    BitmapButton* leftButton = Controls().Button(kLeftButton);
    BitmapButton* rightButton = Controls().Button(kRightButton);
    leftButton->setEnabled(choosable);
    rightButton->setEnabled(choosable);
    leftButton->SetChecked(PairGroup() && !linked && left);
    rightButton->SetChecked(PairGroup() && !linked && !left);
    Controls().Button(kSyncButton)->SetChecked(linked);
}

void OutputPage::ShowSceneButtons() {
    const int scene = Owner().Image().CurrentMode().Get(L::mode::kOutputScene);
    for (int s = 0; s < kSceneCount; ++s)
        Controls().Button(kSceneButton + s)->SetChecked(s == scene);
}

// ---- Handlers -----------------------------------------------------------------------

void OutputPage::FieldWritten(int id) {
    if (id == kBypassButton) graph_->Redraw(-1, false);
}

void OutputPage::OnButton(int id) {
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
        default:
            break;
    }
}

void OutputPage::SelectChannel(bool right) {
    if (!PairGroup()) return;
    bool unlinked = false;
    if (Linked()) {
        const std::lock_guard lock(Owner().Link().linkLock);
        Owner().Image().CurrentMode().Set(Info(group_).linkFlag, 0);
        unlinked = true;
    }
    const CurveKind left = Info(group_).leftKind;
    const CurveKind kind = right ? SecondOfPair(left) : left;
    if (kind == PairKind() && !unlinked) return;
    PairKind() = kind;
    strips_->ClearHighlight();
    strips_->SetKind(kind);
    Refresh();
}

void OutputPage::ToggleSync() {
    if (!PairGroup()) return;
    const GroupInfo& info = Info(group_);
    const bool linked = orv::ToggleSync(Owner(), info.linkFlag, [&info](ParameterImage& image) {
        image.ApplyOutputLink(info.outputPair);
    });
    if (linked && PairKind() != info.leftKind) {
        PairKind() = info.leftKind;
        strips_->ClearHighlight();
        strips_->SetKind(info.leftKind);
    }
    Refresh();
}

void OutputPage::ChooseScene(int scene) {
    const ByteArea mode = Owner().Image().CurrentMode();
    if (mode.Get(L::mode::kOutputScene) == scene) return;
    {
        // The scene decides which output set the link compares.
        const std::lock_guard lock(Owner().Link().linkLock);
        mode.Set(L::mode::kOutputScene, static_cast<std::uint8_t>(scene));
    }
    strips_->ClearHighlight();
    strips_->SetKind(GroupKind());
    graph_->SelectCurve(GroupKind());
    Refresh();
}

void OutputPage::ResetEq() {
    Owner().Image().ResetEqSection(GroupKind());
    strips_->ClearHighlight();
    strips_->Repoint();
    graph_->SelectCurve(GroupKind());
    graph_->Redraw(-1, false);
}

void OutputPage::GraphPoint(CurveKind kind, int element) {
    // A report posted before a group, channel or scene change names another curve.
    CurveModel* model = ShownModel();
    if (!model || kind != GroupKind() || model != graph_->Model()) return;
    if (element >= 0 && element < model->BandCount() && strips_->Shows(element)) {
        strips_->Strip(element)->RefreshAndFocus();
        strips_->HighlightBand(element);
    } else {
        Binder().RefreshCrossoverAt(element);
    }
}

}  // namespace orv
