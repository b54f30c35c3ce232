// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReconnectDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/DifferenceTable.h"
#include "controls/Artwork.h"
#include "link/PendingChanges.h"

namespace orv {
namespace {

constexpr int kIcon = 128;
constexpr int kListWidth = 680;
constexpr int kListHeight = 420;

}  // namespace

QString ReconnectDialog::MessageText(const ReconnectQuestion& question, bool uiChinese) {
    const auto unsent = static_cast<int>(question.unsent.size());
    const auto differing = static_cast<int>(question.differences.size());
    // A parameter's name never breaks over two lines: a word joiner after
    // each of its dots and dashes.
    const QString names = QString::fromStdString(PendingNameList(question.unsent, uiChinese))
                              .replace(QLatin1Char('.'), QStringLiteral(".\u2060"))
                              .replace(QLatin1Char('-'), QStringLiteral("-\u2060"));
    if (uiChinese)
        return QString::fromUtf8(
                   "已重新连接处理器。本工具有 %1 项更改未送达处理器：%2。\n\n"
                   "本工具与处理器有 %3 个参数不同。以哪一方的数值为准？\n\n"
                   "按 Esc 断开连接：不发送也不替换任何数值。")
            .arg(unsent)
            .arg(names)
            .arg(differing);
    return QStringLiteral(
               "The processor is connected again. %1 of this tool's changes %2 not reached it: "
               "%3.\n\nThe tool and the processor differ in %4 %5. Whose values should "
               "count?\n\nEsc disconnects: nothing is sent and nothing replaced.")
        .arg(unsent)
        .arg(unsent == 1 ? QStringLiteral("has") : QStringLiteral("have"))
        .arg(names)
        .arg(differing)
        .arg(differing == 1 ? QStringLiteral("parameter") : QStringLiteral("parameters"));
}

ReconnectDialog::ReconnectDialog(const ReconnectQuestion& question, bool uiChinese, QWidget* parent)
    : QDialog(parent), question_(question), uiChinese_(uiChinese) {
    auto text = [uiChinese](const char* chinese, const char* english) {
        return QString::fromUtf8(uiChinese ? chinese : english);
    };
    setWindowTitle(text("未发送的更改", "Changes not sent"));
    setWindowIcon(Artwork::Icon(kIcon));

    message_ = new QLabel(MessageText(question, uiChinese), this);
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);

    sendMine_ =
        new QPushButton(text("把我的更改发送到处理器", "Send my changes to the processor"), this);
    useProcessor_ = new QPushButton(text("使用处理器的数值", "Use the processor's values"), this);
    showDifferences_ = new QPushButton(text("显示差异", "Show the differences"), this);
    connect(sendMine_, &QPushButton::clicked, this, [this] { Choose(ReconnectChoice::SendMine); });
    connect(useProcessor_, &QPushButton::clicked, this,
            [this] { Choose(ReconnectChoice::UseProcessor); });
    connect(showDifferences_, &QPushButton::clicked, this, &ReconnectDialog::ShowDifferences);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showDifferences_);
    buttons->addStretch(1);
    buttons->addWidget(sendMine_);
    buttons->addWidget(useProcessor_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    setMinimumWidth(640);
    showDifferences_->setFocus();
}

void ReconnectDialog::ShowDifferences() {
    if (table_) return;
    table_ = new DifferenceTable(question_.differences,
                                 QString::fromUtf8(uiChinese_ ? "本工具" : "This tool"),
                                 QString::fromUtf8(uiChinese_ ? "处理器" : "Processor"), uiChinese_,
                                 false, question_.sceneInUse, this);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(1, table_, 1);
    // The list answers the third button; the two choices stay.
    showDifferences_->hide();
    // As tall as its rows, up to a size that still fits a small screen.
    int rows = 0;
    for (int i = 0; i < table_->topLevelItemCount(); ++i)
        rows += 1 + table_->topLevelItem(i)->childCount();
    const int content = table_->header()->sizeHint().height() +
                        rows * std::max(1, table_->sizeHintForRow(0)) + 2 * table_->frameWidth();
    table_->setMinimumHeight(std::min(content, kListHeight));
    resize(std::max(width(), kListWidth), sizeHint().height());
    table_->setFocus();
}

void ReconnectDialog::Choose(ReconnectChoice choice) {
    choice_ = choice;
    accept();
}

}  // namespace orv
