// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/HostPage.h"

namespace orv {

// Hosts several child pages on one table page and shows one of them at a time. Adopt registers
// them hidden; language and mode switches reach every child, while Refresh goes to the shown one
// alone.
HostPage::HostPage(PageHost& host, QSize dialogSize, QWidget* parent)
    : TablePage(host, dialogSize, parent) {}

void HostPage::Adopt(TabPage& child, QPoint at) {
    child.move(at);
    child.hide();
    children_.push_back(&child);
}

void HostPage::Refresh() {
    if (shown_) shown_->Refresh();
}

void HostPage::ApplyLanguage() {
    TablePage::ApplyLanguage();
    for (TabPage* child : children_) child->ApplyLanguage();
}

void HostPage::ApplyMode() {
    TablePage::ApplyMode();
    for (TabPage* child : children_) child->ApplyMode();
}

void HostPage::ShowChild(TabPage& child) {
    for (TabPage* other : children_)
        if (other != &child) other->hide();
    shown_ = &child;
    child.show();
    // Refresh passes hidden children by, so this one may hold old values until now.
    child.Refresh();
}

}  // namespace orv
