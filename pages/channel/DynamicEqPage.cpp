// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/channel/DynamicEqPage.h"

#include <array>

#include "controls/BitmapButton.h"
#include "dsp/CurveModel.h"
#include "dsp/DisplayKinds.h"
#include "eqview/EqGraph.h"
#include "eqview/EqInterchangeMenu.h"
#include "image/CurveModels.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "pages/kit/GraphReports.h"
#include "pages/kit/SyncToggle.h"
#include "pages/kit/PageLists.h"

namespace orv {

namespace {

using namespace row;
namespace L = layout;
using P = DynamicEqPage;

constexpr QSize kDialogSize{715, 359};
constexpr int kSelectedBlock = 0;

// The fields of a band (image/ParameterTable.h). The frequency and gain
// edits show plain numbers: their captions name the unit.
namespace F = param;
constexpr ValueFormat kFreq = format::WithoutUnit(F::eqband::kFreq.format);
constexpr ValueFormat kGain = format::WithoutUnit(F::eqband::kDynEqGain.format);  // -12 .. +12 dB
constexpr ValueFormat kGainRange = Steps(F::eqband::kDynEqGain);
// The vertical gain slider's channel: a scale of +12 .. -12 dB.
constexpr int kGainChannel = 139;

// Where band n's column lies: its left edge, its edits, its compressor
// sliders.
struct Column {
    int x;
    int edit;
    int slider;
};
constexpr Column kColumns[P::kBands] = {{11, 50, 105}, {258, 295, 351}, {492, 531, 587}};
constexpr UiText kNumbers[P::kBands] = {{nullptr, "1"}, {nullptr, "2"}, {nullptr, "3"}};

// The compressor's four settings in record order (F::dyneq::kSettings), each
// a caption, a value label (right of the caption) and a slider under both.
struct Setting {
    int caption;
    int label;
    int slider;
    UiText text;
};
constexpr Setting kSettings[] = {
    {P::kThresholdCaption,
     P::kThresholdLabel,
     P::kThresholdSlider,
     {"压限启动电平", "Limit Level"}},
    {P::kAttackCaption,
     P::kAttackLabel,
     P::kAttackSlider,
     {"压限启动时间(Atk)", "Attack Time(Atk)"}},
    {P::kReleaseCaption,
     P::kReleaseLabel,
     P::kReleaseSlider,
     {"压限释放时间", "Release Time"}},
    {P::kRatioCaption, P::kRatioLabel, P::kRatioSlider, {"压缩比例", "Ratio"}},
};
constexpr int kSettingTop = 16;
constexpr int kSettingStep = 30;
constexpr int kSettingLabelX = 80;  // the value label's offset from the slider's left

// The EQ rows of a column: caption left, control at the column's edit x.
constexpr int kEqTop = 16;
constexpr int kEqStep = 15;
constexpr int kEqWidth = 40;

constexpr int kRowsPerBand = 22;
constexpr std::size_t kRowCount = P::kBands * kRowsPerBand + 6;

constexpr std::array<ControlRow, kRowCount> MakeControls() {
    std::array<ControlRow, kRowCount> rows{};
    std::size_t i = 0;
    for (int n = 0; n < P::kBands; ++n) {
        const Column c = kColumns[n];
        const int columnWidth = c.slider + kSettingLabelX + 30 - c.x;
        rows[i++] = Centred(P::kBandNumber + n, {c.x, 3, columnWidth}, kNumbers[n]);

        rows[i++] = Left(P::kTypeCaption + n, {c.x, kEqTop + 1}, {"类型", "Type"});
        rows[i++] =
            EasyOff(List(P::kTypeList + n, {c.edit, kEqTop, kEqWidth}, PageLists::BandTypes));
        rows[i++] =
            Left(P::kFreqCaption + n, {c.x, kEqTop + kEqStep + 1}, {"频率(Hz)", "Freq(Hz)"});
        rows[i++] = EasyOff(Edit(P::kFreqEdit + n, {c.edit, kEqTop + kEqStep, kEqWidth}, kFreq));
        rows[i++] = Left(P::kQCaption + n, {c.x, kEqTop + 2 * kEqStep + 1}, {"Q值", "Q"});
        rows[i++] = EasyOff(Edit(P::kQEdit + n, {c.edit, kEqTop + 2 * kEqStep, kEqWidth}, F::eqband::kQ.format));
        rows[i++] =
            Left(P::kGainCaption + n, {c.x, kEqTop + 3 * kEqStep + 1}, {"增益(dB)", "Gain(dB)"});
        rows[i++] =
            EasyOff(Edit(P::kGainEdit + n, {c.edit, kEqTop + 3 * kEqStep, kEqWidth}, kGain));
        rows[i++] =
            EasyOff(GainSlider(P::kGainSlider + n, {c.edit, kEqTop + 4 * kEqStep, kEqWidth, 72},
                               kGainRange, kGainChannel));

        for (int j = 0; j < 4; ++j) {
            const Setting& s = kSettings[j];
            const param::Field& field = F::dyneq::kSettings[static_cast<std::size_t>(j)];
            const int y = kSettingTop + j * kSettingStep;
            rows[i++] = Left(s.caption + n, {c.slider, y}, s.text);
            rows[i++] = EasyOff(Label(s.label + n, {c.slider + kSettingLabelX, y}, field.format));
            rows[i++] = EasyOff(Slider(s.slider + n, {c.slider, y + 11}, Steps(field)));
        }
    }
    rows[i++] = EasyOff(Graph(P::kGraph, {6, 176, 706, 164}));
    rows[i++] = EasyOff(Button(P::kSyncButton, {14, 152}, {"同步", "SYNC"}));
    rows[i++] = EasyOff(Button(P::kLeftButton, {80, 152}, {"音乐左", "Music Left"}));
    rows[i++] = EasyOff(Button(P::kRightButton, {145, 152}, {"音乐右", "Music Right"}));
    rows[i++] = EasyOff(Button(P::kResetButton, {245, 152}, {"EQ 重置", "EQ Reset"}));
    rows[i++] = EasyOff(Button(P::kBypassButton, {313, 152}, {nullptr, "Bypass"}));
    return rows;
}
constexpr std::array<ControlRow, kRowCount> kControls = MakeControls();
static_assert(kControls.back().id == P::kBypassButton, "every row of the table is filled");

// The compressor fields of the selected block: slider and label of setting j
// of band n write field j of record n.
constexpr std::array<FieldRow, P::kBands * 4> MakeFields() {
    std::array<FieldRow, P::kBands * 4> fields{};
    std::size_t i = 0;
    for (int n = 0; n < P::kBands; ++n) {
        const std::size_t record = L::music::kDynEq + static_cast<std::size_t>(n) * L::dyneq::kSize;
        for (int j = 0; j < 4; ++j) {
            fields[i++] = bind::To(kSettings[j].slider + n, kSettings[j].label + n, kSelectedBlock,
                                   record, F::dyneq::kSettings[static_cast<std::size_t>(j)]);
        }
    }
    return fields;
}
constexpr std::array<FieldRow, P::kBands* 4> kFields = MakeFields();

constexpr BandRow Band(int n) {
    return {
        n, P::kTypeList + n, P::kFreqEdit + n, P::kGainSlider + n, P::kGainEdit + n, P::kQEdit + n};
}
constexpr BandRow kBandRows[] = {Band(0), Band(1), Band(2)};

}  // namespace

std::span<const ControlRow> DynamicEqPage::ControlTable() {
    return kControls;
}
std::span<const FieldRow> DynamicEqPage::FieldTable() {
    return kFields;
}
std::span<const BandRow> DynamicEqPage::BandTable() {
    return kBandRows;
}

DynamicEqPage::DynamicEqPage(PageOwner& owner, QWidget* parent)
    : BoundPage(owner, kDialogSize, {kFields}, parent),
      bands_(
          Controls(), kBandRows, [this] { return SelectedModel(); }, kGraph) {
    Build(kControls);
    Controls().Button(kBypassButton)->hide();
    // The channel buttons choose one of two.
    for (int id : {kLeftButton, kRightButton}) Controls().Button(id)->SetChoice(true);
    graph_ = Controls().Graph(kGraph);
    graph_->SetOwner(this);
    graph_->Setup();
    graph_->LayoutCurves(GraphGroup::DynamicEq);
    graph_->SelectCurve(deqCurve_);
    reports_ = new GraphReports(
        *graph_, owner.Frames(), [this](CurveKind kind, int element) { GraphPoint(kind, element); },
        this);
    // Parametric EQ text in and out through the graph's context menu; the
    // imported bands are in the image, so the controls reload afterwards.
    auto* eqMenu = new EqInterchangeMenu(*graph_, [this] { return Owner().UiChinese(); });
    connect(eqMenu, &EqInterchangeMenu::bandsImported, this, [this](CurveKind) { Refresh(); });
    Refresh();
}

// ---- The image ------------------------------------------------------------------

bool DynamicEqPage::Linked() const {
    return Owner().Image().CurrentMode().Get(L::mode::kMusicLink) != 0;
}

ByteArea DynamicEqPage::AreaOf(int) const {
    return SelectedBlock();
}

ByteArea DynamicEqPage::SelectedBlock() const {
    const bool b = deqCurve_ == kCurveB && !Linked();
    return Owner().Image().CurrentMode().Sub(b ? L::mode::kMusicB : L::mode::kMusicA,
                                            L::music::kSize);
}

CurveModel* DynamicEqPage::SelectedModel() const {
    return Owner().Models().Model(deqCurve_ == kCurveB && !Linked() ? kCurveB : kCurveA);
}

// ---- Refresh ----------------------------------------------------------------------

void DynamicEqPage::Refresh() {
    reports_->CatchUp();
    const bool linked = Linked();
    // A link that came with a read-back or a file shows music A, as the sync
    // button does: the graph, the controls and EQ Reset all stay on one channel.
    if (linked) deqCurve_ = kCurveA;
    ShowLinkButtons(linked);
    graph_->SelectCurve(deqCurve_);
    bands_.Refresh();
    Binder().Refresh();
    graph_->Redraw(-1, false);
}

void DynamicEqPage::ShowLinkButtons(bool linked) {
    Controls().Button(kSyncButton)->SetChecked(linked);
    Controls().Enable(kLeftButton, !linked);
    Controls().Enable(kRightButton, !linked);
    Controls().Button(kLeftButton)->SetChecked(!linked && deqCurve_ == kCurveA);
    Controls().Button(kRightButton)->SetChecked(!linked && deqCurve_ == kCurveB);
}

// ---- Handlers -------------------------------------------------------------------

void DynamicEqPage::OnSlider(int id, int) {
    bands_.Changed(id);
}

void DynamicEqPage::OnEdit(int id) {
    bands_.Changed(id);
}

void DynamicEqPage::OnList(int id, int) {
    bands_.Changed(id);
}

void DynamicEqPage::OnButton(int id) {
    switch (id) {
        case kSyncButton:
            ToggleSync();
            break;
        case kLeftButton:
            SelectChannel(kCurveA);
            break;
        case kRightButton:
            SelectChannel(kCurveB);
            break;
        case kResetButton:
            ResetEq();
            break;
        default:
            break;
    }
}

void DynamicEqPage::SelectChannel(CurveKind kind) {
    if (kind == deqCurve_ || Linked()) return;
    deqCurve_ = kind;
    Refresh();
}

void DynamicEqPage::ToggleSync() {
    const bool linked = orv::ToggleSync(Owner(), L::mode::kMusicLink,
                                   [](ParameterImage& image) { image.ApplyMusicLink(); });
    if (linked && deqCurve_ != kCurveA) {
        deqCurve_ = kCurveA;
        Refresh();
        return;
    }
    ShowLinkButtons(linked);
}

void DynamicEqPage::ResetEq() {
    Owner().Image().ResetEqSection(deqCurve_);
    bands_.Refresh();
    graph_->SelectCurve(deqCurve_);
    graph_->Redraw(-1, false);
}

void DynamicEqPage::GraphPoint(CurveKind kind, int element) {
    // A report posted before a channel switch names the other curve's band.
    if (kind != deqCurve_) return;
    bands_.RefreshBand(element);
}

}  // namespace orv
