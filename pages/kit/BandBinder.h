// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes EQ bands from controls laid out on a page (BandRow rows) and
// loads the controls back from the bands. Each band is a filter of the curve
// the page shows, found when it is needed, so a page that switches channels
// edits the channel shown. The filter writes the band's record and recomputes
// its response; the graph then redraws with the band edited highlighted.
//
// The gain slider and the gain edit show one value: moving one shows it in
// the other. Values beyond a control's range (a damaged record) show as the
// nearest end; the record stays as it is until the user edits it.

#include <functional>
#include <span>

#include "pages/kit/FieldRow.h"

namespace orv {

class CurveModel;
class EqFilter;
class PageBuilder;

class BandBinder {
public:
    using ModelOf = std::function<CurveModel*()>;

    BandBinder(const PageBuilder& controls, std::span<const BandRow> bands, ModelOf modelOf,
               int graphId);

    // False when `id` is no control of a band (the page handles it itself).
    bool Changed(int id) const;
    // Every band's controls from its filter.
    void Refresh() const;
    // One band's controls (a band the graph reports pressed or moved).
    void RefreshBand(int band) const;

    const BandRow* BindingOf(int id) const;

private:
    EqFilter* Filter(int band) const;
    void Show(const BandRow& binding) const;
    void ShowGain(const BandRow& binding, int raw) const;

    const PageBuilder& controls_;
    std::span<const BandRow> bands_;
    ModelOf modelOf_;
    int graphId_;
};

}  // namespace orv
