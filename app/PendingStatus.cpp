// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PendingStatus.h"

#include "link/PendingChanges.h"

namespace orv {

namespace {

constexpr int kLookEveryMs = 200;
constexpr std::size_t kNamesOnHover = 30;

}  // namespace

PendingStatus::PendingStatus(const ParameterImage& image, Caption& caption, QObject* parent)
    : QObject(parent), image_(image), caption_(caption) {
    timer_.setInterval(kLookEveryMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Refresh(chinese_, online_); });
    timer_.start();
}

QString PendingStatus::CountText(std::size_t pending, bool chinese) {
    if (pending == 0) return chinese ? QString::fromUtf8("全部已发送") : QStringLiteral("All sent");
    if (chinese) return QString::fromUtf8("%1 项更改等待发送").arg(pending);
    return pending == 1 ? QStringLiteral("1 change waiting")
                        : QStringLiteral("%1 changes waiting").arg(pending);
}

void PendingStatus::Refresh(bool chinese, bool online) {
    chinese_ = chinese;
    online_ = online;
    const auto pending = PendingParameters(image_);
    // Off-line with nothing edited there is nothing to say about a processor.
    const QString text = pending.empty() && !online ? QString() : CountText(pending.size(), chinese);
    // One name a line on hover.
    const QString tip = QString::fromStdString(PendingNameList(pending, chinese, kNamesOnHover))
                            .replace(QStringLiteral(", "), QStringLiteral("\n"));
    if (caption_.Text() != text) caption_.SetText(text);
    if (caption_.toolTip() != tip) caption_.setToolTip(tip);
}

}  // namespace orv
