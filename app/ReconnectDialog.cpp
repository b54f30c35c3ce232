// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReconnectDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidgetItemIterator>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/DialogRoom.h"
#include "app/DifferenceTable.h"
#include "controls/Artwork.h"
#include "image/ParameterCaptions.h"

namespace orv {
namespace {

constexpr int kIcon = 128;
constexpr int kListWidth = 680;
constexpr std::size_t kNamesShown = 10;
// The fewest table rows shown when the screen is small (the rest scroll).
constexpr int kFewestRows = 4;

// The first unsent parameters by the pages' captions, each kept on one line,
// and how many more there are: those of the scene in use (and outside the
// output sets) first, then each other scene's on a line of its own under its
// title, which says they go out when that scene is chosen.
QString UnsentNames(const std::vector<PendingParameter>& unsent, bool uiChinese) {
    const auto caption = [uiChinese](const PendingParameter& p) {
        return QString::fromStdString(ParameterCaption(p.entry->name).In(uiChinese))
            .replace(QLatin1Char(' '), QChar(0x00A0));
    };
    QString list;
    std::size_t listed = 0;
    for (int scene = 0; scene <= 3; ++scene) {
        QStringList names;
        for (const PendingParameter& p : unsent)
            if (p.scene == scene && listed < kNamesShown) {
                names << caption(p);
                ++listed;
            }
        if (names.isEmpty()) continue;
        if (scene != 0)
            list += QStringLiteral("\n") + DifferenceTable::SceneTitle(scene, false, uiChinese) +
                    (uiChinese ? QString::fromUtf8("：") : QStringLiteral(": "));
        list += names.join(QStringLiteral(", "));
    }
    if (unsent.size() > kNamesShown) {
        const auto more = static_cast<int>(unsent.size() - kNamesShown);
        list += uiChinese ? QString::fromUtf8("，另有 %1 项").arg(more)
                          : QStringLiteral(" and %1 more").arg(more);
    }
    return list;
}

}  // namespace

QString ReconnectDialog::MessageText(const ReconnectQuestion& question, bool uiChinese) {
    const auto unsent = static_cast<int>(question.unsent.size());
    const auto differing = static_cast<int>(question.differences.size());
    const QString names = UnsentNames(question.unsent, uiChinese);
    const bool elsewhere = std::any_of(question.unsent.begin(), question.unsent.end(),
                                       [](const PendingParameter& p) { return p.scene != 0; });
    if (uiChinese)
        return QString::fromUtf8(
                   "已重新连接处理器。本工具有 %1 项更改未送达处理器：%2。%3\n\n"
                   "本工具与处理器有 %4 个参数不同。以哪一方的数值为准？\n\n"
                   "按 Esc 断开连接：不发送也不替换任何数值。")
            .arg(unsent)
            .arg(names)
            .arg(elsewhere ? QString::fromUtf8("\n未在使用的输出场景的更改在选用该场景时发送。")
                           : QString())
            .arg(differing);
    return QStringLiteral(
               "The processor is connected again. %1 of this tool's changes %2 not reached it: "
               "%3.%4\n\nThe tool and the processor differ in %5 %6. Whose values should "
               "count?\n\nEsc disconnects: nothing is sent and nothing replaced.")
        .arg(unsent)
        .arg(unsent == 1 ? QStringLiteral("has") : QStringLiteral("have"))
        .arg(names)
        .arg(elsewhere ? QStringLiteral("\nChanges of an output scene not in use are sent "
                                        "when that scene is chosen.")
                       : QString())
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

    // The message scrolls when a small screen has no room for all of it.
    messageArea_ = new QScrollArea(this);
    messageArea_->setFrameShape(QFrame::NoFrame);
    messageArea_->setWidgetResizable(true);
    messageArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message_ = new QLabel(MessageText(question, uiChinese));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    messageArea_->setWidget(message_);

    sendMine_ =
        new QPushButton(text("把我的更改发送到处理器", "Send my changes to the processor"), this);
    useProcessor_ = new QPushButton(text("使用处理器的数值", "Use the processor's values"), this);
    showDifferences_ = new QPushButton(text("显示差异", "Show the differences"), this);
    connect(sendMine_, &QPushButton::clicked, this, [this] { Choose(ReconnectChoice::SendMine); });
    connect(useProcessor_, &QPushButton::clicked, this,
            [this] { Choose(ReconnectChoice::UseProcessor); });
    connect(showDifferences_, &QPushButton::clicked, this, &ReconnectDialog::ShowDifferences);

    buttons_ = new QHBoxLayout;
    buttons_->addWidget(showDifferences_);
    buttons_->addStretch(1);
    buttons_->addWidget(sendMine_);
    buttons_->addWidget(useProcessor_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageArea_);
    layout->addLayout(buttons_);
    room_ = DialogRoom(parent);
    Fit();
    showDifferences_->setFocus();
}

void ReconnectDialog::SetRoom(QSize room) {
    room_ = room;
    Fit();
}

void ReconnectDialog::Fit() {
    setMaximumSize(room_);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    const QMargins margins = layout->contentsMargins();
    const int width = std::min(table_ ? kListWidth : 640, room_.width());
    const int textWidth = width - margins.left() - margins.right();
    const int spacing = layout->spacing() * (layout->count() - 1);
    const int fixed = margins.top() + margins.bottom() + spacing + buttons_->sizeHint().height();
    const int room = std::max(0, room_.height() - fixed);
    // Measured as if its scroll bar showed, so that at full width it never does.
    const int bar = messageArea_->verticalScrollBar()->sizeHint().width();
    const int text = message_->heightForWidth(textWidth - bar) + 2;
    const int line = message_->fontMetrics().lineSpacing();
    int tableHeight = 0, tableFewest = 0;
    if (table_) {
        int rows = 0;
        for (QTreeWidgetItemIterator it(table_); *it; ++it) ++rows;
        const int row = std::max(1, table_->sizeHintForRow(0));
        const int frame = table_->header()->sizeHint().height() + 2 * table_->frameWidth();
        tableHeight = frame + rows * row;
        tableFewest = frame + std::min(rows, kFewestRows) * row;
    }
    // The message as tall as its lines, unless the table's fewest rows need
    // the room; then the table takes what is left, up to all its rows.
    const int messageHeight = std::min(text, std::max(3 * line, room - tableFewest));
    const int tableShown = std::min(tableHeight, std::max(0, room - messageHeight));
    messageArea_->setFixedHeight(messageHeight);
    if (table_) table_->setMinimumHeight(std::min(tableShown, tableFewest));
    setMinimumSize(std::min(width, room_.width()), 0);
    resize(width, std::min(fixed + messageHeight + tableShown, room_.height()));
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
    // As tall as its rows, as far as the screen has room; the rest scrolls.
    Fit();
    table_->setFocus();
}

void ReconnectDialog::Choose(ReconnectChoice choice) {
    choice_ = choice;
    accept();
}

}  // namespace orv
