// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question when a link opens while the tool holds changes the processor
// has not received (ReconnectChoice): how many of the tool's changes did not
// arrive (the first names), in how many parameters the two disagree, and the
// choice:
//   "Send my changes to the processor"  the tool's values win
//   "Use the processor's values"        the tool takes the read-back
//   "Show the differences"              the list by parameter name with both
//                                       values, then the same two choices
// Escape (or closing the window) chooses neither: the link is closed again
// and the tool keeps its values, nothing sent and nothing replaced.
//
// Keyboard: Tab moves between the buttons, Space or Enter presses the one
// with the focus; "Show the differences" has it first.

#include <QDialog>
#include <optional>

#include "session/ReconnectChoice.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace orv {

class DifferenceTable;

class ReconnectDialog : public QDialog {
    Q_OBJECT

public:
    ReconnectDialog(const ReconnectQuestion& question, bool uiChinese, QWidget* parent = nullptr);

    // The choice made; nothing while open, or after Escape.
    std::optional<ReconnectChoice> Choice() const { return choice_; }
    // Opens the list of differences under the text.
    void ShowDifferences();

    QLabel& Message() const { return *message_; }
    QPushButton& SendMineButton() const { return *sendMine_; }
    QPushButton& UseProcessorButton() const { return *useProcessor_; }
    QPushButton& ShowDifferencesButton() const { return *showDifferences_; }
    // Null until the differences are shown.
    DifferenceTable* Table() const { return table_; }
    // The room the dialog fits into (DialogRoom of its parent at first); it
    // is made as large as its content wants within it, its message and table
    // scrolling when there is less.
    void SetRoom(QSize room);
    QScrollArea& MessageArea() const { return *messageArea_; }

    // The message text: counts, the first unsent names, the question.
    static QString MessageText(const ReconnectQuestion& question, bool uiChinese);

private:
    void Choose(ReconnectChoice choice);
    void Fit();

    ReconnectQuestion question_;
    bool uiChinese_;
    std::optional<ReconnectChoice> choice_;
    QLabel* message_ = nullptr;
    QScrollArea* messageArea_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QSize room_;
    QPushButton* sendMine_ = nullptr;
    QPushButton* useProcessor_ = nullptr;
    QPushButton* showDifferences_ = nullptr;
    DifferenceTable* table_ = nullptr;
};

}  // namespace orv
