// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The differences between two tunings as a table: one row per differing
// parameter, named by the pages' captions (its dotted name on hover), with
// both values as the pages' controls show them, under a row per section that
// names the section and counts its rows, every row open. The output channels'
// differences of each output scene ("Sing", "Disco", "Decode") come under a
// row of that scene, which says whether it is the one in use. With check
// boxes (the compare table) every row, section and scene has one, a group's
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
    // `headerA`, `headerB`: the columns of the two tunings' values;
    // `sceneInUse`: the output scene (1..3) whose set the processor plays.
    DifferenceTable(const std::vector<ParameterDifference>& differences, const QString& headerA,
                    const QString& headerB, bool uiChinese, bool checkable, int sceneInUse = 1,
                    QWidget* parent = nullptr);

    // The parameters whose rows are checked, in table order.
    std::vector<ParameterChoice> Checked() const;
    // Checks or clears the row of a parameter (of an output set: scene 1..3),
    // or every row of a section (of a scene's outputs).
    void SetChecked(const ParameterRow& entry, bool checked, int scene = 0);
    void SetSectionChecked(ParameterSection section, bool checked, int scene = 0);

    // The section's name as the window shows it.
    static QString SectionTitle(ParameterSection section, bool uiChinese);
    // The title of a scene's group: "Sing (in use)", "Disco (sent when chosen)".
    static QString SceneTitle(int scene, bool inUse, bool uiChinese);

private:
    // Every parameter row, in table order.
    std::vector<QTreeWidgetItem*> Rows() const;
};

}  // namespace orv
