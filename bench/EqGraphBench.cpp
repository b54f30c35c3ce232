// SPDX-License-Identifier: GPL-3.0-or-later
// The EQ graph's drawing as the user meets it, on the mic model (20 bands and
// two crossovers) in a graph of 706 x 164 dialog units:
//   - one drag step of a band: the mouse move, DragBand, Recompute, Combine,
//     the off-screen repaint of the plotting area, its copy into the window's
//     backing store and the flush of that area to the screen; beside it the
//     reference, a plain widget of the same size that repaints the same area
//     with one colour on every move;
//   - a full paint (as after the window was uncovered): the plotting area
//     drawn anew from the model and both kept images copied;
// each with and without the "EQ BYPASS" sign; and the drag step of main L's
// band on the output graph as today and with each view of what the output
// plays (its chain, phase, group delay, main L + SUB summed, and summed with
// a long measurement loaded for each), today's the
// reference of the others. Run with QT_SCALE_FACTOR=2 for a screen of twice
// the density.
//
// The platform: started as it is, the program runs on Qt's off-screen
// platform (it sets QT_QPA_PLATFORM=offscreen when that is unset), where a
// flush copies into memory and no display server takes part.
// bench/eqgraph-under-xvfb runs it on the xcb platform under a virtual X
// server, where a drag step ends only when the server has drawn the flushed
// area (WaitForDisplayServer). The platform in use is in the context lines
// ("qt_platform") and in every row's label.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchWindows.h"
#include "controls/DialogUnits.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "eqview/ChainOverlay.h"
#include "eqview/EqGraph.h"
#include "eqview/SessionMeasurements.h"
#include "image/CurveModels.h"
#include "image/ImageLayout.h"
#include "image/OutputChain.h"
#include "image/ParameterImage.h"
#include "tests/fit/FitMeasurements.h"
#include "tests/support/ShapedMicCurve.h"

