// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartupProbe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/ProgressWindow.h"

namespace orv {

// Watches the window from its first paint, takes the picture and ends the program by one of two
// routes. With a delay, a single timer takes the picture and exits with 0. Without one, modeShown
// starts a poll that calls Finish once no progress display is left, while a patience timer calls
// Finish as a failure. The first-paint time comes from the event filter, on either route.
StartupProbe::StartupProbe(MainWindow& window, QString screenshotPath, bool measure,
                           int screenshotAfterMs)
    : QObject(&window),
      window_(window),
      screenshotPath_(std::move(screenshotPath)),
      measure_(measure) {
    window_.Canvas().installEventFilter(this);
    if (screenshotAfterMs > 0) {
        QTimer::singleShot(screenshotAfterMs, this, [this] {
            TakeScreenshot();
            finished_ = true;
            QCoreApplication::exit(0);
        });
        // Leaving here means Finish is never set up, so a delayed picture comes without the
        // read-back, memory and tab figures.
        return;
    }
    connect(&window_, &MainWindow::modeShown, this, &StartupProbe::WaitForQuiet);
    quiet_.setInterval(50);
    connect(&quiet_, &QTimer::timeout, this, [this] {
        if (window_.Progress().Shown() == ProgressWindow::Display::None) Finish(true);
    });
    QTimer::singleShot(kPatienceMs, this, [this] { Finish(false); });
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the canvas does, hence the zero timer for the print. Only
    // the first paint counts, and the event is passed on.
    if (!painted_ && event->type() == QEvent::Paint) {
        painted_ = true;
        if (measure_) {
            // Printed once the paint itself is done.
            QTimer::singleShot(0, this, [] {
                std::printf("first-paint-epoch-ms %lld\n",
                            static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::fflush(stdout);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void StartupProbe::WaitForQuiet() {
    // A further modeShown must not restart the running timer, which would put off its next tick.
    if (!quiet_.isActive()) quiet_.start();
}

void StartupProbe::Finish(bool complete) {
    // The poll and the patience timer can both get here; the first one decides the exit code.
    if (finished_) return;
    finished_ = true;
    quiet_.stop();
    // The picture and the memory figure come before the tab switches, which change the page shown
    // and may load more.
    TakeScreenshot();
    if (measure_) {
        std::printf("read-back-complete %d\n", complete ? 1 : 0);
        std::printf("rss-kb-after-read-back %ld\n", ResidentKilobytes());
        std::printf("window-size-px %d %d\n", window_.width(), window_.height());
        if (complete) MeasureTabSwitches();
        std::fflush(stdout);
    }
    if (!complete) std::fprintf(stderr, "orv: the read-back did not finish in time\n");
    QCoreApplication::exit(complete ? 0 : 1);
}

void StartupProbe::MeasureTabSwitches() {
    // Each tab chosen in turn, as a click on it does, until the window is
    // painted; the system page, shown from the start, is chosen again last.
    for (int tab = 0; tab < MainWindow::kTabCount; ++tab) {
        QElapsedTimer timer;
        timer.start();
        window_.SelectTab(tab);
        // repaint() paints before it returns, so the time includes the painting; update() would
        // only queue it.
        window_.repaint();
        std::printf("tab-switch-us %d %lld\n", tab,
                    static_cast<long long>(timer.nsecsElapsed() / 1000));
    }
}

void StartupProbe::TakeScreenshot() const {
    if (screenshotPath_.isEmpty()) return;
    QPixmap picture;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && screen)
        picture = screen->grabWindow(0);
    // On other platforms, or when the screen grab gave nothing, the window draws itself into the
    // picture, without other windows.
    if (picture.isNull()) picture = window_.grab();
    if (!picture.save(screenshotPath_, "PNG"))
        std::fprintf(stderr, "orv: cannot write %s\n", qPrintable(screenshotPath_));
}

long StartupProbe::ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    // Files under /proc have no size: read them whole rather than to their end.
    for (const QByteArray& line : status.readAll().split('\n')) {
        // Skips the six characters of the label, then takes the number before the unit: "VmRSS:
        // 51234 kB" gives 51234.
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

}  // namespace orv
