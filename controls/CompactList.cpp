#include "controls/CompactList.h"

#include <QApplication>
#include <QComboBox>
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

void CompactList::Apply(QComboBox& list, int visibleItems) {
    list.setMaxVisibleItems(visibleItems);
    list.setStyle(SharedStyle());
}

}  // namespace orv
