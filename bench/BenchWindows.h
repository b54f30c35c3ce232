// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window benchmarks share: the application on the platform asked
// for, the platform's name for the rows, the wait for the display server and
// a top-level window shown until the platform has exposed it.
//
// The platform: started as it is, a benchmark runs on Qt's off-screen
// platform (set here when QT_QPA_PLATFORM is unset), where a flush copies
// into memory and no display server takes part; bench/eqgraph-under-xvfb and
// bench/live-window-under-xvfb run them on xcb under a virtual X server too.

#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <string>

namespace orv::bench {

// The application, made at the first call (the benchmark's main makes it
// before the benchmarks run, so that the context lines can name the
// platform); `setUp` runs on it once, as the program would set it up.
inline QApplication& App(const char* name = "orv_bench",
                         const std::function<void(QApplication&)>& setUp = {}) {
    static int argc = 1;
    static std::string program = name;
    static char* argv[] = {program.data(), nullptr};
    static QApplication* const app = [&] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QApplication(argc, argv);
        if (setUp) setUp(*made);
        return made;
    }();
    return *app;
}

inline std::string Platform() {
    return QGuiApplication::platformName().toStdString();
}

// Returns when the display server has carried out everything this program
// asked of it so far, the flush of the backing store included. On xcb, the
// server handles a connection's requests in order, so the reply to
// GetInputFocus (the smallest request that has a reply, the one XSync sends)
// comes only after it has put the flushed image into the window; on a local
// server Qt puts it through shared memory, so that request is the copy of the
// pixels to the screen itself. Reading a pixel back (GetImage) would wait for
// the same point and add a copy from the server to this program, which a drag
// does not make. Other platforms have no server: their flush is done when it
// returns.
inline void WaitForDisplayServer() {
    static xcb_connection_t* const connection = [] {
        auto* x11 = App().nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }();
    if (connection == nullptr) return;
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Runs the events until `done` holds, at most `ms` milliseconds.
template <typename Done>
bool RunUntil(Done done, int ms = 10000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        WaitForDisplayServer();
    }
    return true;
}

// Shows a top-level widget and waits until the platform has exposed it and
// it is painted: on xcb the server maps the window and sends the expose
// event first.
inline bool ShowExposed(QWidget& widget) {
    widget.show();
    const bool exposed = RunUntil([&widget] {
        return widget.windowHandle() != nullptr && widget.windowHandle()->isExposed();
    });
    QCoreApplication::processEvents();
    WaitForDisplayServer();
    return exposed;
}

}  // namespace orv::bench
