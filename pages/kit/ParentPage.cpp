// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/ParentPage.h"

namespace orv {

// Keeps plain pointers to the child pages and passes language and mode changes to all of them, but
// a refresh only to the one shown.
ParentPage::ParentPage(PageOwner& owner, QSize dialogSize, QWidget* parent)
    : ControlTablePage(owner, dialogSize, parent) {}

void ParentPage::Adopt(TabPage& child, QPoint at) {
    child.move(at);
    // An explicit hide keeps the child hidden when the page itself is shown.
    child.hide();
    children_.push_back(&child);
}

void ParentPage::Refresh() {
    if (shown_) shown_->Refresh();
}

void ParentPage::ApplyLanguage() {
    ControlTablePage::ApplyLanguage();
    for (TabPage* child : children_) child->ApplyLanguage();
}

void ParentPage::ApplyMode() {
    ControlTablePage::ApplyMode();
    for (TabPage* child : children_) child->ApplyMode();
}

void ParentPage::ShowChild(TabPage& child) {
    for (TabPage* other : children_)
        if (other != &child) other->hide();
    shown_ = &child;
    child.show();
    // Hidden children miss Refresh, so each showing reloads the child.
    child.Refresh();
}

}  // namespace orv
