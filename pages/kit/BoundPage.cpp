// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/BoundPage.h"

namespace orv {

// Sends each control event to the binder first and then to exactly one page hook. The binder's
// callbacks end in virtual methods, AreaOf being pure here, so they must not run before the
// derived page is constructed.
BoundPage::BoundPage(PageOwner& owner, QSize dialogSize, const Bindings& bindings, QWidget* parent)
    : ControlTablePage(owner, dialogSize, parent),
      binder_(
          Controls(), bindings.fields, bindings.crossovers,
          [this](int area) { return AreaOf(area); }, [this] { return CrossoverModel(); },
          bindings.graphId) {}

// The binder gets only the id; `pos` matters to OnSlider alone.
void BoundPage::SliderMoved(int id, int pos) {
    if (binder_.Changed(id))
        FieldWritten(id);
    else
        OnSlider(id, pos);
}

void BoundPage::EditCommitted(int id) {
    if (binder_.Changed(id))
        FieldWritten(id);
    else
        OnEdit(id);
}

void BoundPage::ListChosen(int id, int index) {
    if (binder_.Changed(id))
        FieldWritten(id);
    else
        OnList(id, index);
}

void BoundPage::ButtonClicked(int id) {
    if (binder_.Changed(id))
        FieldWritten(id);
    else
        OnButton(id);
}

}  // namespace orv
