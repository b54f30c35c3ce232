// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every delay of the link in one table. The defaults are the real values; tests
// may scale them down (one end-to-end test runs the real ones).

#include <chrono>

namespace orv {

struct Pacing {
    using ms = std::chrono::milliseconds;
    ms stepPause{50};          // after every worker step
    ms idleWait{50};           // event wait when no reply is awaited
    ms replyWait{100};         // event wait while a reply is awaited
    ms longWait{1000};         // after writing a frame with longWait
    ms settleAfterWrite{3000}; // after writing a frame with settleAfterWrite
    ms usbReplyTimeout{3000};  // USB: no reply within this ends the link
    ms usbPoll{100};           // USB: pause between looks into the bridge's receive buffer
    ms serialReplyWait{2000};  // serial: reply wait for a longWait frame
    ms serialAnswerWait{500};  // serial: reply wait for any other frame
    ms serialIdleWait{1000};   // serial: event wait when no reply is awaited
    ms serialPoll{100};        // serial: pause between looks into the input queue
    ms serialReplyTimeout{3000}; // serial: a reply still arriving after this counts as none
    ms serialTurnPause{20};    // serial: after every worker turn
    ms serialWriteTimeout{1000}; // serial: a frame not taken by the line within this fails
    ms closePause{200};        // after closing a USB port
    // The longWait after a read request normally ends as soon as the whole,
    // checked answer is in; strict pacing waits it out, for a processor that
    // needs the pause after a read as well as after a write.
    bool strictPacing = false;

    // All values divided by `factor` (at least 1 ms each), for fast tests.
    Pacing Scaled(int factor) const {
        auto s = [factor](ms v) { return ms(v.count() / factor > 0 ? v.count() / factor : 1); };
        Pacing p = *this;
        p.stepPause = s(stepPause);
        p.idleWait = s(idleWait);
        p.replyWait = s(replyWait);
        p.longWait = s(longWait);
        p.settleAfterWrite = s(settleAfterWrite);
        p.usbReplyTimeout = s(usbReplyTimeout);
        p.usbPoll = s(usbPoll);
        p.serialReplyWait = s(serialReplyWait);
        p.serialAnswerWait = s(serialAnswerWait);
        p.serialIdleWait = s(serialIdleWait);
        p.serialPoll = s(serialPoll);
        p.serialReplyTimeout = s(serialReplyTimeout);
        p.serialTurnPause = s(serialTurnPause);
        p.serialWriteTimeout = s(serialWriteTimeout);
        p.closePause = s(closePause);
        return p;
    }
};

}  // namespace orv
