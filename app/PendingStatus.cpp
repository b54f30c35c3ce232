// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PendingStatus.h"

#include "link/PendingChanges.h"

namespace orv {

namespace {

// Polls the image on a timer and turns the list of unsent parameters into the caption's text and
// tooltip. The timer and the window both go through Refresh, which stores the language and link
// state it was given so that later ticks can reuse them.
constexpr int kLookEveryMs = 200;
constexpr std::size_t kNamesOnHover = 30;

}  // namespace

// Until the first outside call to Refresh, ticks use the defaults, English and off-line. The image
// and caption are held by reference and must outlive the timer.
PendingStatus::PendingStatus(const ParameterImage& image, Caption& caption, QObject* parent)
    : QObject(parent), image_(image), caption_(caption) {
    timer_.setInterval(kLookEveryMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Refresh(chinese_, online_); });
    timer_.start();
}

QString PendingStatus::CountText(const std::vector<PendingParameter>& pending, bool chinese) {
    const std::size_t count = pending.size();
    if (count == 0) return chinese ? QString::fromUtf8("全部已发送") : QStringLiteral("All sent");
    // The scenes not in use that hold some of them.
    QStringList elsewhere;
    for (int scene = 1; scene <= 3; ++scene) {
        // When one scene holds the whole count its number is left out; with 5 pending, 2 of them
        // in a scene, the entry starts with "2 in scene".
        const std::size_t here = PendingInScene(pending, scene);
        if (here == 0) continue;
        const QString name = QString::fromStdString(OutputSceneName(scene, chinese));
        if (chinese)
            elsewhere << (here == count ? QString::fromUtf8("%1场景").arg(name)
                                        : QString::fromUtf8("%1 项在%2场景").arg(here).arg(name));
        else
            elsewhere << (here == count ? QStringLiteral("scene %1").arg(name)
                                        : QStringLiteral("%1 in scene %2").arg(here).arg(name));
    }
    QString text = chinese ? QString::fromUtf8("%1 项更改等待发送").arg(count)
                   : count == 1 ? QStringLiteral("1 change waiting")
                                : QStringLiteral("%1 changes waiting").arg(count);
    if (!elsewhere.isEmpty())
        text += chinese ? QString::fromUtf8("（%1：选用该场景时发送）")
                              .arg(elsewhere.join(QString::fromUtf8("，")))
                        : QStringLiteral(" (%1: sent when chosen)").arg(elsewhere.join(QStringLiteral(", ")));
    return text;
}

void PendingStatus::Refresh(bool chinese, bool online) {
    chinese_ = chinese;
    online_ = online;
    // One list feeds both text and tooltip, so the two agree within a refresh.
    const auto pending = PendingParameters(image_);
    // Off-line with nothing edited there is nothing to say about a processor.
    const QString text = pending.empty() && !online ? QString() : CountText(pending, chinese);
    // One name a line on hover.
    const QString tip = QString::fromStdString(PendingNameList(pending, chinese, kNamesOnHover))
                            .replace(QStringLiteral(", "), QStringLiteral("\n"));
    // Setting only what differs leaves the caption alone on the ticks where nothing changed.
    if (caption_.Text() != text) caption_.SetText(text);
    if (caption_.toolTip() != tip) caption_.setToolTip(tip);
}

}  // namespace orv
