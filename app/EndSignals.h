// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGINT and SIGHUP end orv as quitting does: the event loops end,
// the window closes its link (the worker stops, the port closes and its lock
// file goes) and the trace writes its last frames. The signal only writes a
// byte into a pipe; the window thread reads it and quits. A second signal
// while the first one's ending takes its course ends the program at once.

#include <QObject>

class QSocketNotifier;

namespace orv {

class EndSignals : public QObject {
public:
    // Sets the handlers; once, after the application object exists.
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The signal that ended the program, 0 for none. One that came while
    // no event loop ran is only noted: main asks before its loop starts.
    int Received() const { return received_; }

private:
    void Arrived();

    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

}  // namespace orv
