#pragma once
// A tab page built from a control table (ControlRow.h) by PageBuilder. The
// language and mode switches are the builder's loops over the table; a page
// derived from this writes its table, its handlers (PageHandlers) and its
// Refresh.
//
// Keyboard: the page does no dialog navigation (Tab moves nowhere); Enter
// and Escape move the focus to the page itself, so that a numeric edit with
// the focus commits its value, and go no further (they never close the
// window).

#include <QSize>
#include <span>

#include "pages/ControlRow.h"
#include "pages/PageBuilder.h"
#include "pages/PageHandlers.h"
#include "pages/TabPage.h"

namespace orv {

class TablePage : public TabPage, protected PageHandlers {
public:
    // `dialogSize` is the page's size in dialog units.
    TablePage(PageHost& host, QSize dialogSize, QWidget* parent = nullptr);

    void ApplyLanguage() override;
    void ApplyMode() override;

    const PageBuilder& Controls() const { return builder_; }
    QSize sizeHint() const override;

protected:
    // Creates the controls of the table (call once, from the page's constructor).
    void Build(std::span<const ControlRow> table) { builder_.Build(table); }

    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    PageBuilder builder_;
    QSize dialogSize_;
};

}  // namespace orv