namespace orv {
namespace {

using bench::App;
using bench::Platform;
using bench::ShowExposed;
using bench::WaitForDisplayServer;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const QPointF local(at.x() + 0.5, at.y() + 0.5);
    QMouseEvent event(type, local, widget.mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// One step of a drag: the move goes to the widget (the way in from the
// display server is not part of it), the update it asked for is painted and
// flushed, and the server has drawn it.
void DragStep(QWidget& widget, QPoint to) {
    SendMouse(widget, QEvent::MouseMove, to, Qt::LeftButton);
    QCoreApplication::processEvents();
    WaitForDisplayServer();
}

// Presses the left button on a handle as a drag starts, with everything the
// press asked for drawn (the bypass sign is drawn once, here); returns where.
QPoint PressOnHandle(QWidget& graph, const EqFilter& band) {
    const Rect handle = band.HandleRect();
    const QPoint centre(handle.Centre().x, handle.Centre().y);
    SendMouse(graph, QEvent::MouseMove, centre, Qt::NoButton);
    SendMouse(graph, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    graph.repaint();
    WaitForDisplayServer();
    return centre;
}

// The benchmark's loop: each step drags 40 pixels right and 25 up from the
// pressed point, or back; then the button goes up.
void DragBackAndForth(benchmark::State& state, QWidget& graph, QPoint centre) {
    bool right = false;
    for (auto _ : state) {
        right = !right;
        DragStep(graph, centre + QPoint(right ? 40 : 0, right ? -25 : 0));
    }
    SendMouse(graph, QEvent::MouseButtonRelease, centre, Qt::NoButton);
    QCoreApplication::sendPostedEvents();
}

// The mic page's graph, shown, with a few bands boosted and cut and both
// crossovers in use, so that every layer has something to draw.
struct MicGraph {
    explicit MicGraph(bool bypass) {
        App();
        image.LoadDefaults();
        models = std::make_unique<CurveModels>(image);
        graph = std::make_unique<EqGraph>(*models);
        graph->resize(DialogUnits::X(706), DialogUnits::Y(164));
        graph->Setup();
        graph->LayoutCurves(GraphGroup::Mic);
        test::ShapeMicCurve(*models);
        image.CurrentMode().Set(layout::mode::kMicA + layout::mic::kEqBypass, bypass ? 1 : 0);
        graph->SelectCurve(CurveKind::MicA);
        exposed = ShowExposed(*graph);
    }

    ParameterImage image;
    std::unique_ptr<CurveModels> models;
    std::unique_ptr<EqGraph> graph;
    bool exposed = false;
};

void BM_DragStep(benchmark::State& state) {
    state.SetLabel(Platform());
    MicGraph rig(state.range(0) != 0);
    if (!rig.exposed) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    const QPoint centre = PressOnHandle(*rig.graph, *rig.models->Model(CurveKind::MicA)->GetAt(6));
    PaintCounter counter;
    rig.graph->installEventFilter(&counter);
    DragBackAndForth(state, *rig.graph, centre);
    state.counters["filters"] = rig.models->Model(CurveKind::MicA)->GetSize();
    state.counters["paints/step"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragStep)->ArgName("bypass")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same drag step with two measurements of 700 points behind the curve
// (unsmoothed, one with a ripple of 0.3 dB every eighth of an octave): each
// step also draws their predicted results over the kept drawing of the
// measurements and their target.
void BM_DragStepWithMeasurements(benchmark::State& state) {
    state.SetLabel(Platform());
    MicGraph rig(false);
    if (!rig.exposed) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    SessionMeasurements& session = SessionMeasurements::Instance();
    session.Clear();
    for (double ripple : {0.05, 0.3})
        session.Add(CurveKind::MicA, fittest::MeasurementOf(fittest::KnownBands(), 700, ripple));
    const QPoint centre = PressOnHandle(*rig.graph, *rig.models->Model(CurveKind::MicA)->GetAt(6));
    DragBackAndForth(state, *rig.graph, centre);
    session.Clear();
}
BENCHMARK(BM_DragStepWithMeasurements)->Unit(benchmark::kMillisecond);

// The reference for a drag step: a widget of the graph's size that answers
// every move by repainting the graph's plotting area with one colour. It
// costs what any repaint of that area costs (the events, the paint, the copy
// into the backing store, the flush and the wait for the server) without the
// graph's own work.
class PlainArea : public QWidget {
public:
    explicit PlainArea(QRect area) : area_(area) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        update(area_);
        event->accept();
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), QColor(EqGraph::kBackground));
    }

private:
    QRect area_;
};

void BM_DragStepReferencePlainArea(benchmark::State& state) {
    state.SetLabel(Platform());
    MicGraph rig(false);
    const Rect plot = rig.graph->PlotRect();
    PlainArea plain(QRect(plot.left, plot.top, plot.Width(), plot.Height()));
    plain.resize(rig.graph->size());
    rig.graph->hide();
    if (!ShowExposed(plain)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    const QPoint centre = plain.rect().center();
    PaintCounter counter;
    plain.installEventFilter(&counter);
    bool right = false;
    for (auto _ : state) {
        right = !right;
        DragStep(plain, centre + QPoint(right ? 40 : 0, right ? -25 : 0));
    }
    state.counters["paints/step"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragStepReferencePlainArea)->Unit(benchmark::kMillisecond);

void BM_FullPaint(benchmark::State& state) {
    state.SetLabel(Platform());
    MicGraph rig(state.range(0) != 0);
    QImage target(rig.graph->size() * rig.graph->devicePixelRatioF(),
                  QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(rig.graph->devicePixelRatioF());
    rig.graph->render(&target);  // the kept drawings are made once, here
    for (auto _ : state) {
        rig.graph->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_FullPaint)->ArgName("bypass")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The off-screen repaint of the plotting area alone, as Redraw does it.
void BM_Redraw(benchmark::State& state) {
    state.SetLabel(Platform());
    MicGraph rig(state.range(0) != 0);
    rig.graph->Redraw(6, false);
    for (auto _ : state) {
        rig.graph->Redraw(6, false);
        benchmark::DoNotOptimize(rig.graph->PlotImage().constBits());
    }
}
BENCHMARK(BM_Redraw)->ArgName("bypass")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The output graph as an installer tunes main L against the subwoofer: main
// L with bands, a 24 dB high-pass and a delay, SUB with a low-pass and a
// shelf, music A feeding both at their mix levels. Drawn as today (the
// curve alone) or with the overlay: the chain from music A, its phase, its
// group delay, or main L + SUB summed.
enum class OutputView { Today, Chain, Phase, GroupDelay, Sum, MeasuredSum, TodayMeasured };

// A long measurement export: 8192 points from 2 Hz to 24 kHz with a level
// and a phase (a 2 ms delay, wrapped) at each.
Measurement LongMeasurement(double db) {
    Measurement m;
    m.name = "bench.frd";
    const double step = std::pow(24000.0 / 2.0, 1.0 / 8191.0);
    double f = 2.0;
    for (int i = 0; i < 8192; ++i, f *= step) {
        m.freqHz.push_back(f);
        m.db.push_back(db + std::sin(i * 0.01));
        m.phaseDeg.push_back(std::remainder(-360.0 * f * 0.002, 360.0));
    }
    return m;
}

struct OutputGraph {
    explicit OutputGraph(OutputView view) {
        App();
        image.LoadDefaults();
        models = std::make_unique<CurveModels>(image);
        graph = std::make_unique<EqGraph>(*models);
        graph->resize(DialogUnits::X(706), DialogUnits::Y(167));
        graph->Setup();
        graph->LayoutCurves(GraphGroup::OutputMain);
        const ByteArea mode = image.CurrentMode();
        const std::size_t mainL = layout::mode::OutputChannel(0, 0);
        const std::size_t sub = layout::mode::OutputChannel(0, 3);
        CurveModel* model = models->Model(CurveKind::Output0);
        const struct {
            int band, type, gain;
        } bands[] = {{1, 1, 150}, {3, 1, 105}, {5, 2, 130}, {7, 1, 140}, {9, 3, 110}};
        for (const auto& b : bands) {
            model->GetAt(b.band)->SetType(b.type);
            model->GetAt(b.band)->SetGainRaw(b.gain);
        }
        model->GetHighPass()->SetCrossoverFreqIndex(FreqToIndex(80.3));
        model->GetHighPass()->SetSlope(9);
        mode.SetU16(mainL + layout::output::kDelay, 35);
        CurveModel* subModel = models->Model(CurveKind::Output3);
        subModel->GetLowPass()->SetCrossoverFreqIndex(FreqToIndex(80.3));
        subModel->GetLowPass()->SetSlope(9);
        subModel->GetAt(0)->SetType(2);
        subModel->GetAt(0)->SetGainRaw(135);
        for (std::size_t out : {mainL, sub}) mode.Set(out + layout::output::kMix, 100);
        CurveModel* music = models->Model(CurveKind::MusicA);
        music->GetAt(4)->SetType(1);
        music->GetAt(4)->SetGainRaw(140);
        music->GetHighPass()->SetCrossoverFreqIndex(20);
        music->GetHighPass()->SetSlope(3);

        overlay = std::make_unique<ChainOverlay>(
            image, [] { return 0; }, [] { return false; });
        switch (view) {
            case OutputView::Today:
                break;
            case OutputView::Chain:
                overlay->SetChain(true, ChainInput::MusicA);
                break;
            case OutputView::Phase:
                overlay->SetChain(true, ChainInput::MusicA);
                overlay->SetView(ResponseView::Phase);
                break;
            case OutputView::GroupDelay:
                overlay->SetChain(true, ChainInput::MusicA);
                overlay->SetView(ResponseView::GroupDelay);
                break;
            case OutputView::Sum:
                overlay->SetChain(true, ChainInput::MusicA);
                overlay->SetSumOutputs(0b1001);
                break;
            case OutputView::TodayMeasured:
                SessionMeasurements::Instance().Add(CurveKind::Output0, LongMeasurement(0.0));
                SessionMeasurements::Instance().Add(CurveKind::Output3, LongMeasurement(-3.0));
                break;
            case OutputView::MeasuredSum:
                SessionMeasurements::Instance().Add(CurveKind::Output0, LongMeasurement(0.0));
                SessionMeasurements::Instance().Add(CurveKind::Output3, LongMeasurement(-3.0));
                overlay->SetChain(true, ChainInput::MusicA);
                overlay->SetSumOutputs(0b1001);
                break;
        }
        graph->AddOverlay(overlay.get());
        graph->SelectCurve(CurveKind::Output0);
        exposed = ShowExposed(*graph);
    }
    ~OutputGraph() {
        graph->RemoveOverlay(overlay.get());
        SessionMeasurements::Instance().Clear();
    }

    ParameterImage image;
    std::unique_ptr<CurveModels> models;
    std::unique_ptr<EqGraph> graph;
    std::unique_ptr<ChainOverlay> overlay;
    bool exposed = false;
};

// One drag step of main L's band 4 on the output graph, as BM_DragStep does
// it on the mic graph: view 0 is today's graph, the reference of the others.
void BM_OutputDragStep(benchmark::State& state) {
    state.SetLabel(Platform());
    OutputGraph rig(static_cast<OutputView>(state.range(0)));
    if (!rig.exposed) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    const QPoint centre =
        PressOnHandle(*rig.graph, *rig.models->Model(CurveKind::Output0)->GetAt(3));
    PaintCounter counter;
    rig.graph->installEventFilter(&counter);
    DragBackAndForth(state, *rig.graph, centre);
    state.counters["paints/step"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OutputDragStep)
    // 0 today, 1 chain, 2 phase, 3 group delay, 4 sum; 5 the sum with a
    // measurement loaded for main L and SUB, beside 6, today's graph with
    // the same measurements (drawn by the graph itself)
    ->ArgName("view")
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

// The application is made before the benchmarks run, so that the context
// lines can name the platform it runs on.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orv::bench::App("orv_bench_EqGraphBench");
    benchmark::AddCustomContext("qt_platform", orv::Platform());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
