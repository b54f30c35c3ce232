// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/effects/EffectChildPage.h"

#include "dsp/CurveModel.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"

namespace orv {

namespace {

// The strips' place on the page, in pixels.
constexpr QPoint kStripOrigin{60, 5};
// With seven strips the last one starts at x 60 + 6 * 58 = 408.
constexpr int kStripStep = 58;

}  // namespace

// The first block decides the initial kind, so effect.blocks must not be empty. The strips are
// built in the body because they need kind_ and graph_ already set.
EffectChildPage::EffectChildPage(PageOwner& owner, EqGraph& graph, const Effect& effect,
                                 const Tables& tables, QWidget* parent)
    : BoundPage(owner, kDialogSize, {tables.fields, tables.crossovers}, parent),
      effect_(effect),
      kind_(effect.blocks.front().kind),
      graph_(graph) {
    Build(tables.controls);
    UseParentGraph(graph_);
    strips_ = std::make_unique<BandStripRow>(*this, graph_, owner.Models(), owner.Frames(), kind_,
                                             kStrips, kStripOrigin, kStripStep);
    for (int i = 0; i < strips_->Count(); ++i) {
        // Passing this as the context object ends the connection when the page is destroyed, so
        // the lambda cannot run on a dead page.
        connect(strips_->Strip(i), &BandStrip::eqBandChanged, this,
                [this](int band) { strips_->HighlightBand(band); });
    }
}

EffectChildPage::~EffectChildPage() = default;

// ---- The image ------------------------------------------------------------------

const EffectChildPage::Block* EffectChildPage::BlockOf(CurveKind kind) const {
    for (const Block& block : effect_.blocks) {
        if (block.kind == kind) return &block;
    }
    return nullptr;
}

ByteArea EffectChildPage::ShownBlock() const {
    // BlockOf is used without a null check because kind_ comes either from the first block or from
    // ShowKind, which accepts only kinds that have a block.
    return Owner().Image().CurrentMode().Sub(BlockOf(kind_)->offset, effect_.blockSize);
}

// The area number is ignored since the page has a single area.
ByteArea EffectChildPage::AreaOf(int) const {
    return ShownBlock();
}

CurveModel* EffectChildPage::ShownModel() const {
    return Owner().Models().Model(kind_);
}

void EffectChildPage::ShowKind(CurveKind kind) {
    // Leaving early on an unknown kind keeps kind_ valid for ShownBlock, which relies on it.
    if (!BlockOf(kind)) return;
    kind_ = kind;
    strips_->ClearHighlight();
    strips_->SetKind(kind);
}

// ---- Refresh ----------------------------------------------------------------------

void EffectChildPage::Refresh() {
    strips_->RefreshAll();
    Binder().Refresh();
    graph_.SelectCurve(kind_);
    graph_.Redraw(-1, false);
}

// ---- Handlers -------------------------------------------------------------------

void EffectChildPage::FieldWritten(int id) {
    // The graph shows "EQ BYPASS" while the bypass byte is set.
    if (id == effect_.bypassButton) graph_.Redraw(-1, false);
}

void EffectChildPage::OnButton(int id) {
    // The bypass button needs no case here: its Toggle row writes the byte and FieldWritten then
    // redraws the graph.
    if (id == effect_.resetButton) ResetEq();
}

void EffectChildPage::ResetEq() {
    // The image is reset first so that the strips and the graph updated below show the new values.
    Owner().Image().ResetEqSection(kind_);
    strips_->ClearHighlight();
    strips_->Repoint();
    graph_.SelectCurve(kind_);
    graph_.Redraw(-1, false);
}

void EffectChildPage::SelectElement(int element) {
    CurveModel* model = ShownModel();
    if (!model) return;
    // With seven bands, elements 0 to 6 are strips. Any other number, 7 or a negative one for
    // example, is passed on as a high-pass or low-pass element.
    if (element >= 0 && element < model->BandCount()) {
        strips_->Strip(element)->Refresh();
        strips_->HighlightBand(element);
    } else {
        Binder().RefreshCrossoverAt(element);
    }
}

bool EffectChildPage::TabFrom(QWidget* focused, bool next) {
    return TabAlongStrips(*strips_, focused, next);  // every band has its strip
}

bool EffectChildPage::FocusLastStripField() { return FocusLastFieldOf(*strips_); }

}  // namespace orv
