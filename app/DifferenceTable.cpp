// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DifferenceTable.h"

#include <QHeaderView>
#include <array>
#include <optional>

#include "controls/Artwork.h"

namespace orv {
namespace {

struct SectionName {
    const char* chinese;
    const char* english;
};

// In the order of kParameterSections.
constexpr std::array<SectionName, kParameterSections.size()> kSectionNames = {{
    {"音乐左", "Music L"},
    {"音乐右", "Music R"},
    {"话筒左", "Mic L"},
    {"话筒右", "Mic R"},
    {"回声A", "Echo A"},
    {"回声B", "Echo B"},
    {"混响", "Reverb"},
    {"动态均衡 左", "Dynamic EQ L"},
    {"动态均衡 右", "Dynamic EQ R"},
    {"主左", "Main L"},
    {"主右", "Main R"},
    {"中置", "Center"},
    {"超低音", "SUB"},
    {"后置左", "Rear L"},
    {"后置右", "Rear R"},
    {"环绕左", "Surround L"},
    {"环绕右", "Surround R"},
    {"场景与同步", "Scene and links"},
    {"系统", "System"},
}};

constexpr int kEntryRole = Qt::UserRole;
constexpr int kSectionRole = Qt::UserRole + 1;

QString Shown(const ParameterEntry& entry, const std::string& value) {
    QString text = QString::fromStdString(value);
    if (!entry.unit.empty() && value != "OFF" && value.rfind("raw:", 0) != 0)
        text += QLatin1Char(' ') + QString::fromStdString(entry.unit);
    return text;
}

const ParameterEntry* EntryOf(const QTreeWidgetItem& row) {
    return static_cast<const ParameterEntry*>(row.data(0, kEntryRole).value<const void*>());
}

}  // namespace

QString DifferenceTable::SectionTitle(ParameterSection section, bool uiChinese) {
    const SectionName& name = kSectionNames[static_cast<std::size_t>(section)];
    return QString::fromUtf8(uiChinese ? name.chinese : name.english);
}

DifferenceTable::DifferenceTable(const std::vector<ParameterDifference>& differences,
                                 const QString& headerA, const QString& headerB, bool uiChinese,
                                 bool checkable, QWidget* parent)
    : QTreeWidget(parent) {
    setColumnCount(3);
    setHeaderLabels({QString::fromUtf8(uiChinese ? "参数" : "Parameter"), headerA, headerB});
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    // The dark palette draws the check boxes' frames too faintly to find.
    if (checkable)
        setStyleSheet(
            QStringLiteral("QTreeView::indicator { width: 11px; height: 11px; border: 1px solid "
                           "#9aa3ac; background: #0f1215; }"
                           "QTreeView::indicator:checked { background: %1; }"
                           "QTreeView::indicator:indeterminate { background: #3d5f6e; }")
                .arg(QColor::fromRgb(Artwork::kAccent).name()));
    QTreeWidgetItem* group = nullptr;
    std::optional<ParameterSection> groupSection;
    for (const ParameterDifference& d : differences) {
        if (!groupSection || *groupSection != d.section) {
            groupSection = d.section;
            group = new QTreeWidgetItem(this);
            if (checkable) {
                group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
                group->setCheckState(0, Qt::Unchecked);
            }
            group->setData(0, kSectionRole, static_cast<int>(d.section));
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
        }
        auto* row = new QTreeWidgetItem(group);
        if (checkable) {
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Unchecked);
        }
        row->setText(0, QString::fromStdString(d.entry->name));
        row->setText(1, Shown(*d.entry, d.valueA));
        row->setText(2, Shown(*d.entry, d.valueB));
        row->setData(0, kEntryRole, QVariant::fromValue(static_cast<const void*>(d.entry)));
    }
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = topLevelItem(i);
        const auto section = static_cast<ParameterSection>(g->data(0, kSectionRole).toInt());
        g->setText(
            0,
            QStringLiteral("%1 (%2)").arg(SectionTitle(section, uiChinese)).arg(g->childCount()));
    }
    expandAll();
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    if (topLevelItemCount() > 0) setCurrentItem(topLevelItem(0));
}

std::vector<const ParameterEntry*> DifferenceTable::Checked() const {
    std::vector<const ParameterEntry*> out;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = topLevelItem(i);
        for (int r = 0; r < group->childCount(); ++r)
            if (group->child(r)->checkState(0) == Qt::Checked)
                out.push_back(EntryOf(*group->child(r)));
    }
    return out;
}

void DifferenceTable::SetChecked(const ParameterEntry& entry, bool checked) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = topLevelItem(i);
        for (int r = 0; r < group->childCount(); ++r)
            if (EntryOf(*group->child(r)) == &entry)
                group->child(r)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void DifferenceTable::SetSectionChecked(ParameterSection section, bool checked) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = topLevelItem(i);
        if (group->data(0, kSectionRole).toInt() == static_cast<int>(section))
            group->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

}  // namespace orv
