// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/BandBinder.h"

#include <QComboBox>
#include <algorithm>

#include "controls/BitmapSlider.h"
#include "controls/ControlAccessibility.h"
#include "controls/NumEdit.h"
#include "dsp/CurveModel.h"
#include "dsp/EqBandType.h"
#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"
#include "pages/kit/PageBuilder.h"

namespace orv {

namespace {

// Carries EQ values both ways between a page's controls and the band filters. An edit enters at
// Changed, which finds the row by control id, writes the one property that control stands for and
// redraws the graph. Refresh and RefreshBand run the other way, through Show. No band value is
// cached: Filter asks modelOf_ again on each use. The controls and the rows are only referred to,
// so both must outlive the binder.
constexpr int kLastType = EQ_HIGHSHELF;

// An edit ignores a value outside its range; it shows the nearest end instead.
void ShowClamped(NumEdit* edit, int value) {
    if (edit) edit->SetValue(std::clamp(value, edit->GetMin(), edit->GetMax()));
}

}  // namespace

BandBinder::BandBinder(const PageBuilder& controls, std::span<const BandRow> bands,
                       ModelOf modelOf, int graphId)
    : controls_(controls), bands_(bands), modelOf_(std::move(modelOf)), graphId_(graphId) {}

const BandRow* BandBinder::BindingOf(int id) const {
    for (const BandRow& b : bands_) {
        if (id == b.type || id == b.freq || id == b.gainSlider || id == b.gainEdit || id == b.q) {
            return &b;
        }
    }
    return nullptr;
}

EqFilter* BandBinder::Filter(int band) const {
    CurveModel* model = modelOf_ ? modelOf_() : nullptr;
    // The null test has to precede BandCount, and the range test GetAt.
    if (!model || band < 0 || band >= model->BandCount()) return nullptr;
    EqFilter* filter = model->GetAt(band);
    // A filter in the model that is not a band counts as missing, so callers never write band
    // values into it.
    return filter && filter->IsBand() ? filter : nullptr;
}

bool BandBinder::Changed(int id) const {
    // Id 0 is refused before the lookup, so it cannot match a row that holds 0 for one of its
    // controls.
    const BandRow* b = id != 0 ? BindingOf(id) : nullptr;
    if (!b) return false;
    EqFilter* filter = Filter(b->band);
    // Still true without a filter: the id belongs to a band, and the page must not take it for one
    // of its own.
    if (!filter) return true;
    if (id == b->type) {
        const int index = controls_.List(id)->currentIndex();
        // QComboBox reports -1 when nothing is selected, which is no type to store.
        if (index < 0) return true;
        filter->SetType(index);
    } else if (id == b->freq) {
        filter->SetFreqIndex(controls_.Edit(id)->Value());
    } else if (id == b->q) {
        filter->SetQIndex(controls_.Edit(id)->Value());
    } else if (id == b->gainEdit) {
        const int raw = controls_.Edit(id)->Value();
        filter->SetGainRaw(raw);
        ShowGain(*b, raw);
    } else {
        const int raw = controls_.SliderValue(id);
        filter->SetGainRaw(raw);
        ShowGain(*b, raw);
    }
    // The band just edited is the one the graph shows.
    if (EqGraph* graph = controls_.Graph(graphId_)) graph->Redraw(b->band, false);
    return true;
}

// Only the edit's display is clamped here; Changed has already given the filter the unclamped raw
// value.
void BandBinder::ShowGain(const BandRow& b, int raw) const {
    controls_.SetSliderValue(b.gainSlider, raw);
    ShowClamped(controls_.Edit(b.gainEdit), raw);
}

void BandBinder::Show(const BandRow& b) const {
    EqFilter* filter = Filter(b.band);
    if (!filter) return;
    // The list index is the type number itself, so the items must stand in type order. A negative
    // type shows the first item.
    controls_.SetListIndex(b.type, std::clamp(filter->GetType(), 0, kLastType));
    ShowClamped(controls_.Edit(b.freq), filter->GetFreqIndex());
    ShowClamped(controls_.Edit(b.q), filter->GetQIndex());
    ShowGain(b, filter->GetGainRaw());
}

void BandBinder::Refresh() const {
    for (const BandRow& b : bands_) {
        // The gain edit shows what the gain slider reads out.
        BitmapSlider* slider = controls_.Slider(b.gainSlider);
        // The tie is made only while the slider has no display yet, so repeated refreshes do not
        // make it again.
        if (slider && !slider->ValueDisplay())
            ControlAccessibility::ShowValueOf(controls_.Edit(b.gainEdit), slider);
        Show(b);
    }
}

void BandBinder::RefreshBand(int band) const {
    for (const BandRow& b : bands_) {
        if (b.band == band) Show(b);
    }
}

}  // namespace orv
