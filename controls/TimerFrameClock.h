// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's frame clock: a coarse single-shot timer of one display frame
// (16 ms), started when the first client asks and idle otherwise.

#include <QObject>
#include <QTimer>

#include "controls/FrameClock.h"

namespace orv {

class TimerFrameClock : public QObject, public FrameClock {
public:
    static constexpr int kFrameMs = 16;

    explicit TimerFrameClock(QObject* parent = nullptr);

protected:
    void FrameWanted() override;

private:
    QTimer timer_;
};

}  // namespace orv
