// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/ControlTablePage.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

#include "controls/DialogUnits.h"
#include "pages/kit/BandStripRow.h"
#include "pages/kit/PageLook.h"

namespace orv {

// Moves the keyboard focus through a page, the child pages shown in it and the window around them,
// and hands language and mode switches to the builder. A Tab in a nested page climbs to the
// outermost page, which offers the key to the page holding the focus, then to the other visible
// child pages, and then steps along the list of stops. At an end of that list it tries to leave
// for the window before it wraps. No position is stored: the stops are gathered afresh for each
// key, so a control hidden or disabled meanwhile drops out.
ControlTablePage::ControlTablePage(PageOwner& owner, QSize dialogSize, QWidget* parent)
    : TabPage(owner, parent), builder_(*this, *this, &owner.Models()), dialogSize_(dialogSize) {
    PageLook::Apply(*this);
    // Click focus alone lets the page take the focus without becoming a Tab stop itself.
    setFocusPolicy(Qt::ClickFocus);
    resize(sizeHint());
}

QSize ControlTablePage::sizeHint() const {
    return DialogUnits::ToPixels(dialogSize_);
}

void ControlTablePage::ApplyLanguage() {
    builder_.ApplyLanguage(Owner().UiChinese(), Owner().FullMode());
}

void ControlTablePage::ApplyMode() {
    builder_.ApplyMode(Owner().UiChinese(), Owner().FullMode());
}

void ControlTablePage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            setFocus(Qt::OtherFocusReason);
            event->accept();
            return;
        default:
            event->ignore();
    }
}

// The climb goes on to the top instead of stopping at the first match, so the last page found is
// the outermost, even with plain containers in between.
const ControlTablePage* ControlTablePage::TabOwner() const {
    const ControlTablePage* owner = this;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* page = dynamic_cast<const ControlTablePage*>(w)) owner = page;
    return owner;
}

ControlTablePage* ControlTablePage::TabOwner() {
    // std::as_const selects the const overload; without it this function would call itself
    // forever.
    return const_cast<ControlTablePage*>(std::as_const(*this).TabOwner());
}

// Gives the same list whichever page of the nest is asked. The search is recursive, so pages
// nested deeper are added too, and each adds just its own controls so that none is listed twice.
std::vector<QWidget*> ControlTablePage::TabStops() const {
    const ControlTablePage* owner = TabOwner();
    std::vector<QWidget*> stops = owner->OwnTabStops();
    for (const QWidget* w : owner->findChildren<QWidget*>()) {
        const auto* child = dynamic_cast<const ControlTablePage*>(w);
        if (!child || !child->isVisibleTo(owner)) continue;
        const std::vector<QWidget*> more = child->OwnTabStops();
        stops.insert(stops.end(), more.begin(), more.end());
    }
    return stops;
}

std::vector<QWidget*> ControlTablePage::OwnTabStops() const {
    std::vector<QWidget*> stops;
    for (const ControlRow& row : builder_.Table()) {
        // Without this check a repeated id would list its control twice. With stops A, B, A, C,
        // Tab from the second A would be looked up as the first A and go to B again, never
        // reaching C.
        if (builder_.Row(row.id) != &row) continue;  // a refused second row of an id
        switch (row.kind) {
            case ControlKind::Slider:
            case ControlKind::NumEdit:
            case ControlKind::List:
            case ControlKind::TextEdit:
            case ControlKind::Button:
            case ControlKind::Trackbar:
            case ControlKind::Graph:
                break;
            default:
                // Continues the loop over the rows, not the switch: other kinds are no Tab stops.
                continue;
        }
        QWidget* control = builder_.Control(row.id);
        if (control->isVisibleTo(this) && control->isEnabled()) stops.push_back(control);
    }
    return stops;
}

