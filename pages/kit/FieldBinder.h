// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the image from a page's bound controls and loads the controls back
// from the image, driven by the page's binding tables (FieldRow.h).
//
// Changed(id) is what a handler calls for any control: a bound field takes
// the control's value (slider position, edit value, list index; a button
// inverts its byte) and its partner shows it; a crossover control sets the slope or the frequency
// through the shown curve's EqFilter, the other control of the same filter
// follows, and the graph redraws with that filter highlighted. Pages never
// send: the change detection finds what was written.

#include <functional>
#include <span>

#include "dsp/ByteArea.h"
#include "pages/kit/FieldRow.h"

namespace orv {

class EqFilter;
class EqGraph;
class CurveModel;
class PageBuilder;

class FieldBinder {
public:
    using AreaOf = std::function<ByteArea(int area)>;
    using ModelOf = std::function<CurveModel*()>;

    FieldBinder(const PageBuilder& controls, std::span<const FieldRow> fields,
                std::span<const CrossoverRow> crossovers, AreaOf areaOf, ModelOf modelOf,
                int graphId = 0);

    // The graph to redraw when it is not a control of this page (a child
    // page drawing into its parent page's graph).
    void UseGraph(EqGraph* graph) { graph_ = graph; }

    // False when `id` is no bound control (the page handles it itself).
    bool Changed(int id) const;
    // Every bound control from the image. A value beyond its control's range
    // (a file or the processor may carry one) is shown at the end of the
    // range; the image keeps it until the user moves that control.
    void Refresh() const;
    // The controls of one crossover from its filter's record.
    void RefreshCrossover(bool highPass) const;
    // The graph picked or dragged element `element` of the crossovers'
    // curve: when it is the high-pass or the low-pass, that filter's controls
    // reload; any other element changes nothing.
    void RefreshCrossoverAt(int element) const;

    // Reads and writes a field by its binding (raw value, mask applied).
    int Read(const FieldRow& field) const;
    void Write(const FieldRow& field, int value) const;
    const FieldRow* FieldOf(int id) const;

private:
    const CrossoverRow* CrossoverOf(int id) const;
    // Points every bound slider at the label or edit that shows its value.
    void LinkValueDisplays() const;
    EqFilter* Filter(bool highPass) const;
    int ControlValue(int id) const;
    void Show(int id, int value) const;
    int Shown(const FieldRow& field) const;
    EqGraph* Graph() const;
    void RefreshCrossover(const CrossoverRow& binding) const;

    const PageBuilder& controls_;
    std::span<const FieldRow> fields_;
    std::span<const CrossoverRow> crossovers_;
    AreaOf areaOf_;
    ModelOf modelOf_;
    int graphId_;
    EqGraph* graph_ = nullptr;
};

}  // namespace orv
