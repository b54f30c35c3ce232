// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of the differences between the current mode and another tuning
// (a mode file or the kept B): one row per differing parameter with both
// values as the pages show them, grouped under a row per section. Every row
// and every section has a check box (a section's box checks all its rows);
// nothing is checked at first. "Apply selected" closes the dialog with the
// checked parameters; nothing is changed or sent before that.
//
// Keyboard: the arrows move through the table, Space checks the row, Enter
// applies, Escape cancels.

#include <QDialog>
#include <vector>

#include "app/DifferenceTable.h"
#include "image/ParameterDifference.h"

class QPushButton;

namespace orv {

class CompareDialog : public QDialog {
    Q_OBJECT

public:
    // `otherName`: the header of the other tuning's column (a file name, "B").
    // `sceneInUse`: the output scene the current mode plays (1..3).
    CompareDialog(const std::vector<ParameterDifference>& differences, const QString& otherName,
                  bool uiChinese, int sceneInUse = 1, QWidget* parent = nullptr);

    // The parameters whose rows are checked, in table order.
    std::vector<ParameterChoice> Checked() const;
    // Checks or clears the row of a parameter, or every row of a section
    // (scene: of that scene's output set).
    void SetChecked(const ParameterRow& entry, bool checked, int scene = 0);
    void SetSectionChecked(ParameterSection section, bool checked, int scene = 0);

    QTreeWidget& Table() const { return *table_; }
    // The room the dialog fits into (DialogRoom of its parent at first).
    void SetRoom(QSize room);
    QPushButton& ApplyButton() const { return *apply_; }

    // The section's name as the window shows it.
    static QString SectionTitle(ParameterSection section, bool uiChinese);

private:
    void UpdateApplyButton();

    DifferenceTable* table_ = nullptr;
    QPushButton* apply_ = nullptr;
    bool uiChinese_ = false;
};

}  // namespace orv
