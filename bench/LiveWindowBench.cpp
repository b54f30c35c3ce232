// SPDX-License-Identifier: GPL-3.0-or-later
// What a drag on the EQ graph costs the program as a user meets it: the real
// main window (its style, pages, master bar, status and undo marks), the mic
// page shown, band 7 of its graph dragged with mouse events that enter
// through the window as the platform hands them in (Qt finds the graph under
// the pointer and keeps it as the receiver while the button is held). A move
// ends when the window has handled everything it caused (the graph's report,
// the band strip, the repaints, the flush) and the display server has drawn
// it. Off-line (link 0) and on the virtual processor (link 1, the program
// orv-sim in a process of its own, so that its work is not counted): there
// the link's worker sends every step as it goes.
//
// The figure is the program's CPU time per move (all its threads:
// CLOCK_PROCESS_CPUTIME_ID, the "CPU" column), with the window thread's own
// share and the paints per move as counters. The reference in the same run
// is the graph's own drag step, BM_DragStep of bench/EqGraphBench: the same
// graph alone in a window, the moves sent to it directly, measured the same
// way.
//
// Started as it is, the program runs on Qt's off-screen platform;
// bench/live-window-under-xvfb runs it there and then on xcb under a virtual
// X server. The platform is named in the context ("qt_platform") and in every
// row's label.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <ctime>
#include <memory>
#include <string>

#include "app/AppStyle.h"
#include "app/MainWindow.h"
#include "app/SimulatorProcess.h"
#include "bench/BenchWindows.h"
#include "controls/DialogUnits.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "link/LinkNotices.h"
#include "pages/channel/MicPage.h"
#include "sim/FakeHidDevice.h"
#include "tests/support/ShapedMicCurve.h"

QT_BEGIN_NAMESPACE
// The way in of the platform's mouse events (QtGui's, as the test library
// declares it): the event is handled as one the window system delivered,
// through QGuiApplication, the window and Qt's choice of the receiver.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace orv {
namespace {

constexpr int kBand = 6;  // band 7 of the mic curve

using bench::App;
using bench::Platform;
using bench::RunUntil;
using bench::ShowExposed;
using bench::WaitForDisplayServer;

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Counts the paint events of the widgets of one window: the graph's and the
// others'.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const QWidget* graph) : graph_(graph) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int graph = 0;
    int others = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++(watched == graph_ ? graph : others);
        return false;
    }

private:
    const QWidget* graph_;
};

// The mouse as the window system hands it in, at a point of `window`.
class WindowMouse {
public:
    explicit WindowMouse(QWidget& window) : window_(window) {}
    void Move(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton); }
    void Press(QPoint at) {
        held_ = Qt::LeftButton;
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    }
    void Release(QPoint at) {
        held_ = Qt::NoButton;
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }

private:
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        const QPointF local(at.x() + 0.5, at.y() + 0.5);
        timestamp_ += 8;  // a mouse reporting at 125 Hz
        qt_handleMouseEvent(window_.windowHandle(), local, window_.mapToGlobal(local), held_,
                            button, type, Qt::NoModifier, timestamp_);
    }
    QWidget& window_;
    Qt::MouseButtons held_ = Qt::NoButton;
    int timestamp_ = 1000;
};

// The program's main window as orv builds it, with no serial port of the
// system and no USB bridge; on-line, the virtual processor's port is its one
// candidate.
struct LiveWindow {
    explicit LiveWindow(bool online) : usb(std::vector<FakeHidDevice::Entry>{}) {
        App();
        image.LoadDefaults();
        models = std::make_unique<CurveModels>(image);
        MainWindow::Options options;
        options.enumerator =
            PortEnumerator([](std::vector<PortEnumerator::ListedPort>& ports, std::string&) {
                ports.clear();
                return true;
            });
        options.usbDevice = &usb;
        options.languageRule = 0;
        // A desktop screen (the off-screen platform's own is small), so the
        // window is laid out whole, without scroll bars.
        options.screenSize = QSize(1600, 900);
        options.connectAtStart = false;
        options.messageBox = [this](const QString& text, const QString&) {
            error = text.toStdString();
        };
        if (online) {
            QString why;
            const QString program =
                SimulatorProcess::FindProgram(QCoreApplication::applicationDirPath());
            if (program.isEmpty() || !simulator.Start(program, {}, &why)) {
                error = program.isEmpty() ? "orv-sim not found" : why.toStdString();
                return;
            }
            options.extraPorts.push_back(simulator.DevicePath());
        }
        window = std::make_unique<MainWindow>(image, *models, std::move(options));
        if (!ShowExposed(*window)) {
            error = "the window was not exposed";
            return;
        }
        if (online) {
            window->ConnectToggle();
            if (!RunUntil([this] { return window->NoticesHandled(Notice::RefreshAll) > 0; })) {
                if (error.empty()) error = "no read-back from the virtual processor";
                return;
            }
        }
        // Shaped after the read-back, which would replace it; on-line the link
        // sends it before the drag's first frames.
        test::ShapeMicCurve(*models);
        window->SelectTab(2);
        page = dynamic_cast<MicPage*>(window->Page(2));
        if (!page) {
            error = "no mic page";
            return;
        }
        RunUntil([this] { return page->Graph().isVisible(); });
        QCoreApplication::processEvents();
        WaitForDisplayServer();
    }
    ~LiveWindow() {
        window.reset();
        models.reset();
    }

