// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small edit box beside a slider or in a band strip where a frequency, a Q
// or a linear value is typed. It holds a raw value, shows it through its
// numeric-edit display kind, turns typed text back into a raw value, steps with
// the arrow keys and the wheel, and tells its parent when a value was
// committed (numEditCommit, delivered at once). Left and Right are reported
// with the posted numEditArrow. A paired slider shows its thumb focused while
// the edit has the focus. The text shows from its start; a number too wide
// for the edit shows with fewer decimals (a Q of 102.000 reads 102.0 in a
// band strip), which reads back as the same value.

#include <QLineEdit>
#include <QPointer>
#include <string>

#include "dsp/DisplayKinds.h"

namespace orv {

class BitmapSlider;

class NumEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit NumEdit(QWidget* parent = nullptr, int id = 0);

    void SetId(int id) { id_ = id; }
    int Id() const { return id_; }

    // Sets both bounds and the value to the minimum.
    void SetRange(int min, int max);
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    // Display kind (4 frequency, 11 Q, 10/23/24/25/26/30/32 linear) and the
    // unit appended to frequency texts; shows the value in the new kind.
    void SetKind(int kind, const QString& unit = QString());
    int GetKind() const { return kind_; }
    // Linear kinds: shown number = value x step - offset.
    void SetStep(double step) { step_ = step; }
    void SetOffset(double offset) { offset_ = offset; }
    void SetSlider(BitmapSlider* slider) { slider_ = slider; }
    BitmapSlider* GetSlider() const { return slider_; }
    // The slider whose value this edit shows on its page (the paired slider
    // when there is one): a new value shown is announced as its change too.
    void SetShownSlider(QWidget* slider) { shownSlider_ = slider; }

    // Values outside the range are ignored.
    void SetValue(int value);
    // The value, after taking in text the user typed and did not commit yet
    // (a number outside the range leaves the value as it was).
    int GetValue();
    // The value as it stands, without reading pending text.
    int Value() const { return value_; }
    bool IsModified() const { return modified_; }
    // Shows the value as text by the kind.
    void Redisplay();
    // The text the edit shows for `value` by its kind, in full (before it is
    // shortened to fit the edit); empty outside the range.
    QString TextOf(int value) const;

signals:
    // WM_NUMEDIT_COMMIT: a value was committed (focus loss after a change, an
    // arrow step, the wheel), and on every left-button press in the edit.
    void numEditCommit(int id);
    // WM_NUMEDIT_ARROW (posted): Left or Right was pressed; key is Qt::Key_Left
    // or Qt::Key_Right.
    void numEditArrow(int id, int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kWheelNotch = 120;
    // The line edit keeps this many pixels free on either side of its text.
    static constexpr int kLineEditMargin = 2;
    // Pixels the text may take inside the frame and padding.
    int TextRoom() const;
    // The text as shown: a number too wide for the edit with fewer decimals.
    QString Fitted(const QString& text) const;
    static bool AcceptedCharacters(const QString& text);
    NumEditFormat Format() const;
    std::string Typed() const;
    void Commit();
    void Step(int delta);

    int id_ = 0;
    int value_ = 0;
    int min_ = 0;
    int max_ = 0;
    int kind_ = 0;
    double step_ = 1.0;
    double offset_ = 0.0;
    std::string unit_;
    bool modified_ = false;
    short wheelSum_ = 0;
    BitmapSlider* slider_ = nullptr;
    QPointer<QWidget> shownSlider_;
};

}  // namespace orv
