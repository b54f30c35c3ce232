// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hidden start-up checks of orv: a picture of the window once the
// processor's current mode is shown (for looking at the program on a machine
// without a screen), and the figures of the start-up benchmark (the wall-clock
// time of the first painted window, the resident memory after the read-back,
// then the time of the first switch to each tab).
// When its work is done the program quits. On X11 the picture is of the whole
// screen, so the progress window and message boxes show as well.

#include <QObject>
#include <QString>
#include <QTimer>

namespace orv {

class MainWindow;

class StartupProbe : public QObject {
public:
    // Gives up waiting for the read-back after this long (the picture is
    // still written, the exit code is 1).
    static constexpr int kPatienceMs = 20000;

    // `screenshotAfterMs` > 0: the picture is taken that long after the start
    // instead (to see the window while it connects).
    StartupProbe(MainWindow& window, QString screenshotPath, bool measure, int screenshotAfterMs = 0);

    // Resident memory of this process in kilobytes, 0 when unknown.
    static long ResidentKilobytes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WaitForQuiet();
    void Finish(bool complete);
    void TakeScreenshot() const;
    // Prints how long the first switch to every tab takes, painting included.
    void MeasureTabSwitches();

    MainWindow& window_;
    QString screenshotPath_;
    bool measure_;
    bool painted_ = false;
    bool finished_ = false;
    QTimer quiet_;
};

}  // namespace orv
