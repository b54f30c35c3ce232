// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TabStrip.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <algorithm>
#include <utility>

#include "controls/ControlAccessibility.h"

namespace orv {

namespace {

// Truncates toward zero before limiting to 0..255: 201 * 0.5 = 100.5 gives 100, and 200 * 1.5 =
// 300 gives 255.
int Channel(double value) {
    return std::clamp(static_cast<int>(value), 0, 255);
}

// Left margin of the tab row, and the frame between the row and the pages.
constexpr int kRowIndent = 2;
constexpr int kFrame = 2;

}  // namespace

// StrongFocus takes focus by Tab as well as by click, which the arrow keys need. With no system
// background, pixels that paintEvent leaves alone are not filled by Qt first.
TabStrip::TabStrip(QWidget* parent, int id) : QWidget(parent), id_(id) {
    ControlAccessibility::Install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

// The factor alone sets the direction: below 1 darkens, above 1 brightens. Alpha is not carried
// over, so the result is opaque.
QColor TabStrip::Darker(QColor colour, double factor) {
    return QColor(Channel(colour.red() * factor), Channel(colour.green() * factor),
                  Channel(colour.blue() * factor));
}

// Channels saturate separately, so a bright colour may shift in hue; black stays black whatever
// the factor.
QColor TabStrip::Lighter(QColor colour, double factor) {
    return QColor(Channel(colour.red() * factor), Channel(colour.green() * factor),
                  Channel(colour.blue() * factor));
}

int TabStrip::AddTab(const QString& text, int image) {
    tabs_.append(Tab{text, image});
    // -1 means no selection. The first tab added becomes current silently, without currentChanged.
    if (current_ < 0) current_ = 0;
    updateGeometry();
    update();
    return Count() - 1;
}

void TabStrip::SetTabText(int index, const QString& text) {
    if (index < 0 || index >= Count()) return;
    tabs_[index].text = text;
    update();
}

QString TabStrip::TabText(int index) const {
    return index >= 0 && index < Count() ? tabs_.at(index).text : QString();
}

void TabStrip::RemoveAllTabs() {
    tabs_.clear();
    current_ = -1;
    update();
}

// Selection by the program: -1 clears it, other indexes out of range are ignored, and
// currentChanged is not emitted, unlike in SelectByUser. A slot on that signal may therefore call
// this without triggering itself.
void TabStrip::SetCurSel(int index) {
    if (index < -1 || index >= Count()) return;
    const int was = std::exchange(current_, index);
    update();
    if (was != index) ControlAccessibility::TabChosen(*this, was);
}

void TabStrip::SetImageList(const QList<QPixmap>& images) {
    images_ = images;
    update();
}

bool TabStrip::SetDrawMode(int mode) {
    if (mode < 0 || mode > 2) {
        qWarning("TabStrip::SetDrawMode: draw mode %d refused (0..2)", mode);
        return false;
    }
    drawMode_ = mode;
    // The mode affects tab widths as well as looks, since TabContentWidth adds the style's padding
    // in modes 0 and 1.
    updateGeometry();
    update();
    return true;
}

void TabStrip::SetBackColour(std::optional<QColor> colour) {
    backColour_ = colour;
    update();
}

QColor TabStrip::BackColour() const {
    // Without a colour of its own the strip reads the palette at each call, so it follows palette
    // changes.
    return backColour_ ? *backColour_ : palette().color(QPalette::Button);
}

void TabStrip::SetFixedTabWidth(int width) {
    // Zero, or a negative width brought up to zero, means that each tab is measured from its
    // content.
    fixedTabWidth_ = std::max(0, width);
    updateGeometry();
    update();
}

void TabStrip::SetTabHeight(int height) {
    tabHeight_ = std::max(0, height);
    updateGeometry();
    update();
}

// --- Geometry --------------------------------------------------------------

int TabStrip::RowHeight() const {
    // An unset height follows the font: a font 15 pixels high gives a row of 25.
    return tabHeight_ > 0 ? tabHeight_ : fontMetrics().height() + 10;
}

// The index must be valid, as it is not checked here. A caption 40 pixels wide gives 60, or 79
// with an image that exists in the list, before any style padding.
int TabStrip::TabContentWidth(int index) const {
    const Tab& tab = tabs_.at(index);
    int width = fontMetrics().horizontalAdvance(tab.text) + 20;
    if (tab.image >= 0 && tab.image < images_.size()) width += 19;
    // The style's tab shapes need their own padding around the caption.
    if (drawMode_ != 2) width += style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
    return width;
}

// Adds up the widths of the tabs before this one. With a fixed width of 80, tab 2 starts at 2 +
// 160 = 162. An index out of range gives an empty rectangle, which PaintStyled relies on when
// nothing is selected.
QRect TabStrip::TabRect(int index) const {
    if (index < 0 || index >= Count()) return {};
    int x = kRowIndent;
    for (int i = 0; i < index; ++i) x += fixedTabWidth_ ? fixedTabWidth_ : TabContentWidth(i);
    const int width = fixedTabWidth_ ? fixedTabWidth_ : TabContentWidth(index);
    return QRect(x, 0, width, RowHeight());
}

// In a 300 x 200 strip with a row of 25, the page is 296 x 171 at (2, 27).
QRect TabStrip::PageRect() const {
    return QRect(0, RowHeight(), width(), height() - RowHeight())
        .adjusted(kFrame, kFrame, -kFrame, -kFrame);
}

int TabStrip::TabAt(QPoint point) const {
    for (int i = 0; i < Count(); ++i) {
        if (TabRect(i).contains(point)) return i;
    }
    return -1;
}

QSize TabStrip::sizeHint() const {
    // QRect::right() is the last pixel inside the rectangle, hence the + 1.
    const int row = Count() ? TabRect(Count() - 1).right() + 1 : 100;
    return QSize(std::max(row + kRowIndent, 200), RowHeight() + 120);
}

// --- Input -----------------------------------------------------------------

void TabStrip::SelectByUser(int index) {
    // The key handler relies on this check: Left on the first tab asks for -1 and Right on the
    // last asks for Count(), so selection stops at the ends instead of wrapping. On an empty strip
    // Home and End are refused too.
    if (index < 0 || index >= Count() || index == current_) return;
    const int was = std::exchange(current_, index);
    update();
    ControlAccessibility::TabChosen(*this, was);
    // Emitted last, so that slots already see the new index in current_.
    emit currentChanged(index);
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = TabAt(event->position().toPoint());
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Cleared here because setFocus brings no focusInEvent when the strip already has the focus,
    // for instance after arrow keys were used.
    keyboardFocus_ = false;
    setFocus(Qt::MouseFocusReason);
    SelectByUser(index);
}

void TabStrip::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            SelectByUser(current_ - 1);
            break;
        case Qt::Key_Right:
            SelectByUser(current_ + 1);
            break;
        case Qt::Key_Home:
            SelectByUser(0);
            break;
        case Qt::Key_End:
            SelectByUser(Count() - 1);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // Reached by the four navigation keys even if the selection stayed put, so the repaint below
    // cannot be left to SelectByUser.
    keyboardFocus_ = true;
    update();
    event->accept();
}

void TabStrip::focusInEvent(QFocusEvent* event) {
    // Only focus that arrives by keyboard sets the flag; a click or a window activation clears it.
    keyboardFocus_ = event->reason() == Qt::TabFocusReason ||
                     event->reason() == Qt::BacktabFocusReason ||
                     event->reason() == Qt::ShortcutFocusReason;
    update();
    QWidget::focusInEvent(event);
    ControlAccessibility::TabFocused(*this);
}

void TabStrip::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void TabStrip::changeEvent(QEvent* event) {
    // Row height and tab widths are measured from the font, so the size hint changes with it.
    if (event->type() == QEvent::FontChange) updateGeometry();
    update();
    QWidget::changeEvent(event);
}

// --- Painting --------------------------------------------------------------

QColor TabStrip::TabColour(bool) const {
    return BackColour();
}

void TabStrip::DrawMainBorder(QPainter& painter, const QRect& frame) {
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more each way than its rectangle; the -1
    // keeps the border inside the frame.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

void TabStrip::DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) {
    // In mode 1 the style has already drawn the tab's shape, which a fill would cover.
    if (drawMode_ == 2) painter.fillRect(rect, TabColour(selected));
    painter.setPen(palette().color(QPalette::WindowText));
    const QString text = fontMetrics().elidedText(tabs_.at(index).text, Qt::ElideRight,
                                                  rect.width() - 6, Qt::TextSingleLine);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// The bottom side stays open, so that the selected tab runs into the page area.
void TabStrip::DrawItemBorder(QPainter& painter, int, const QRect& rect, bool) {
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

void TabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (drawMode_ == 2) {
        PaintOwn(painter);
    } else {
        PaintStyled(painter, drawMode_ == 1);
    }
}

void TabStrip::PaintStyled(QPainter& painter, bool ownerItems) {
    // The pane starts under the tab row, overlapped by it as the style wants.
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The height grows by what the top rises: with a row of 25, an overlap of 2 and a height of
    // 200, the pane spans y 23 to 199.
    frame.rect = QRect(0, RowHeight() - overlap, width(), height() - RowHeight() + overlap);
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    QRect row;
    for (int i = 0; i < Count(); ++i) row = row.united(TabRect(i));
    frame.tabBarRect = row;
    frame.tabBarSize = row.size();
    frame.selectedTabRect = TabRect(current_);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);

    auto drawTab = [&](int i) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.rect = TabRect(i);
        option.shape = QTabBar::RoundedNorth;
        // With owner items the caption is left to DrawItem.
        option.text = ownerItems ? QString() : TabText(i);
        option.position = Count() == 1       ? QStyleOptionTab::OnlyOneTab
                          : i == 0           ? QStyleOptionTab::Beginning
                          : i == Count() - 1 ? QStyleOptionTab::End
                                             : QStyleOptionTab::Middle;
        const bool selected = i == current_;
        if (selected) option.state |= QStyle::State_Selected;
        if (selected && KeyboardFocus()) option.state |= QStyle::State_HasFocus;
        style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, this);
        if (ownerItems) {
            DrawItem(painter, i, TabRect(i), selected);
        } else {
            style()->drawControl(QStyle::CE_TabBarTabLabel, &option, &painter, this);
        }
    };
    // The selected tab is drawn last, so that neighbours cannot cover the parts where it overlaps
    // them.
    for (int i = Count() - 1; i >= 0; --i) {
        if (i != current_) drawTab(i);
    }
    if (current_ >= 0) drawTab(current_);
}