void ControlTablePage::TabTo(QWidget* target, bool next) {
    if (target) target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool ControlTablePage::focusNextPrevChild(bool next) {
    ControlTablePage* owner = TabOwner();
    if (owner != this) return owner->focusNextPrevChild(next);
    QWidget* focused = QApplication::focusWidget();
    // The page is not its own ancestor, so after Enter or Escape has put the focus on it this
    // counts as no focus: Tab then goes to the first stop and Shift+Tab to the last.
    if (focused && !isAncestorOf(focused)) focused = nullptr;
    // The page the focused control belongs to takes Tab first (its strips).
    ControlTablePage* page = this;
    // Climbing from the control, the first page met is the innermost one; when none lies in
    // between, the outermost page itself is asked.
    for (QWidget* w = focused; w && w != this; w = w->parentWidget())
        if (auto* inner = dynamic_cast<ControlTablePage*>(w)) {
            page = inner;
            break;
        }
    if (focused && page->TabFrom(focused, next)) return true;
    // A child page's strips may also sit before the first stop of the parent page.
    if (focused) {
        for (QWidget* w : findChildren<QWidget*>()) {
            auto* child = dynamic_cast<ControlTablePage*>(w);
            if (child && child != page && child->isVisibleTo(this) && child->TabFrom(focused, next))
                return true;
        }
    }
    const std::vector<QWidget*> stops = TabStops();
    if (stops.empty()) return true;
    const auto it = std::find(stops.begin(), stops.end(), focused);
    const std::size_t count = stops.size();
    // Used as it stands when the focus is on none of the stops.
    std::size_t at = next ? 0 : count - 1;
    if (it != stops.end()) {
        const auto here = static_cast<std::size_t>(it - stops.begin());
        // Adding count before subtracting keeps the unsigned index from going below zero: with 5
        // stops, Shift+Tab at 0 gives (0 + 5 - 1) % 5 = 4, and Tab at 4 gives 0.
        at = next ? (here + 1) % count : (here + count - 1) % count;
    }
    // At either end Tab goes on to the window around the page, if any.
    const bool wraps = it != stops.end() && (next ? it + 1 == stops.end() : it == stops.begin());
    // If leaving fails, `at` already holds the wrapped index, so the focus goes round to the other
    // end.
    if (wraps && LeavePage(focused, next)) return true;
    TabTo(stops[at], next);
    // Handled here in every case: Tab never stays on one control.
    return true;
}

bool ControlTablePage::LeavePage(QWidget* focused, bool next) const {
    const ControlTablePage* owner = TabOwner();
    if (owner->isWindow()) return false;
    QWidget* outside = owner->OutsideStop(focused, next);
    if (!outside) return false;
    outside->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Follows Qt's focus chain, which is a ring, so meeting `from` again means nothing outside
// qualifies. The guard bounds the walk should the chain never lead back to it.
QWidget* ControlTablePage::OutsideStop(QWidget* from, bool next) const {
    if (!from) return nullptr;
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return nullptr;
        if (w == this || isAncestorOf(w) || w->focusProxy()) continue;
        // The policy is tested as a bit because strong and wheel focus include Tab focus as well.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
    }
    return nullptr;
}

// Tab enters at the first stop; Shift+Tab tries this page's strips, then those of visible child
// pages, then the last stop. False means that nothing here took the focus.
bool ControlTablePage::FocusEdge(bool next) {
    if (!next) {
        // Band strips end the order: this page's or a child page's shown.
        if (FocusLastStripField()) return true;
        for (QWidget* w : findChildren<QWidget*>()) {
            auto* child = dynamic_cast<ControlTablePage*>(w);
            if (child && child->isVisibleTo(this) && child->FocusLastStripField()) return true;
        }
    }
    const std::vector<QWidget*> stops = TabStops();
    if (stops.empty()) return false;
    TabTo(next ? stops.front() : stops.back(), next);
    return true;
}

// The strips answer first: no target means that the focus is not on one of their fields, and the
// page's ends are checked instead. The stops are those of the whole nest, so a child page's strips
// join on to the outermost page's order.
bool ControlTablePage::TabAlongStrips(const BandStripRow& strips, QWidget* focused, bool next) {
    const int bands = strips.Count();
    const std::vector<QWidget*> stops = TabStops();
    if (const auto target = strips.TabFrom(focused, next, bands)) {
        // Past the last strip Tab tries the surrounding window before wrapping to the first stop,
        // while Shift+Tab off the first strip goes straight to the last stop, which comes just
        // before it.
        if (!target->Leaves())
            TabTo(BandStripRow::Field(*strips.Strip(target->band), target->field), next);
        else if (next && LeavePage(focused, next))
            return true;
        else if (!stops.empty())
            TabTo(next ? stops.front() : stops.back(), next);
        return true;
    }
    // The strips are entered just from the last stop with Tab or the first with Shift+Tab; false
    // leaves other moves to the ordinary stepping.
    if (stops.empty() || focused != (next ? stops.back() : stops.front())) return false;
    if (!next && LeavePage(focused, next)) return true;
    // With 3 bands, Tab enters at the first field of strip 0 and Shift+Tab at the last field of
    // strip 2.
    TabTo(BandStripRow::Field(*strips.Strip(next ? 0 : bands - 1),
                              next ? 0 : BandStripRow::kFields - 1),
          next);
    return true;
}

// False without any band lets FocusEdge fall back to the ordinary stops.
bool ControlTablePage::FocusLastFieldOf(const BandStripRow& strips) {
    if (strips.Count() == 0) return false;
    TabTo(BandStripRow::Field(*strips.Strip(strips.Count() - 1), BandStripRow::kFields - 1), false);
    return true;
}

}  // namespace orv
