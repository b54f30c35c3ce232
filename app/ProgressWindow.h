// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress window: created once, hidden, over the main window, and reused
// for three displays: a progress bar while a counted series of frames is sent,
// "Data transmission" while a bulk write runs, and "Device lookup" while the
// connect flow looks for the processor. While a display is up the main window
// takes no input (the window is modal to it, which blocks the owner without
// greying it out). The user cannot close it.
//
// The busy and lookup displays watch their flag (bulkBusy, deviceSearch) with
// a timer and go away a little after it clears. The wait is a single-shot
// delay, so the window thread stays responsive; a display that replaced the
// one being waited for is never hidden by the old wait. Every call runs on the
// window thread (the link's progress steps are carried over to it first).

#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>

class QLabel;
class QProgressBar;

namespace orv {

class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    // Where the window reads the language and the two flags it watches.
    struct Sources {
        std::function<bool()> uiChinese;
        std::function<bool()> bulkBusy;
        std::function<bool()> deviceSearch;
        // Runs `then` once, `ms` milliseconds from now, on the window thread.
        // Unset: a single-shot timer. Tests hold the delayed hides and run
        // them when they choose, so no test depends on how long a wait takes.
        std::function<void(int ms, std::function<void()> then)> after;
    };
    enum class Display { None, Progress, Busy, Lookup };

    static constexpr int kBusyTimerMs = 200;         // timer 8
    static constexpr int kLookupTimerMs = 10;        // timer 9
    static constexpr int kBusyHideDelayMs = 500;     // after bulkBusy cleared
    static constexpr int kLookupHideDelayMs = 1000;  // after deviceSearch cleared

    ProgressWindow(QWidget* owner, Sources sources);

    // A progress bar of `total` steps, centred over the owner.
    void ShowProgress(int total);
    // Moves the bar; the last step hides the window.
    void SetProgress(int step);
    void ShowBusy();
    void HideBusy();
    void ShowLookup();
    void HideLookup();

    Display Shown() const { return isVisible() ? display_ : Display::None; }
    int ProgressTotal() const { return progressTotal_; }
    int ProgressValue() const;
    QString Text() const;
    bool BusyTimerActive() const { return busyTimer_.isActive(); }
    bool LookupTimerActive() const { return lookupTimer_.isActive(); }

public slots:
    void reject() override {}  // Escape does not close it

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool Chinese() const { return sources_.uiChinese && sources_.uiChinese(); }
    void Present(Display display, bool centre);
    void Hide();
    void CentreOverOwner();
    void BusyTick();
    void LookupTick();
    void After(int ms, std::function<void()> then);

    QWidget* owner_;
    Sources sources_;
    QProgressBar* bar_;
    QLabel* text_;
    QTimer busyTimer_;
    QTimer lookupTimer_;
    Display display_ = Display::None;
    int progressTotal_ = 0;
    // Grows with every change of display: a delayed hide made for an earlier
    // display does nothing.
    unsigned displayCount_ = 0;
};

}  // namespace orv
