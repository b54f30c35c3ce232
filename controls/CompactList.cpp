// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/CompactList.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComplex>

namespace orv {

namespace {

// The window style with the list's arrow and text field laid out anew; the
// style draws both where these say.
class CompactListStyle : public QProxyStyle {
public:
    // The proxy owns its base, so it gets a copy of the window style.
    CompactListStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl sub, const QWidget* widget) const override {
        if (control != CC_ComboBox)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const QRect whole = option->rect;
        const QRect arrow(whole.right() - CompactList::kArrowWidth, whole.top() + 1,
                          CompactList::kArrowWidth, whole.height() - 2);
        switch (sub) {
            case SC_ComboBoxArrow:
                return arrow;
            case SC_ComboBoxEditField:
                return QRect(whole.left() + 3, whole.top() + 1, arrow.left() - whole.left() - 4,
                             whole.height() - 2);
            default:
                return QProxyStyle::subControlRect(control, option, sub, widget);
        }
    }
};

QStyle* SharedStyle() {
    // One style for every list, made when the first list is, after the
    // program chose its window style; the application deletes it at the end.
    static QPointer<CompactListStyle> style;
    if (!style) {
        style = new CompactListStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

CompactList::CompactList(QWidget* parent, int visibleItems) : QComboBox(parent) {
    setMaxVisibleItems(visibleItems);
}

QRect CompactList::TextField() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return SharedStyle()->subControlRect(QStyle::CC_ComboBox, &option,
                                         QStyle::SC_ComboBoxEditField, this);
}

void CompactList::paintEvent(QPaintEvent*) {
    // As the toolkit paints a list, through the narrow-arrow style.
    QStyle* style = SharedStyle();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    style->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, this);
}

}  // namespace orv
