// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/ControlTablePage.h"

#include <QKeyEvent>
#include <algorithm>

#include "controls/DialogUnits.h"
#include "pages/kit/PageLook.h"

namespace orv {

ControlTablePage::ControlTablePage(PageOwner& host, QSize dialogSize, QWidget* parent)
    : TabPage(host, parent), builder_(*this, *this, &host.Models()), dialogSize_(dialogSize) {
    PageLook::Apply(*this);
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

std::vector<QWidget*> ControlTablePage::TabStops() const {
    std::vector<QWidget*> stops;
    for (const ControlRow& row : builder_.Table()) {
        if (builder_.Row(row.id) != &row) continue;  // a refused second row of an id
        switch (row.kind) {
            case ControlKind::Slider:
            case ControlKind::NumEdit:
            case ControlKind::List:
            case ControlKind::TextEdit:
                break;
            default:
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
    QWidget* focused = focusWidget();
    if (focused && TabFrom(focused, next)) return true;
    const std::vector<QWidget*> stops = TabStops();
    if (stops.empty()) return true;
    const auto it = std::find(stops.begin(), stops.end(), focused);
    const std::size_t count = stops.size();
    std::size_t at = next ? 0 : count - 1;
    if (it != stops.end()) {
        const auto here = static_cast<std::size_t>(it - stops.begin());
        at = next ? (here + 1) % count : (here + count - 1) % count;
    }
    TabTo(stops[at], next);
    // Handled here in every case: Tab never leaves the page.
    return true;
}

}  // namespace orv
