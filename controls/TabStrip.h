// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tab strip above a page area, drawn in one of three modes: 0 by the style
// (the system look), 1 with owner-drawn tab contents over the style's tab
// shapes, 2 entirely by the control (background, page frame and tabs). Tabs
// are added with AddTab and selected with SetCurSel; a selection made by the
// user (mouse or arrow keys) is reported with currentChanged.

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <optional>

namespace orv {

class TabStrip : public QWidget {
    Q_OBJECT

public:
    explicit TabStrip(QWidget* parent = nullptr, int id = 0);

    void SetId(int id) { id_ = id; }
    int Id() const { return id_; }

    // Appends a tab; `image` indexes the image list (-1: none). Returns its index.
    int AddTab(const QString& text, int image = -1);
    void SetTabText(int index, const QString& text);
    QString TabText(int index) const;
    void RemoveAllTabs();
    int Count() const { return static_cast<int>(tabs_.size()); }
    // Selects a tab without a notification (as the program does); -1 for none.
    void SetCurSel(int index);
    int GetCurSel() const { return current_; }
    void SetImageList(const QList<QPixmap>& images);

    // 0, 1 or 2; any other mode is refused (false) and changes nothing.
    bool SetDrawMode(int mode);
    int GetDrawMode() const { return drawMode_; }
    // The colour behind the tabs; no value means the button-face colour.
    void SetBackColour(std::optional<QColor> colour);
    QColor BackColour() const;
    // Every tab this wide instead of as wide as its caption (0: by caption).
    void SetFixedTabWidth(int width);
    void SetTabHeight(int height);

    // A tab's rectangle in the tab row.
    QRect TabRect(int index) const;
    // The page area inside the frame below the tab row, where pages go.
    QRect PageRect() const;
    int TabAt(QPoint point) const;

    // Channel-wise on 8-bit red, green and blue, truncated.
    static QColor Darker(QColor colour, double factor);   // 0 < factor < 1
    static QColor Lighter(QColor colour, double factor);  // factor > 1, at most 255

    QSize sizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    struct Tab {
        QString text;
        int image = -1;
    };
    const Tab& TabAtIndex(int index) const { return tabs_.at(index); }
    const QList<QPixmap>& Images() const { return images_; }
    bool KeyboardFocus() const { return keyboardFocus_ && hasFocus(); }

    // Mode 2: the frame around the page area.
    virtual void DrawMainBorder(QPainter& painter, const QRect& frame);
    // Modes 1 and 2: a tab's face and contents in `rect`.
    virtual void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
    // Mode 2: a tab's border lines.
    virtual void DrawItemBorder(QPainter& painter, int index, const QRect& rect, bool selected);
    // The colour a tab's face starts from.
    virtual QColor TabColour(bool selected) const;
    // Width a tab needs for its contents.
    virtual int TabContentWidth(int index) const;

private:
    void SelectByUser(int index);
    void PaintStyled(QPainter& painter, bool ownerItems);
    void PaintOwn(QPainter& painter);
    int RowHeight() const;

    int id_ = 0;
    QList<Tab> tabs_;
    QList<QPixmap> images_;
    int current_ = -1;
    int drawMode_ = 0;
    std::optional<QColor> backColour_;
    int fixedTabWidth_ = 0;
    int tabHeight_ = 0;
    bool keyboardFocus_ = false;
};

}  // namespace orv
