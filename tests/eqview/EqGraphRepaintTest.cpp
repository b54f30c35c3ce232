// SPDX-License-Identifier: GPL-3.0-or-later
// A drag step repaints only the part of the plotting area it changed. What
// the window then shows must be, pixel for pixel, a drawing of the whole
// area: checked after every step of a table of drags, against the graph's
// own whole drawing (PlotImage, which EqGraphTest holds equal to a whole
// repaint of the window). The suite runs a second time on a screen of twice
// the density (the eqview.repaint-2x test).
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWindow>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GraphEvents.h"
#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"
#include "eqview/GraphOverlay.h"
#include "eqview/SessionMeasurements.h"
#include "image/CurveModels.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "support/ShapedMicCurve.h"

namespace orv {
namespace {

using test::MoveTo;
using test::PressAt;
using test::ReleaseAt;

// The paints a widget receives, by their area.
class PaintLog : public QObject {
public:
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// Draws a diagonal over the whole plot, as the output pages' overlays do.
// (An output page's overlay draws nothing while its views are off.)
class Diagonal : public GraphOverlay {
public:
    explicit Diagonal(bool drawing) : drawing_(drawing) {}
    void DrawOver(QPainter& painter, const Rect& plot) override {
        if (!drawing_) return;
        painter.setPen(QPen(QColor(200, 200, 40), 1));
        painter.drawLine(plot.left, plot.bottom, plot.right, plot.top);
    }
    bool Draws() const override { return drawing_; }

private:
    bool drawing_;
};

long long Area(const QRegion& region) {
    long long area = 0;
    for (const QRect& r : region) area += static_cast<long long>(r.width()) * r.height();
    return area;
}

// The mic graph as a window of its own, with bands boosted and cut and both
// crossovers in use.
struct Window {
    Window() {
        image.LoadDefaults();
        models = std::make_unique<CurveModels>(image);
        graph = std::make_unique<EqGraph>(*models);
        graph->resize(1236, 285);
        graph->Setup();
        graph->LayoutCurves(GraphGroup::Mic);
        test::ShapeMicCurve(*models, 60);
        graph->SelectCurve(CurveKind::MicA);
        graph->installEventFilter(&paints);
    }
    ~Window() { SessionMeasurements::Instance().Clear(); }

