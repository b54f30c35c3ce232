// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The differences between two tunings as a table: one row per differing
// parameter with both values as the pages show them, under a row per section
// that names the section and counts its rows, every row open. With check
// boxes (the compare table) every row and every section has one, a section's
// box checking all its rows, and nothing is checked at first; without them
// (the reconnect question) the table only shows.

#include <QString>
#include <QTreeWidget>
#include <vector>

#include "image/ParameterDifference.h"

namespace orv {

class DifferenceTable : public QTreeWidget {
    Q_OBJECT

public:
    // `headerA`, `headerB`: the columns of the two tunings' values.
    DifferenceTable(const std::vector<ParameterDifference>& differences, const QString& headerA,
                    const QString& headerB, bool uiChinese, bool checkable,
                    QWidget* parent = nullptr);

    // The parameters whose rows are checked, in table order.
    std::vector<const ParameterEntry*> Checked() const;
    // Checks or clears the row of a parameter, or every row of a section.
    void SetChecked(const ParameterEntry& entry, bool checked);
    void SetSectionChecked(ParameterSection section, bool checked);

    // The section's name as the window shows it.
    static QString SectionTitle(ParameterSection section, bool uiChinese);
};

}  // namespace orv
