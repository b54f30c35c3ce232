// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The push button of all pages: one of six face bitmaps stretched to the
// button, chosen by the checked look, the hover and the pressed mouse button,
// with the caption centred on top. It never toggles by itself: a page that
// uses it as a switch changes its own parameter in the click handler and then
// shows the new state with SetChecked. Clicks arrive as clicked() and as
// buttonClicked(id).

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <array>
#include <optional>

namespace orv {

class BitmapButton : public QPushButton {
    Q_OBJECT

public:
    // The six faces: released normal, released hover, released hover with
    // the mouse button down, checked normal, checked hover, checked hover down.
    enum Face { kReleased, kReleasedHover, kReleasedDown, kChecked, kCheckedHover, kCheckedDown };
    static constexpr QRgb kDisabledTextColour = 0x999999;

    explicit BitmapButton(QWidget* parent = nullptr, int id = 0);
    BitmapButton(const QString& caption, QWidget* parent = nullptr, int id = 0);

    void SetId(int id) { id_ = id; }
    int Id() const { return id_; }

    // The caption in both languages, for what names the button's doing in
    // the other language too (the undo menu); text() is the one shown.
    void SetCaptions(const QString& chinese, const QString& english) {
        chineseCaption_ = chinese;
        englishCaption_ = english;
    }
    const QString& ChineseCaption() const { return chineseCaption_; }
    const QString& EnglishCaption() const { return englishCaption_; }

    // Face bitmaps by resource number (0 = none: the button-face colour).
    // A zero for d, e or f takes the bitmap of a, b or c.
    void SetBitmaps(int a, int b, int c, int d = 0, int e = 0, int f = 0);
    // Faces of the released and the checked state while disabled.
    void SetDisabledBitmaps(int released, int checked);
    // Caption colours per face; an invalid colour keeps the default.
    void SetTextColours(const std::array<QColor, 6>& colours);
    void SetTextFont(Face face, const QFont& font);
    // Disabled captions in 0x999999 (the default) or embossed.
    void SetColouredDisabledText(bool coloured);
    void SetDisabledTextColour(QColor colour);

    // Shows the checked look; redraws only when the value changes. A button
    // shown checked or released is a switch to assistive tools, which read
    // its state.
    void SetChecked(bool checked);
    bool GetChecked() const { return checked_; }
    bool IsSwitch() const { return switch_; }
    // One of a group of buttons of which one is chosen (channel, effect,
    // scene): a radio button to assistive tools.
    void SetChoice(bool choice) { choice_ = choice; }
    bool IsChoice() const { return choice_; }
    void SetHandCursor(bool hand);

    bool IsHover() const { return hover_; }
    bool IsMouseDown() const { return mouseDown_; }
    // The face drawn in the current state, and its bitmap (0 = none).
    Face CurrentFace() const;
    int CurrentBitmap() const;

    QSize sizeHint() const override;

signals:
    void buttonClicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void nextCheckState() override {}

private:
    void Init();
    void UpdateCursor();
    void DrawCaption(QPainter& painter, const QRect& area, Face face) const;

    QString chineseCaption_;
    QString englishCaption_;
    int id_ = 0;
    std::array<int, 6> bitmaps_{};
    std::array<int, 2> disabledBitmaps_{};
    std::array<QColor, 6> textColours_{};
    std::array<std::optional<QFont>, 6> fonts_{};
    QColor disabledTextColour_{QColor::fromRgb(kDisabledTextColour)};
    bool colouredDisabledText_ = true;
    bool checked_ = false;
    bool switch_ = false;
    bool choice_ = false;
    bool hover_ = false;
    bool mouseDown_ = false;
    bool handCursor_ = true;
    bool keyboardFocus_ = false;
};

}  // namespace orv
