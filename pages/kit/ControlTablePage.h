// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tab page built from a control table (ControlRow.h) by PageBuilder. The
// language and mode switches are the builder's loops over the table; a page
// derived from this writes its table, its handlers (PageHandlers) and its
// Refresh.
//
// Keyboard: Tab and Shift+Tab move the focus along the page's tab stops,
// every control of the table that takes the keyboard (sliders, numeric
// edits, lists, text edits, buttons, the band trackbar, the graph) in table
// order (the order of the layout), skipping what is hidden or disabled and
// wrapping at the ends. A page shown inside another (the effects tab's echo
// and reverb) is one order with its parent page: the parent's stops, then
// the child's; the outermost page answers every Tab. Past its last stop (or before its
// first) Tab leaves the page for the next control of the window around it
// (the tab strip, the master bar), and wraps only in a page that is its own
// window; the edit left commits its value as any focus loss
// makes it. A page may take Tab first for controls of its own (the band
// strips). Enter and Escape move the focus to the page itself, so that a
// numeric edit with the focus commits its value, and go no further (they
// never close the window).

#include <QSize>
#include <span>
#include <vector>

#include "pages/kit/ControlRow.h"
#include "pages/kit/PageBuilder.h"
#include "pages/kit/PageHandlers.h"
#include "pages/kit/TabPage.h"

namespace orv {

class BandStripRow;

class ControlTablePage : public TabPage, protected PageHandlers {
public:
    // `dialogSize` is the page's size in dialog units.
    ControlTablePage(PageOwner& owner, QSize dialogSize, QWidget* parent = nullptr);

    void ApplyLanguage() override;
    void ApplyMode() override;
    bool FocusEdge(bool next) override;

    const PageBuilder& Controls() const { return builder_; }
    QSize sizeHint() const override;

protected:
    // Creates the controls of the table (call once, from the page's constructor).
    void Build(std::span<const ControlRow> table) { builder_.Build(table); }

    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    // The controls that Tab visits now, in order: those of the outermost
    // page and then of the child pages it shows.
    std::vector<QWidget*> TabStops() const;
    // A page's own handling of Tab (next) or Shift+Tab from `focused`; true
    // when it moved the focus. The default leaves every key to the stops.
    virtual bool TabFrom(QWidget* focused, bool next) {
        (void)focused;
        (void)next;
        return false;
    }
    // At an end of the page's order: moves the focus on to the window around
    // the outermost page (true), or does nothing when the page is its own
    // window (false: the order wraps).
    bool LeavePage(QWidget* focused, bool next) const;
    // Focuses the last field of the page's band strips, which come after its
    // last stop (Shift+Tab arriving from outside); false when it has none.
    virtual bool FocusLastStripField() { return false; }
    // Moves the focus to `target` as Tab (next) or Shift+Tab does.
    static void TabTo(QWidget* target, bool next);
    // TabFrom for a page whose band strips, one per band, all shown, come
    // after its last stop: along the strips (the next band's same field),
    // from the strips' ends to the page's stops or out of the page, and from
    // the page's ends into the strips.
    bool TabAlongStrips(const BandStripRow& strips, QWidget* focused, bool next);
    // FocusLastStripField for such a page.
    bool FocusLastFieldOf(const BandStripRow& strips);

private:
    // This page's own table controls that Tab visits now.
    std::vector<QWidget*> OwnTabStops() const;
    // The next (or previous) control of the window outside this page that Tab
    // may reach from `from`, or null.
    QWidget* OutsideStop(QWidget* from, bool next) const;
    // The outermost page this one is shown in (itself when none).
    ControlTablePage* TabOwner();
    const ControlTablePage* TabOwner() const;

    PageBuilder builder_;
    QSize dialogSize_;
};

}  // namespace orv
