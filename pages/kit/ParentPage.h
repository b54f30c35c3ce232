// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table page with child pages inside its own area: the effects page holds
// the echo page and the reverb page beside the buttons that choose between
// them and the graph they share. The main window only sees the parent:
// ApplyLanguage and ApplyMode run the parent's table, then every child in the
// order the children were added; Refresh is the parent's own (it decides
// which child is shown) and ShowChild shows one child, refreshes it and hides
// the others. A child is any TabPage; it gets the same PageOwner as the
// parent, so it reads the language, the mode and the image as a tab page
// does, and the parent as its Qt parent owns it.

#include <QPoint>
#include <QSize>
#include <span>
#include <utility>
#include <vector>

#include "pages/kit/ControlTablePage.h"

namespace orv {

class ParentPage : public ControlTablePage {
public:
    ParentPage(PageOwner& owner, QSize dialogSize, QWidget* parent = nullptr);

    // Refreshes the child shown (none: nothing).
    void Refresh() override;
    void ApplyLanguage() override;
    void ApplyMode() override;

    std::span<TabPage* const> Children() const { return children_; }
    // The child ShowChild showed last; null before the first.
    TabPage* ShownChild() const { return shown_; }

protected:
    // Creates a child page, hidden, at pixel position `at` of this page. Its
    // constructor takes the PageOwner, then `args`, then the parent widget.
    template <class Child, class... Args>
    Child& AddChild(QPoint at, Args&&... args) {
        auto* child = new Child(Owner(), std::forward<Args>(args)..., this);
        Adopt(*child, at);
        return *child;
    }
    // Shows `child` (one added here) and refreshes it; hides every other child.
    void ShowChild(TabPage& child);

private:
    void Adopt(TabPage& child, QPoint at);

    std::vector<TabPage*> children_;
    TabPage* shown_ = nullptr;
};

}  // namespace orv