    bool Show() {
        graph->show();
        QElapsedTimer waited;
        waited.start();
        while (!(graph->windowHandle() && graph->windowHandle()->isExposed()) && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return graph->windowHandle() && graph->windowHandle()->isExposed();
    }
    EqFilter* At(int element) const { return graph->Model()->GetAt(element); }
    QPoint Centre(int element) const {
        const Point c = At(element)->HandleRect().Centre();
        return QPoint(c.x, c.y);
    }
    // The plotting area as the window's backing store holds it, in device
    // pixels (the screen's grab of a window is of its size in logical ones).
    QImage Shown() const {
        QPaintDevice* device = graph->backingStore()->paintDevice();
        if (device->devType() != QInternal::Image) return QImage();
        const QImage& store = *static_cast<QImage*>(device);
        const qreal ratio = graph->devicePixelRatioF();
        const Rect r = graph->PlotRect();
        return store.convertToFormat(QImage::Format_RGB32)
            .copy(QRect(QPoint(r.left, r.top) * ratio, QSize(r.Width(), r.Height()) * ratio));
    }
    QImage Whole() {
        QImage whole = graph->PlotImage().convertToFormat(QImage::Format_RGB32);
        whole.setDevicePixelRatio(1);
        return whole;
    }

    ParameterImage image;
    std::unique_ptr<CurveModels> models;
    std::unique_ptr<EqGraph> graph;
    PaintLog paints;
};

int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) differing += (p[x] & 0xFFFFFF) != (q[x] & 0xFFFFFF);
    }
    return differing;
}

struct DragCase {
    const char* name;
    int element;  // the band or crossover dragged; -1: the high-pass, -2: the low-pass
    QPoint by;    // where the drag ends, from the handle's centre
    Qt::MouseButton button;
    std::function<void(Window&)> before;  // set up before the drag
    bool partial;  // some step repaints less than the whole area
};

TEST(EqGraphRepaintTest, ADragShowsWhatAWholeDrawingShowsAfterEveryStep) {
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2")) {
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "the dense screen's run";
    }
    Diagonal diagonal(true), idle(false);
    const std::vector<DragCase> cases = {
        {"gain", 6, {0, -60}, Qt::LeftButton, nullptr, true},
        {"frequency", 6, {150, 0}, Qt::LeftButton, nullptr, true},
        {"frequency and gain", 9, {-90, 45}, Qt::LeftButton, nullptr, true},
        {"Q", 9, {70, 0}, Qt::RightButton, nullptr, true},
        {"high-pass", -1, {120, 0}, Qt::LeftButton, nullptr, true},
        {"low-pass", -2, {-200, 0}, Qt::LeftButton, nullptr, true},
        {"a band off the plot's edge", 3, {-400, -300}, Qt::LeftButton, nullptr, true},
        {"a band off the bottom right", 16, {400, 300}, Qt::LeftButton, nullptr, true},
        {"bypassed",
         11,
         {-120, 80},
         Qt::LeftButton,
         [](Window& w) { w.image.CurrentMode().Set(layout::mode::kMicA + layout::mic::kEqBypass, 1); },
         true},
        {"a page's highlight, then the drag", 6, {60, -30}, Qt::LeftButton,
         [](Window& w) { w.graph->Redraw(4, false); }, true},
        {"measurements loaded", 6, {60, -30}, Qt::LeftButton,
         [](Window&) {
             Measurement m;
             m.name = "room.frd";
             for (double f = 15; f < 25000; f *= 1.02) {
                 m.freqHz.push_back(f);
                 m.db.push_back(3 * std::sin(std::log(f) * 3));
             }
             SessionMeasurements::Instance().Add(CurveKind::MicA, m);
         },
         false},
        {"an overlay", 6, {60, -30}, Qt::LeftButton,
         [&diagonal](Window& w) { w.graph->AddOverlay(&diagonal); }, false},
        {"an overlay that draws nothing", 6, {60, -30}, Qt::LeftButton,
         [&idle](Window& w) { w.graph->AddOverlay(&idle); }, true},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        if (c.before) c.before(w);
        ASSERT_TRUE(w.Show());
        const int element = c.element == -1   ? w.graph->Model()->HighPassIndex()
                            : c.element == -2 ? w.graph->Model()->LowPassIndex()
                                              : c.element;
        const QPoint from = w.Centre(element);
        MoveTo(w.graph.get(), from);
        PressAt(w.graph.get(), from, c.button);
        QCoreApplication::processEvents();
        w.paints.regions.clear();
        const Rect r = w.graph->PlotRect();
        const long long plotArea = static_cast<long long>(r.Width()) * r.Height();
        bool partial = false;
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            // Every other step two moves before the paint, drawn as one.
            if (i % 2 == 0) MoveTo(w.graph.get(), from + c.by * (2 * i - 1) / (2 * kSteps), c.button);
            MoveTo(w.graph.get(), from + c.by * i / kSteps, c.button);
            QCoreApplication::processEvents();
            ASSERT_EQ(Differing(w.Shown(), w.Whole()), 0) << "step " << i;
        }
        for (const QRegion& region : w.paints.regions)
            partial = partial || Area(region.intersected(QRect(r.left, r.top, r.Width(), r.Height()))) < plotArea;
        EXPECT_EQ(partial, c.partial);
        ReleaseAt(w.graph.get(), from + c.by, c.button);
        w.graph->RemoveOverlay(&diagonal);
        w.graph->RemoveOverlay(&idle);
    }
}

// A paint of a small area (the window uncovered there) after a change that
// asked for no redraw of its own draws the change too, by a whole repaint
// after it, rather than leave the window half old, half new.
TEST(EqGraphRepaintTest, AChangeWithoutARedrawIsDrawnWholeByThePaintAfter) {
    Window w;
    ASSERT_TRUE(w.Show());
    const QPoint from = w.Centre(6);
    MoveTo(w.graph.get(), from);
    PressAt(w.graph.get(), from);
    MoveTo(w.graph.get(), from + QPoint(10, -10), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(Differing(w.Shown(), w.Whole()), 0);
    w.At(2)->SetGainRaw(20);  // no Redraw
    const Rect r = w.graph->PlotRect();
    w.paints.regions.clear();
    w.graph->update(QRect(r.right - 40, r.top, 30, 30));
    // The small paint, then the whole one it asks for.
    for (int i = 0; i < 10 && w.paints.regions.size() < 2; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(w.paints.regions.size(), 2u);
    EXPECT_EQ(w.paints.regions[1].boundingRect(), QRect(r.left, r.top, r.Width(), r.Height()));
    EXPECT_EQ(Differing(w.Shown(), w.Whole()), 0);
    ReleaseAt(w.graph.get(), from + QPoint(10, -10));
}

}  // namespace
}  // namespace orv
