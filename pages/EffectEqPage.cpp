#include "pages/EffectEqPage.h"

#include "controls/BitmapButton.h"
#include "dsp/CurveModel.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "link/CurveModels.h"
#include "link/ParameterImage.h"

namespace orv {

namespace {

// The strips' place on the page, in pixels.
constexpr QPoint kStripOrigin{60, 5};
constexpr int kStripStep = 58;

}  // namespace

EffectEqPage::EffectEqPage(PageHost& host, EqGraph& graph, const Effect& effect,
                           const Tables& tables, QWidget* parent)
    : TablePage(host, kDialogSize, parent),
      effect_(effect),
      kind_(effect.blocks.front().kind),
      graph_(graph),
      binder_(
          Controls(), tables.fields, tables.crossovers, [this](int) { return ShownBlock(); },
          [this] { return ShownModel(); }) {
    Build(tables.controls);
    binder_.UseGraph(&graph_);
    strips_ = std::make_unique<BandStripRow>(*this, graph_, host.Models(), kind_, kStrips,
                                             kStripOrigin, kStripStep);
    for (int i = 0; i < strips_->Count(); ++i) {
        connect(strips_->Strip(i), &BandStrip::eqBandChanged, this,
                [this](int band) { strips_->HighlightBand(band); });
    }
}

EffectEqPage::~EffectEqPage() = default;

// ---- The image ------------------------------------------------------------------

const EffectEqPage::Block* EffectEqPage::BlockOf(CurveKind kind) const {
    for (const Block& block : effect_.blocks) {
        if (block.kind == kind) return &block;
    }
    return nullptr;
}

ByteArea EffectEqPage::ShownBlock() const {
    return Host().Image().CurrentMode().Sub(BlockOf(kind_)->offset, effect_.blockSize);
}

CurveModel* EffectEqPage::ShownModel() const {
    return Host().Models().Model(kind_);
}

void EffectEqPage::ShowKind(CurveKind kind) {
    if (!BlockOf(kind)) return;
    kind_ = kind;
    strips_->ClearHighlight();
    strips_->SetKind(kind);
}

// ---- Refresh ----------------------------------------------------------------------

void EffectEqPage::Refresh() {
    strips_->RefreshAll();
    binder_.Refresh();
    const ByteArea block = ShownBlock();
    for (const OnOffButton& button : effect_.onOffButtons) {
        Controls().Button(button.button)->SetChecked(block.Get(button.offset) != 0);
    }
    Controls().Button(effect_.bypassButton)->SetChecked(block.Get(effect_.eqBypass) != 0);
    graph_.SelectCurve(kind_);
    graph_.Redraw(-1, false);
}

// ---- Handlers -------------------------------------------------------------------

void EffectEqPage::SliderMoved(int id, int) {
    binder_.Changed(id);
}

void EffectEqPage::EditCommitted(int id) {
    binder_.Changed(id);
}

void EffectEqPage::ListChosen(int id, int) {
    binder_.Changed(id);
}

void EffectEqPage::ButtonClicked(int id) {
    if (id == effect_.resetButton) {
        ResetEq();
        return;
    }
    if (id == effect_.bypassButton) {
        ToggleBypass();
        return;
    }
    for (const OnOffButton& button : effect_.onOffButtons) {
        if (button.button == id) ToggleOnOff(button);
    }
}

void EffectEqPage::ToggleOnOff(const OnOffButton& button) {
    const ByteArea block = ShownBlock();
    const bool on = block.Get(button.offset) == 0;
    block.Set(button.offset, on ? 1 : 0);
    Controls().Button(button.button)->SetChecked(on);
}

void EffectEqPage::ResetEq() {
    Host().Image().ResetEqSection(kind_);
    strips_->ClearHighlight();
    strips_->Repoint();
    graph_.SelectCurve(kind_);
    graph_.Redraw(-1, false);
}

void EffectEqPage::ToggleBypass() {
    const ByteArea block = ShownBlock();
    const bool bypassed = block.Get(effect_.eqBypass) == 0;
    block.Set(effect_.eqBypass, bypassed ? 1 : 0);
    graph_.Redraw(-1, false);
    Controls().Button(effect_.bypassButton)->SetChecked(bypassed);
}

void EffectEqPage::SelectElement(int element) {
    CurveModel* model = ShownModel();
    if (!model) return;
    if (element >= 0 && element < model->BandCount()) {
        strips_->Strip(element)->Refresh();
        strips_->HighlightBand(element);
    } else if (element == model->HighPassIndex()) {
        binder_.RefreshCrossover(true);
    } else if (element == model->LowPassIndex()) {
        binder_.RefreshCrossover(false);
    }
}

}  // namespace orv
