// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GestureMarks.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

#include "controls/BitmapButton.h"
#include "controls/ControlAccessibility.h"
#include "history/EditHistory.h"

namespace orv {
namespace {

std::string Plain(QString text) {
    text.remove(QLatin1Char('&'));
    return text.simplified().toStdString();
}

// What a gesture on the widget is called when its step spans many records:
// the text of a button ("EQ Reset", "SYNC"), without its mnemonic, in both
// languages where the button knows both (a page's buttons do).
StepName GestureText(QWidget* target) {
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (button == nullptr) return {};
    const auto* captioned = qobject_cast<BitmapButton*>(button);
    if (captioned && !captioned->EnglishCaption().isEmpty())
        return {Plain(captioned->ChineseCaption()), Plain(captioned->EnglishCaption())};
    const std::string text = Plain(button->text());
    return {text, text};
}

}  // namespace

GestureMarks::GestureMarks(EditHistory& history, Clock clock, QObject* parent)
    : QObject(parent), history_(history), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

bool GestureMarks::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            burst_ = nullptr;
            Mark(widget);
            break;
        case QEvent::KeyPress:
        case QEvent::Wheel:
            MarkBurst(widget);
            break;
        default:
            // An assistive tool's change of a value is a gesture of its own.
            if (event->type() == ControlAccessibility::AssistedChangeType()) {
                burst_ = nullptr;
                Mark(widget);
            }
            break;
    }
    return false;
}

void GestureMarks::MarkBurst(QWidget* target) {
    const auto now = clock_();
    // An event the control passed on to its parent is the same burst.
    const bool same = burst_ && (target == burst_ || target->isAncestorOf(burst_));
    if (same && now - lastBurstEvent_ <= kBurstPause) {
        lastBurstEvent_ = now;
        return;
    }
    burst_ = target;
    lastBurstEvent_ = now;
    Mark(target);
}

void GestureMarks::Mark(QWidget* target) {
    history_.Mark(GestureText(target), GestureName::WhenMany);
}

}  // namespace orv
