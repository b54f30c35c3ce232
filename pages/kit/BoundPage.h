// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table page whose controls write the image through its binding tables
// (FieldRow.h, CrossoverRow). The areas of the binding table are
// numbers the page resolves in AreaOf on every read and every write, never
// records the page keeps. A page that serves several records (channel A or
// B, echo A or B, an output channel of the scene set in use) changes what
// AreaOf answers, for example in its Refresh or a channel button, and the
// next Refresh shows the new record: nothing is rebound. Only the strips and
// the graph, which hold filters, are pointed at the new curve by the page.
//
// Every slider, edit, list and button is first offered to the binder; the
// page's On... handlers get what the binder does not own, FieldWritten what
// it wrote.

#include <QSize>
#include <span>

#include "dsp/ByteArea.h"
#include "pages/kit/FieldBinder.h"
#include "pages/kit/ControlTablePage.h"

namespace orv {

class CurveModel;
class EqGraph;

class BoundPage : public ControlTablePage {
public:
    struct Bindings {
        std::span<const FieldRow> fields;
        std::span<const CrossoverRow> crossovers = {};
        // The graph redrawn after a crossover edit; 0 for none.
        int graphId = 0;
    };

    BoundPage(PageOwner& owner, QSize dialogSize, const Bindings& bindings,
              QWidget* parent = nullptr);

    const FieldBinder& Fields() const { return binder_; }

protected:
    // The record that holds an area of the binding table, resolved now.
    virtual ByteArea AreaOf(int area) const = 0;
    // The curve whose crossovers the crossover bindings edit; null for none.
    virtual CurveModel* CrossoverModel() const { return nullptr; }

    // After the binder wrote the field of control `id` (an EQ bypass redraws
    // the graph).
    virtual void FieldWritten(int /*id*/) {}
    // What the binder does not own, for the page to handle.
    virtual void OnSlider(int /*id*/, int /*pos*/) {}
    virtual void OnEdit(int /*id*/) {}
    virtual void OnList(int /*id*/, int /*index*/) {}
    virtual void OnButton(int /*id*/) {}

    const FieldBinder& Binder() const { return binder_; }
    // Crossover edits redraw `graph`, a parent page's graph, instead of one of this
    // page's controls.
    void UseParentGraph(EqGraph& graph) { binder_.UseGraph(&graph); }

private:
    void SliderMoved(int id, int pos) final;
    void EditCommitted(int id) final;
    void ListChosen(int id, int index) final;
    void ButtonClicked(int id) final;

    FieldBinder binder_;
};

}  // namespace orv
