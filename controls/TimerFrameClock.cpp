// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TimerFrameClock.h"

namespace orv {

// Arms a one-shot timer when a frame is wanted and runs the frame when it fires; requests made
// meanwhile share that frame.
TimerFrameClock::TimerFrameClock(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::CoarseTimer);
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, [this] { RunFrame(); });
}

void TimerFrameClock::FrameWanted() {
    if (!timer_.isActive()) timer_.start();
}

}  // namespace orv
