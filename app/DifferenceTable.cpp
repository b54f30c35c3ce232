// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DifferenceTable.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <array>
#include <optional>

#include "controls/Artwork.h"
#include "image/ParameterCaptions.h"
#include "link/PendingChanges.h"

namespace orv {
namespace {

// Turns a list of differences into a tree of optional scene rows, section rows and parameter rows.
// The constructor builds it in one pass and stores in item data what each row stands for. Later
// calls walk the tree and read that data back, so the items themselves are the only record of what
// is checked.
struct SectionName {
    const char* chinese;
    const char* english;
};

// In the order of kParameterSections.
constexpr std::array<SectionName, kParameterSections.size()> kSectionNames = {{
    {"音乐左", "Music Left"},
    {"音乐右", "Music Right"},
    {"话筒1", "Mic 1"},
    {"话筒2", "Mic 2"},
    {"回声A", "Echo A"},
    {"回声B", "Echo B"},
    {"混响", "Reverb"},
    {"动态均衡 音乐左", "DEQ Music Left"},
    {"动态均衡 音乐右", "DEQ Music Right"},
    {"主左", "Main L"},
    {"主右", "Main R"},
    {"中置", "Center"},
    {"超低音", "SUB"},
    {"后左", "Rear L"},
    {"后右", "Rear R"},
    {"环绕左", "Surround L"},
    {"环绕右", "Surround R"},
    {"场景与同步", "Scene and links"},
    {"系统", "System"},
}};

// Only parameter rows carry an entry and only section rows carry a section, which is how the two
// are told apart. The scene is stored on every kind of row, 0 meaning outside the output scenes.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kSectionRole = Qt::UserRole + 1;
constexpr int kSceneRole = Qt::UserRole + 2;

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The unit follows the value, as in "3.0 dB", except after the literal text "OFF".
QString Shown(const ParameterRow& entry, const std::string& value) {
    QString text = Utf8(value);
    if (!entry.unit.empty() && value != "OFF") text += QLatin1Char(' ') + Utf8(entry.unit);
    return text;
}

// Gives null for scene and section rows, which have no entry stored; callers use this to recognise
// parameter rows.
const ParameterRow* EntryOf(const QTreeWidgetItem& row) {
    return static_cast<const ParameterRow*>(row.data(0, kEntryRole).value<const void*>());
}

int SceneOf(const QTreeWidgetItem& row) {
    return row.data(0, kSceneRole).toInt();
}

// A group row (a scene or a section): bold, with a check box when asked.
QTreeWidgetItem* Group(QTreeWidgetItem* item, bool checkable) {
    if (checkable) {
        // With auto-tristate Qt passes a group's check down to its checkable children and shows
        // the group as partly checked when they differ. Through a scene row this reaches the
        // sections and then their rows.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        item->setCheckState(0, Qt::Unchecked);
    }
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    return item;
}

}  // namespace

QString DifferenceTable::SectionTitle(ParameterSection section, bool uiChinese) {
    // The enumerator's value is the index, so a new section needs its name at the matching place
    // in the table.
    const SectionName& name = kSectionNames[static_cast<std::size_t>(section)];
    return QString::fromUtf8(uiChinese ? name.chinese : name.english);
}

QString DifferenceTable::SceneTitle(int scene, bool inUse, bool uiChinese) {
    const QString name = QString::fromStdString(OutputSceneName(scene, uiChinese));
    if (uiChinese)
        return QString::fromUtf8("输出场景 %1（%2）")
            .arg(name, QString::fromUtf8(inUse ? "使用中" : "选用该场景时发送"));
    return QStringLiteral("Output scene %1 (%2)")
        .arg(name, inUse ? QStringLiteral("in use") : QStringLiteral("sent when chosen"));
}

DifferenceTable::DifferenceTable(const std::vector<ParameterDifference>& differences,
                                 const QString& headerA, const QString& headerB, bool uiChinese,
                                 bool checkable, int sceneInUse, QWidget* parent)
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
    QTreeWidgetItem* sceneGroup = nullptr;
    QTreeWidgetItem* group = nullptr;
    // The group opened last, as scene and section. Only neighbours are compared, so the
    // differences must arrive ordered by scene and section; a section that came back later would
    // get a second group.
    std::optional<std::pair<int, ParameterSection>> groupOf;
    std::optional<int> sceneOf;
    std::vector<QTreeWidgetItem*> sections;
    for (const ParameterDifference& d : differences) {
        // Scene 0 opens no scene row, and its sections stand at the top level. An empty sceneOf
        // differs from any number, so the first scene always opens one.
        if (d.scene > 0 && sceneOf != d.scene) {
            sceneOf = d.scene;
            sceneGroup = Group(new QTreeWidgetItem(this), checkable);
            sceneGroup->setText(0, SceneTitle(d.scene, d.scene == sceneInUse, uiChinese));
            sceneGroup->setData(0, kSceneRole, d.scene);
        }
        // The scene is part of the comparison: Main L in scene 1 followed by Main L in scene 2
        // gives two groups, each under its own scene.
        if (!groupOf || *groupOf != std::pair(d.scene, d.section)) {
            groupOf = std::pair(d.scene, d.section);
            group = d.scene > 0 ? new QTreeWidgetItem(sceneGroup) : new QTreeWidgetItem(this);
            Group(group, checkable);
            group->setData(0, kSectionRole, static_cast<int>(d.section));
            group->setData(0, kSceneRole, d.scene);
            sections.push_back(group);
        }
        auto* row = new QTreeWidgetItem(group);
        if (checkable) {
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Unchecked);
        }
        row->setText(0, Utf8(ParameterCaptionInChannel(d.entry->name).In(uiChinese)));
        row->setToolTip(0, Utf8(d.entry->name));
        row->setText(1, Shown(*d.entry, d.shownA));
        row->setText(2, Shown(*d.entry, d.shownB));
        // A stored value the control cannot show exactly (between two of a
        // slider's steps, beyond its range) is shown as the page shows it;
        // the stored number is on hover.
        for (int column : {1, 2}) {
            const int raw = column == 1 ? d.rawA : d.rawB;
            if (ShowsExactly(*d.entry, raw)) continue;
            row->setToolTip(
                column,
                uiChinese
                    ? QString::fromUtf8("存储值 %1，页面显示为 %2").arg(raw).arg(row->text(column))
                    : QStringLiteral("Stored %1, which the page shows as %2")
                          .arg(raw)
                          .arg(row->text(column)));
        }
        // Only the address is kept, so the ParameterRow objects must outlive the table.
        row->setData(0, kEntryRole, QVariant::fromValue(static_cast<const void*>(d.entry)));
        row->setData(0, kSceneRole, d.scene);
    }
    // The counts are known only once all rows are in, so the titles are written in this second
    // pass.
    for (QTreeWidgetItem* g : sections) {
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

// The iterator takes only a non-const tree, hence the cast; the walk itself changes nothing. It
// visits items from top to bottom, which gives the table order.
std::vector<QTreeWidgetItem*> DifferenceTable::Rows() const {
    std::vector<QTreeWidgetItem*> rows;
    for (QTreeWidgetItemIterator it(const_cast<DifferenceTable*>(this)); *it; ++it)
        if (EntryOf(**it)) rows.push_back(*it);
    return rows;
}

// Only parameter rows are collected, so a checked or partly checked group adds no choice of its
// own.
std::vector<ParameterChoice> DifferenceTable::Checked() const {
    std::vector<ParameterChoice> out;
    for (QTreeWidgetItem* row : Rows())
        if (row->checkState(0) == Qt::Checked) out.push_back({EntryOf(*row), SceneOf(*row)});
    return out;
}

// The entry is matched by address, so a copy of a ParameterRow finds nothing. The scene counts
// only for entries of an output set; for others it is ignored and 0 is looked for.
void DifferenceTable::SetChecked(const ParameterRow& entry, bool checked, int scene) {
    for (QTreeWidgetItem* row : Rows())
        if (EntryOf(*row) == &entry && SceneOf(*row) == (entry.inOutputSet ? scene : 0))
            row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Sets the box of the section row and leaves its rows to auto-tristate. Unlike SetChecked, the
// scene is compared as given, so a section under a scene row needs that scene's number; the
// default 0 finds only top-level sections.
void DifferenceTable::SetSectionChecked(ParameterSection section, bool checked, int scene) {
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem* group = *it;
        // Scene rows have no section stored, and toInt would read that as 0, so without this test
        // they could pass for the section whose value is 0.
        if (EntryOf(*group) || !group->data(0, kSectionRole).isValid()) continue;
        if (group->data(0, kSectionRole).toInt() == static_cast<int>(section) &&
            SceneOf(*group) == scene)
            group->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

}  // namespace orv
