// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page of the main window's tab strip. The main window creates each page
// once as a child of the tab strip, when its tab is first chosen (or the page
// is first asked for), shows the page of the selected tab and calls the
// operations below on the pages built so far, in the page order music,
// dynamic EQ, mic, effects host, output, system. A page built late gets the
// language and mode shown before it is refreshed, so it reads as one built at
// the start. The five output tabs share one page object.

#include <QWidget>

#include "pages/kit/PageOwner.h"

namespace orv {

class TabPage : public QWidget {
public:
    explicit TabPage(PageOwner& owner, QWidget* parent = nullptr)
        : QWidget(parent), owner_(owner) {}

    // Reload every control from the image.
    virtual void Refresh() = 0;
    // Rewrite every text in the language of Owner().UiChinese().
    virtual void ApplyLanguage() = 0;
    // Enable or grey out the controls easy mode hides (Owner().FullMode()).
    virtual void ApplyMode() = 0;
    // Moves the focus into the page as Tab (next: to its first stop) or
    // Shift+Tab (to its last) arriving from outside does; false when the page
    // has no stop.
    virtual bool FocusEdge(bool next) {
        (void)next;
        return false;
    }

protected:
    PageOwner& Owner() const { return owner_; }

private:
    PageOwner& owner_;
};

}  // namespace orv