    SimulatorProcess simulator;  // ends after the window's link closed
    ParameterImage image;
    FakeHidDevice usb;
    std::unique_ptr<CurveModels> models;
    std::unique_ptr<MainWindow> window;
    MicPage* page = nullptr;
    std::string error;
};

// The CPU time per iteration, wall time aside: the program's, all threads.
struct CpuPerMove {
    double process = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    double thread = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    void Report(benchmark::State& state) const {
        const double moves = static_cast<double>(state.iterations());
        state.counters["cpu_ms/move"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - process) / moves;
        state.counters["window_ms/move"] = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - thread) / moves;
    }
};

void BM_LiveWindowDragStep(benchmark::State& state) {
    state.SetLabel(Platform());
    LiveWindow live(state.range(0) != 0);
    if (!live.error.empty()) {
        state.SkipWithError(live.error.c_str());
        return;
    }
    EqGraph& graph = live.page->Graph();
    const Rect handle = live.models->Model(CurveKind::MicA)->GetAt(kBand)->HandleRect();
    const QPoint centre =
        graph.mapTo(live.window.get(), QPoint(handle.Centre().x, handle.Centre().y));
    WindowMouse mouse(*live.window);
    mouse.Move(centre);
    mouse.Press(centre);
    QCoreApplication::processEvents();
    WaitForDisplayServer();
    PaintCounter paints(&graph);
    bool right = false;
    const CpuPerMove cpu;
    for (auto _ : state) {
        right = !right;
        mouse.Move(centre + QPoint(right ? 40 : 0, right ? -25 : 0));
        QCoreApplication::processEvents();
        WaitForDisplayServer();
    }
    cpu.Report(state);
    state.counters["online"] = live.window->LinkOpen() ? 1 : 0;
    mouse.Release(centre);
    QCoreApplication::processEvents();
    state.counters["graph_paints/move"] =
        benchmark::Counter(paints.graph, benchmark::Counter::kAvgIterations);
    state.counters["other_paints/move"] =
        benchmark::Counter(paints.others, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LiveWindowDragStep)
    ->ArgName("link")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The reference: the graph's own drag step as bench/EqGraphBench's
// BM_DragStep takes it, on the same mic curve and band, in a graph of the mic
// page's size alone in a window, the moves sent to it directly.
void BM_GraphDragStepReference(benchmark::State& state) {
    state.SetLabel(Platform());
    App();
    ParameterImage image;
    image.LoadDefaults();
    CurveModels models(image);
    EqGraph graph(models);
    graph.resize(DialogUnits::X(706), DialogUnits::Y(164));
    graph.Setup();
    graph.LayoutCurves(GraphGroup::Mic);
    test::ShapeMicCurve(models);
    graph.SelectCurve(CurveKind::MicA);
    if (!ShowExposed(graph)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    const Rect handle = models.Model(CurveKind::MicA)->GetAt(kBand)->HandleRect();
    const QPoint centre(handle.Centre().x, handle.Centre().y);
    const auto send = [&graph](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const QPointF local(at.x() + 0.5, at.y() + 0.5);
        QMouseEvent event(type, local, graph.mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&graph, &event);
    };
    send(QEvent::MouseMove, centre, Qt::NoButton);
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    graph.repaint();
    WaitForDisplayServer();
    bool right = false;
    const CpuPerMove cpu;
    for (auto _ : state) {
        right = !right;
        send(QEvent::MouseMove, centre + QPoint(right ? 40 : 0, right ? -25 : 0), Qt::LeftButton);
        QCoreApplication::processEvents();
        WaitForDisplayServer();
    }
    cpu.Report(state);
    send(QEvent::MouseButtonRelease, centre, Qt::NoButton);
    QCoreApplication::sendPostedEvents();
}
BENCHMARK(BM_GraphDragStepReference)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

// The application is made before the benchmarks run, so that the context
// lines can name the platform it runs on.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orv::bench::App("orv_bench_LiveWindowBench",
                    [](QApplication& app) { orv::AppStyle::Apply(app); });
    benchmark::AddCustomContext("qt_platform", orv::Platform());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
