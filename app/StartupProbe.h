#pragma once
// The hidden start-up checks of orv: a picture of the window once the
// processor's current mode is shown (for looking at the program on a machine
// without a screen), and the figures of the start-up benchmark (the wall-clock
// time of the first painted window, the resident memory after the read-back).
// When its work is done the program quits.

#include <QObject>
#include <QString>
#include <QTimer>

namespace orv {

class OrvDlg;

class StartupProbe : public QObject {
public:
    // Gives up waiting for the read-back after this long (the picture is
    // still written, the exit code is 1).
    static constexpr int kPatienceMs = 20000;

    StartupProbe(OrvDlg& window, QString screenshotPath, bool measure);

    // Resident memory of this process in kilobytes, 0 when unknown.
    static long ResidentKilobytes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WaitForQuiet();
    void Finish(bool complete);

    OrvDlg& window_;
    QString screenshotPath_;
    bool measure_;
    bool painted_ = false;
    bool finished_ = false;
    QTimer quiet_;
};

}  // namespace orv
