// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/channel/ChannelEqPage.h"

#include <QComboBox>

#include "controls/BitmapButton.h"
#include "controls/NumEdit.h"
#include "dsp/CurveModel.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "eqview/EqInterchangeMenu.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "pages/kit/GraphReports.h"
#include "pages/kit/SyncToggle.h"

namespace orv {

namespace {

// The strips' place on the page, in pixels.
constexpr QPoint kStripOrigin{60, 5};
constexpr int kStripStep = 58;

}  // namespace

ChannelEqPage::ChannelEqPage(PageOwner& owner, const Channels& channels, const Tables& tables,
                             QWidget* parent)
    : BoundPage(owner, kDialogSize, {tables.fields, tables.crossovers, channels.graphId}, parent),
      channels_(channels),
      channel_(channels.kindA) {
    Build(tables.controls);
    // The channel buttons choose one of two.
    for (int id : {kChannelAButton, kChannelBButton})
        if (BitmapButton* button = Controls().Button(id)) button->SetChoice(true);
    graph_ = Controls().Graph(channels_.graphId);
    graph_->SetOwner(this);
    graph_->Setup();
    graph_->LayoutCurves(channels_.graphGroup);
    graph_->SelectCurve(channel_);
    reports_ = new GraphReports(
        *graph_, owner.Frames(), [this](CurveKind kind, int element) { GraphPoint(kind, element); },
        this);

    strips_ = std::make_unique<BandStripRow>(*this, *graph_, owner.Models(), owner.Frames(),
                                             channel_, kStrips, kStripOrigin, kStripStep);
    for (int i = 0; i < strips_->Count(); ++i) {
        connect(strips_->Strip(i), &BandStrip::eqBandChanged, this,
                [this](int band) { BandChanged(band); });
    }
    // The graph's context menu imports and exports parametric EQ text; imported
    // bands are written into the image, so the strips reload afterwards.
    auto* eqMenu = new EqInterchangeMenu(*graph_, [this] { return Owner().UiChinese(); });
    connect(eqMenu, &EqInterchangeMenu::bandsImported, this, [this](CurveKind) { Refresh(); });
    Controls().SetTrackbarPos(channels_.trackbarId, 0);
    Refresh();
}

ChannelEqPage::~ChannelEqPage() = default;

// ---- The image ------------------------------------------------------------------

bool ChannelEqPage::Linked() const {
    return Owner().Image().CurrentMode().Get(channels_.linkFlag) != 0;
}

ByteArea ChannelEqPage::ShownBlock() const {
    const std::size_t offset = ShowsB() ? channels_.blockB : channels_.blockA;
    return Owner().Image().CurrentMode().Sub(offset, channels_.blockSize);
}

ByteArea ChannelEqPage::AreaOf(int area) const {
    switch (area) {
        case kBlockA:
            return Owner().Image().CurrentMode().Sub(channels_.blockA, channels_.blockSize);
        case kSystem:
            return Owner().Image().SystemBlock();
        default:
            return ShownBlock();
    }
}

CurveModel* ChannelEqPage::ShownModel() const {
    return Owner().Models().Model(channel_);
}

// ---- Refresh ----------------------------------------------------------------------

void ChannelEqPage::Refresh() {
    reports_->CatchUp();
    strips_->RefreshAll();
    const bool linked = Linked();
    // A link that arrived with a read-back or a file shows channel A, as the
    // sync button does: B is not to be edited while it follows A.
    if (linked && ShowsB()) {
        channel_ = channels_.kindA;
        strips_->ClearHighlight();
        strips_->SetKind(channel_);
    }
    Controls().Button(kSyncButton)->SetChecked(linked);
    ShowChannelButtons(linked);
    Binder().Refresh();
    graph_->SelectCurve(channel_);
    graph_->Redraw(-1, false);
}

void ChannelEqPage::ShowChannelButtons(bool linked) {
    BitmapButton* a = Controls().Button(kChannelAButton);
    BitmapButton* b = Controls().Button(kChannelBButton);
    a->setEnabled(!linked);
    b->setEnabled(!linked);
    a->SetChecked(!linked && !ShowsB());
    b->SetChecked(!linked && ShowsB());
}

// ---- Handlers -------------------------------------------------------------------

void ChannelEqPage::FieldWritten(int id) {
    // EQ Bypass: the graph shows or drops the bypass sign.
    if (id == kBypassButton) graph_->Redraw(-1, false);
}

void ChannelEqPage::OnButton(int id) {
    switch (id) {
        case kSyncButton:
            ToggleSync();
            break;
        case kChannelAButton:
            SelectChannel(channels_.kindA);
            break;
        case kChannelBButton:
            SelectChannel(SecondOfPair(channels_.kindA));
            break;
        case kResetButton:
            ResetEq();
            break;
        default:
            break;
    }
}

void ChannelEqPage::Scrolled(int id, int pos) {
    if (id != channels_.trackbarId || pos == strips_->FirstBand()) return;
    strips_->ScrollTo(pos);
}

void ChannelEqPage::SelectChannel(CurveKind kind) {
    if (kind == channel_ || Linked()) return;
    channel_ = kind;
    strips_->ClearHighlight();
    strips_->SetKind(kind);
    Refresh();
}

void ChannelEqPage::ToggleSync() {
    const bool linked = orv::ToggleSync(Owner(), channels_.linkFlag, [this](ParameterImage& image) {
        (image.*channels_.applyLink)();
    });
    if (linked && ShowsB()) {
        channel_ = channels_.kindA;
        strips_->ClearHighlight();
        strips_->SetKind(channel_);
        Refresh();
    }
    Controls().Button(kSyncButton)->SetChecked(linked);
    ShowChannelButtons(linked);
}

void ChannelEqPage::ResetEq() {
    Owner().Image().ResetEqSection(channel_);
    strips_->Repoint();
    graph_->SelectCurve(channel_);
    graph_->Redraw(-1, false);
}

void ChannelEqPage::BandChanged(int band) {
    strips_->HighlightBand(band);
}

// ---- Tab ---------------------------------------------------------------------------

void ChannelEqPage::FocusStripField(int band, int field, bool next) {
    if (!strips_->Shows(band)) {
        const int first = band < strips_->FirstBand() ? band : band - strips_->Count() + 1;
        Controls().SetTrackbarPos(channels_.trackbarId, first);
        strips_->ScrollTo(first);
    }
    TabTo(BandStripRow::Field(*strips_->Strip(band - strips_->FirstBand()), field), next);
}

bool ChannelEqPage::TabFrom(QWidget* focused, bool next) {
    const CurveModel* model = ShownModel();
    if (!model) return false;
    const int bands = model->BandCount();
    if (const auto target = strips_->TabFrom(focused, next, bands)) {
        if (target->Leaves()) {
            if (next && LeavePage(focused, next)) return true;
            const std::vector<QWidget*> stops = TabStops();
            if (!stops.empty()) TabTo(next ? stops.front() : stops.back(), next);
        } else {
            FocusStripField(target->band, target->field, next);
        }
        return true;
    }
    // The strips come after the page's last stop (and so before its first).
    const std::vector<QWidget*> stops = TabStops();
    if (stops.empty() || focused != (next ? stops.back() : stops.front())) return false;
    if (!next && LeavePage(focused, next)) return true;
    FocusStripField(next ? 0 : bands - 1, next ? 0 : BandStripRow::kFields - 1, next);
    return true;
}

void ChannelEqPage::GraphPoint(CurveKind kind, int element) {
    // A report posted before a channel switch names the other curve's element.
    CurveModel* model = ShownModel();
    if (!model || kind != channel_) return;
    if (element >= 0 && element < model->BandCount()) {
        if (!strips_->Shows(element)) {
            const int first = strips_->FirstBandShowing(element);
            Controls().SetTrackbarPos(channels_.trackbarId, first);
            strips_->ScrollTo(first);
        }
        strips_->Strip(element - strips_->FirstBand())->RefreshAndFocus();
        strips_->HighlightBand(element);
    } else {
        Binder().RefreshCrossoverAt(element);
    }
}

bool ChannelEqPage::FocusLastStripField() {
    const CurveModel* model = ShownModel();
    if (!model || model->BandCount() == 0) return false;
    FocusStripField(model->BandCount() - 1, BandStripRow::kFields - 1, false);
    return true;
}

}  // namespace orv
