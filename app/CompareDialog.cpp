#include "app/CompareDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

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

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString Shown(const ParameterEntry& entry, const std::string& value) {
    QString text = QString::fromStdString(value);
    if (!entry.unit.empty() && value != "OFF" && value.rfind("raw:", 0) != 0)
        text += QLatin1Char(' ') + QString::fromStdString(entry.unit);
    return text;
}

}  // namespace

QString CompareDialog::SectionTitle(ParameterSection section, bool uiChinese) {
    const SectionName& name = kSectionNames[static_cast<std::size_t>(section)];
    return Utf8(uiChinese ? name.chinese : name.english);
}

CompareDialog::CompareDialog(const std::vector<ParameterDifference>& differences,
                             const QString& otherName, bool uiChinese, QWidget* parent)
    : QDialog(parent), uiChinese_(uiChinese) {
    auto text = [uiChinese](const char* chinese, const char* english) {
        return Utf8(uiChinese ? chinese : english);
    };
    setWindowTitle(text("比较", "Compare"));
    setWindowIcon(Artwork::Icon(128));

    auto* intro =
        new QLabel(text("勾选要从 %1 取过来的参数，然后按“应用所选”。",
                        "Check the parameters to bring over from %1, then press Apply selected.")
                       .arg(otherName),
                   this);
    intro->setWordWrap(true);

    table_ = new QTreeWidget(this);
    table_->setColumnCount(3);
    table_->setHeaderLabels({text("参数", "Parameter"), text("当前", "Current"), otherName});
    table_->setRootIsDecorated(true);
    table_->setUniformRowHeights(true);
    table_->setAlternatingRowColors(true);
    // The dark palette draws the check boxes' frames too faintly to find.
    table_->setStyleSheet(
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
            group = new QTreeWidgetItem(table_);
            group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            group->setCheckState(0, Qt::Unchecked);
            group->setData(0, kSectionRole, static_cast<int>(d.section));
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setFirstColumnSpanned(false);
        }
        auto* row = new QTreeWidgetItem(group);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        row->setText(0, QString::fromStdString(d.entry->name));
        row->setText(1, Shown(*d.entry, d.valueA));
        row->setText(2, Shown(*d.entry, d.valueB));
        row->setData(0, kEntryRole, QVariant::fromValue(static_cast<const void*>(d.entry)));
    }
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = table_->topLevelItem(i);
        const auto section = static_cast<ParameterSection>(g->data(0, kSectionRole).toInt());
        g->setText(
            0,
            QStringLiteral("%1 (%2)").arg(SectionTitle(section, uiChinese)).arg(g->childCount()));
    }
    table_->expandAll();
    table_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table_->header()->setStretchLastSection(true);
    if (table_->topLevelItemCount() > 0) table_->setCurrentItem(table_->topLevelItem(0));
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
    resize(640, 520);
    UpdateApplyButton();
    table_->setFocus();
}

std::vector<const ParameterEntry*> CompareDialog::Checked() const {
    std::vector<const ParameterEntry*> out;
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = table_->topLevelItem(i);
        for (int r = 0; r < group->childCount(); ++r) {
            QTreeWidgetItem* row = group->child(r);
            if (row->checkState(0) == Qt::Checked)
                out.push_back(static_cast<const ParameterEntry*>(
                    row->data(0, kEntryRole).value<const void*>()));
        }
    }
    return out;
}

void CompareDialog::SetChecked(const ParameterEntry& entry, bool checked) {
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = table_->topLevelItem(i);
        for (int r = 0; r < group->childCount(); ++r) {
            QTreeWidgetItem* row = group->child(r);
            if (row->data(0, kEntryRole).value<const void*>() == &entry)
                row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void CompareDialog::SetSectionChecked(ParameterSection section, bool checked) {
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = table_->topLevelItem(i);
        if (group->data(0, kSectionRole).toInt() == static_cast<int>(section))
            group->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void CompareDialog::UpdateApplyButton() {
    apply_->setEnabled(!Checked().empty());
}

}  // namespace orv