void TabStrip::PaintOwn(QPainter& painter) {
    // The tab row's background and the page area.
    QRect row;
    for (int i = 0; i < Count(); ++i) row = row.united(TabRect(i));
    const QColor back = BackColour();
    // The margin reaches above and below the row, hence the clipping to the widget; without tabs
    // there is no row to fill.
    if (!row.isNull()) painter.fillRect(row.adjusted(-2, -3, 2, 3).intersected(rect()), back);
    const QRect frame(0, RowHeight(), width(), height() - RowHeight());
    painter.fillRect(frame, back);
    // Then the frame of the page area.
    DrawMainBorder(painter, frame);
    // Then the tabs behind, from the last to the first, then the selected one in
    // front of them and over the frame's top line.
    for (int i = Count() - 1; i >= 0; --i) {
        if (i == current_) continue;
        // Tabs behind start two pixels lower, so the selected one stands taller.
        const QRect tab = TabRect(i).adjusted(0, 2, 0, 0);
        DrawItem(painter, i, tab, false);
        DrawItemBorder(painter, i, tab, false);
    }
    if (current_ >= 0) {
        // Two extra pixels at the bottom let the fill in DrawItem erase the frame's top line under
        // this tab: with a row of 25 the line is at y 25 and the tab reaches 26.
        const QRect tab = TabRect(current_).adjusted(0, 0, 0, 2);
        DrawItem(painter, current_, tab, true);
        DrawItemBorder(painter, current_, tab, true);
        if (KeyboardFocus()) {
            QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(tab.adjusted(3, 3, -4, -5));
        }
    }
}

}  // namespace orv
