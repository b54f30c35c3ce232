// The EQ graph's drawing as the user meets it, on the mic model (20 bands and
// two crossovers) in a graph of 706 x 164 dialog units:
//   - one drag step of a band: the mouse move, DragBand, Recompute, Combine,
//     the off-screen repaint of the plotting area and its copy to the screen;
//   - a full paint (as after the window was uncovered): the plotting area
//     drawn anew from the model and both kept images copied;
// each with and without the "EQ BYPASS" sign. Run with QT_SCALE_FACTOR=2 for
// a screen of twice the density.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

#include "controls/DialogUnits.h"
#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"
#include "link/CurveModels.h"
#include "link/ImageLayout.h"
#include "link/ParameterImage.h"

namespace orv {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "orv_bench_EqGraphBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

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
        CurveModel* model = models->Model(CurveKind::MicA);
        const struct {
            int band, type, gain;
        } bands[] = {{2, 1, 160}, {6, 1, 90}, {9, 2, 150}, {11, 1, 175}, {13, 3, 70}};
        for (const auto& b : bands) {
            model->GetAt(b.band)->SetType(b.type);
            model->GetAt(b.band)->SetGainRaw(b.gain);
        }
        model->GetHighPass()->SetCrossoverFreqIndex(40);
        model->GetHighPass()->SetSlope(9);
        model->GetLowPass()->SetCrossoverFreqIndex(320);
        model->GetLowPass()->SetSlope(11);
        image.CurrentMode().Set(layout::mode::kMicA + layout::mic::kEqBypass, bypass ? 1 : 0);
        graph->SelectCurve(CurveKind::MicA);
        graph->show();
        QCoreApplication::processEvents();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const QPointF local(at.x() + 0.5, at.y() + 0.5);
        QMouseEvent event(type, local, graph->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(graph.get(), &event);
    }

    ParameterImage image;
    std::unique_ptr<CurveModels> models;
    std::unique_ptr<EqGraph> graph;
};

void BM_DragStep(benchmark::State& state) {
    MicGraph rig(state.range(0) != 0);
    EqFilter* band = rig.models->Model(CurveKind::MicA)->GetAt(6);
    const Rect handle = band->HandleRect();
    const QPoint centre(handle.Centre().x, handle.Centre().y);
    rig.Mouse(QEvent::MouseMove, centre, Qt::NoButton);
    rig.Mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    rig.graph->repaint();  // the bypass sign is drawn once, here
    PaintCounter counter;
    rig.graph->installEventFilter(&counter);
    bool right = false;
    for (auto _ : state) {
        right = !right;
        rig.Mouse(QEvent::MouseMove, centre + QPoint(right ? 40 : 0, right ? -25 : 0),
                  Qt::LeftButton);
        // The update the step asked for: the plotting area painted and flushed.
        QCoreApplication::processEvents();
    }
    rig.Mouse(QEvent::MouseButtonRelease, centre, Qt::NoButton);
    QCoreApplication::sendPostedEvents();
    state.counters["filters"] = rig.models->Model(CurveKind::MicA)->GetSize();
    state.counters["paints/step"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragStep)->ArgName("bypass")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FullPaint(benchmark::State& state) {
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
    MicGraph rig(state.range(0) != 0);
    rig.graph->Redraw(6, false);
    for (auto _ : state) {
        rig.graph->Redraw(6, false);
        benchmark::DoNotOptimize(rig.graph->PlotImage().constBits());
    }
}
BENCHMARK(BM_Redraw)->ArgName("bypass")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
