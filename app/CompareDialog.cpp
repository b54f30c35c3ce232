// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CompareDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogRoom.h"
#include "controls/Artwork.h"

namespace orv {

// Wraps a checkable DifferenceTable in a dialog with an introduction and two buttons. The table
// holds the check states, and the dialog passes queries and changes on to it. Each item change
// leads back to UpdateApplyButton, so the apply button follows the table. Accepting only closes
// the dialog; the caller then reads Checked().
QString CompareDialog::SectionTitle(ParameterSection section, bool uiChinese) {
    return DifferenceTable::SectionTitle(section, uiChinese);
}

CompareDialog::CompareDialog(const std::vector<ParameterDifference>& differences,
                             const QString& otherName, bool uiChinese, int sceneInUse,
                             QWidget* parent)
    : QDialog(parent), uiChinese_(uiChinese) {
    auto text = [uiChinese](const char* chinese, const char* english) {
        return QString::fromUtf8(uiChinese ? chinese : english);
    };
    setWindowTitle(text("比较", "Compare"));
    setWindowIcon(Artwork::Icon(128));

    auto* intro =
        new QLabel(text("勾选要从 %1 取过来的参数，然后按“应用所选”。",
                        "Check the parameters to bring over from %1, then press Apply selected.")
                       .arg(otherName),
                   this);
    intro->setWordWrap(true);

    table_ = new DifferenceTable(differences, text("当前", "Current"), otherName, uiChinese, true,
                                 sceneInUse, this);
    // The slot uses apply_, which is created just below, so no item may change in between. A
    // group's box that changes its rows also arrives here.
    connect(table_, &QTreeWidget::itemChanged, this, [this] { UpdateApplyButton(); });

    auto* buttons = new QDialogButtonBox(this);
    apply_ = buttons->addButton(text("应用所选", "Apply selected"), QDialogButtonBox::AcceptRole);
    buttons->addButton(text("取消", "Cancel"), QDialogButtonBox::RejectRole);
    apply_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    // Comes after the layout is filled, because FitDialog asks the dialog and its layout for their
    // sizes.
    SetRoom(DialogRoom(parent));
    // No row is checked yet, so this disables the apply button.
    UpdateApplyButton();
    // Lets the arrow keys and Space work in the table at once, without a click or Tab first.
    table_->setFocus();
}

std::vector<ParameterChoice> CompareDialog::Checked() const {
    return table_->Checked();
}

void CompareDialog::SetChecked(const ParameterRow& entry, bool checked, int scene) {
    table_->SetChecked(entry, checked, scene);
}

void CompareDialog::SetSectionChecked(ParameterSection section, bool checked, int scene) {
    table_->SetSectionChecked(section, checked, scene);
}

void CompareDialog::SetRoom(QSize room) {
    // The table scrolls: a few of its rows are all it needs.
    table_->setMinimumHeight(0);
    FitDialog(*this, room, {640, 520});
}

void CompareDialog::UpdateApplyButton() {
    // The whole table is asked each time, so clearing the last checked row disables the button
    // again.
    apply_->setEnabled(!Checked().empty());
}

}  // namespace orv
