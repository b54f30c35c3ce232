// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of bench/startup-under-xvfb: a bare Qt window, the toolkit
// and one painted window with a line of text, nothing of orv. It reports the
// figures orv --measure-startup reports, taken the same way (the wall-clock
// time once the first paint is done, then the resident memory), so the script
// can set orv's start-up against what the toolkit alone costs in the same run
// on the same machine.
//
//   orv-bare-window WIDTH HEIGHT

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace {

long ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Prints the time of the first paint once that paint is done, then the
// resident memory, and ends the program.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint) {
            painted_ = true;
            QTimer::singleShot(0, this, [] {
                std::printf("first-paint-epoch-ms %lld\n",
                            static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::printf("rss-kb-after-read-back %ld\n", ResidentKilobytes());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int width = arguments.value(1).toInt(), height = arguments.value(2).toInt();
    QLabel window(QStringLiteral("Hello, world"));
    window.setAlignment(Qt::AlignCenter);
    if (width > 0 && height > 0) window.setFixedSize(width, height);
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}
