// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plain text edit of the system page (mode names, passwords). It takes
// single-byte (ASCII) characters only, so that what is typed fits the
// processor's byte fields, and reports every typed character to its parent
// with editChanged; text set by the program is not reported. A masked edit
// shows bullets for passwords.

#include <QLineEdit>

namespace orv {

class AsciiEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr QRgb kBackColour = 0xFAFAFA;

    explicit AsciiEdit(QWidget* parent = nullptr, int id = 0, bool masked = false);

    void SetId(int id) { id_ = id; }
    int Id() const { return id_; }
    void SetMasked(bool masked);
    bool IsMasked() const { return echoMode() == QLineEdit::Password; }
    // True when every character is a printable ASCII character.
    static bool IsSingleByteText(const QString& text);

signals:
    // The user changed the text: once per typed character (Backspace
    // included), and once for a paste, a cut or an undo.
    void editChanged(int id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int id_ = 0;
    bool inKey_ = false;
};

}  // namespace orv
