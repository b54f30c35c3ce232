// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EndSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <atomic>

namespace orv {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end and whether a signal came, read in the handler.
std::atomic<int> gWriteEnd{-1};
std::atomic<int> gReceived{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnEndSignal(int signal) {
    int none = 0;
    const int fd = gWriteEnd.load();
    if (fd < 0 || !gReceived.compare_exchange_strong(none, signal)) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    const char byte = static_cast<char>(signal);
    (void)!::write(fd, &byte, 1);
}

}  // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::Arrived);
    gWriteEnd = ends[1];
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals() {
    // From here on a signal has its own action again; the pipe stays open
    // for a handler that may still be running on another thread.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

void EndSignals::Arrived() {
    char byte = 0;
    while (::read(static_cast<int>(notifier_->socket()), &byte, 1) == 1) {
    }
    received_ = gReceived.load();
    // Before the main event loop runs (events handled while the window is
    // made) quitting would do nothing: main looks at Received() first.
    // exit(), not quit(): a window may refuse to close, a signal is not asked.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

}  // namespace orv
