#include "pages/TablePage.h"

#include <QKeyEvent>

#include "controls/DialogUnits.h"
#include "pages/PageLook.h"

namespace orv {

TablePage::TablePage(PageHost& host, QSize dialogSize, QWidget* parent)
    : TabPage(host, parent), builder_(*this, *this, &host.Models()), dialogSize_(dialogSize) {
    PageLook::Apply(*this);
    setFocusPolicy(Qt::ClickFocus);
    resize(sizeHint());
}

QSize TablePage::sizeHint() const {
    return DialogUnits::ToPixels(dialogSize_);
}

void TablePage::ApplyLanguage() {
    builder_.ApplyLanguage(Host().UiChinese(), Host().FullMode());
}

void TablePage::ApplyMode() {
    builder_.ApplyMode(Host().UiChinese(), Host().FullMode());
}

void TablePage::keyPressEvent(QKeyEvent* event) {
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

bool TablePage::focusNextPrevChild(bool) {
    return true;
}

}  // namespace orv
