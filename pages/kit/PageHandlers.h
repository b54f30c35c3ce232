// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the controls of a table-built page report, by control id. PageBuilder
// connects every control it creates to these; a page overrides the ones its
// controls need. Programmatic changes (Refresh) never come back here.

namespace orv {

class PageHandlers {
public:
    virtual ~PageHandlers() = default;

    // A bitmap slider moved: during a drag or a channel press, at the end of
    // a drag, after a key or a wheel step (all handled alike).
    virtual void SliderMoved(int /*id*/, int /*pos*/) {}
    // A numeric edit committed a value; read it with NumEdit::Value().
    virtual void EditCommitted(int /*id*/) {}
    // The user chose item `index` of a drop-down list.
    virtual void ListChosen(int /*id*/, int /*index*/) {}
    // A bitmap button was clicked.
    virtual void ButtonClicked(int /*id*/) {}
    // The user moved a trackbar to `pos`.
    virtual void Scrolled(int /*id*/, int /*pos*/) {}
    // The user changed the text of a text edit (every typed character).
    virtual void TextEdited(int /*id*/) {}
};

}  // namespace orv
