// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHelpEvent>
#include <QHideEvent>
#include <QToolTip>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "GraphEvents.h"
#include "controls/ControlAccessibility.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "eqview/EqGraph.h"
#include "image/CurveModels.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "support/CurveKindPrinting.h"

namespace orv {
namespace {

using test::Drag;
using test::Key;
using test::MoveTo;
using test::PressAt;
using test::ReleaseAt;
using test::RunPosted;

// 1236 x 285: a plotting area of 1191 x 255, so that the 0 dB line lies on a
// whole pixel (y = 255 / 3 + 10 = 95).
constexpr int kWidth = 1236;
constexpr int kHeight = 285;
constexpr CurveKind kMicKind = CurveKind::MicA;
constexpr GraphGroup kMicGroup = GraphGroup::Mic;

QPoint ToQPoint(Point p) {
    return QPoint(p.x, p.y);
}

// A graph on a fresh parameter image with its curve models, its eqGraphPoint
// notices recorded.
struct Rig {
    explicit Rig(GraphGroup group = kMicGroup, CurveKind kind = kMicKind) {
        image.LoadDefaults();
        models = std::make_unique<CurveModels>(image);
        graph = std::make_unique<EqGraph>(*models);
        graph->resize(kWidth, kHeight);
        graph->Setup();
        graph->SetOwner(&owner);
        QObject::connect(graph.get(), &EqGraph::eqGraphPoint,
                         [this](CurveKind k, int i) { points.emplace_back(k, i); });
        graph->LayoutCurves(group);
        graph->SelectCurve(kind);
    }
    EqFilter* At(int element) const { return graph->Model()->GetAt(element); }
    QPoint Centre(int element) const { return ToQPoint(At(element)->HandleRect().Centre()); }
    std::vector<std::uint8_t> Mode() const {
        const ByteArea mode = image.CurrentMode();
        std::vector<std::uint8_t> bytes(mode.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = mode.Get(i);
        return bytes;
    }
    // Colour of the drawn plotting area at a point in control coordinates
    // (the centre of that logical pixel on a dense screen).
    QRgb PlotPixel(int x, int y) const {
        const Rect plot = graph->PlotRect();
        const QImage& image = graph->PlotImage();
        const qreal ratio = image.devicePixelRatio();
        return image.pixel(static_cast<int>((x - plot.left + 0.5) * ratio),
                           static_cast<int>((y - plot.top + 0.5) * ratio)) &
               0xFFFFFF;
    }
    std::vector<std::pair<CurveKind, int>> TakePoints() {
        RunPosted();
        return std::exchange(points, {});
    }

    ParameterImage image;
    std::unique_ptr<CurveModels> models;
    QObject owner;
    std::unique_ptr<EqGraph> graph;
    std::vector<std::pair<CurveKind, int>> points;
};

std::size_t MicBand(int band) {
    using namespace layout;
    return mode::kMicA + mic::kEq + static_cast<std::size_t>(band) * eqband::kSize;
}

TEST(EqGraphTest, PlotRectangleGridAndLayout) {
    Rig rig;
    const Rect plot = rig.graph->PlotRect();
    EXPECT_EQ(plot, (Rect{35, 10, kWidth - 10, kHeight - 20}));
    const int w = plot.Width();
    EXPECT_EQ(rig.graph->GridX()[0], 35);
    EXPECT_EQ(rig.graph->GridX()[18], FreqToX(1000, w) + 35);
    EXPECT_EQ(rig.graph->GridX()[29], w + 35);
    // Group 2 laid out both mic models, and only them.
    EXPECT_EQ(rig.models->Model(CurveKind::MicA)->GraphWidth(), w);
    EXPECT_EQ(rig.models->Model(CurveKind::MicB)->GraphHeight(), plot.Height());
    EXPECT_EQ(rig.models->Model(CurveKind::MusicA)->GraphWidth(), 0);
    rig.graph->LayoutCurves(static_cast<GraphGroup>(kGraphGroupCount));  // no such group
    EXPECT_EQ(rig.models->Model(CurveKind::MusicA)->GraphWidth(), 0);
    EXPECT_EQ(rig.graph->Model(), rig.models->Model(CurveKind::MicA));
}

// Hover, press, drag and release with real mouse events: only the band's own
// frequency and gain bytes change, every step posts the kind and the index.
TEST(EqGraphTest, DraggingABandWritesItsRecordAndPostsThePoint) {
    Rig rig;
    const int band = 9;  // 1240 Hz
    const std::vector<std::uint8_t> before = rig.Mode();
    const QPoint from = rig.Centre(band);

    MoveTo(rig.graph.get(), from);
    EXPECT_EQ(rig.graph->Selected(), rig.At(band));
    EXPECT_EQ(rig.graph->SelectedIndex(), band);
    EXPECT_TRUE(rig.graph->OverHandle());
    EXPECT_EQ(rig.graph->cursor().shape(), Qt::SizeAllCursor);

    PressAt(rig.graph.get(), from);
    EXPECT_TRUE(rig.At(band)->IsDragging());
    EXPECT_TRUE(rig.points.empty()) << "posted, not sent";
    EXPECT_EQ(rig.TakePoints(), (std::vector<std::pair<CurveKind, int>>{{kMicKind, band}}));

    // To 1000 Hz and about +6 dB.
    const Rect plot = rig.graph->PlotRect();
    const QPoint to(FreqToX(1000, plot.Width()) + 35,
                    static_cast<int>(GainToY(6, plot.Height())) + 10);
    for (int i = 1; i <= 4; ++i)
        MoveTo(rig.graph.get(), from + (to - from) * i / 4, Qt::LeftButton);
    const auto moves = rig.TakePoints();
    EXPECT_EQ(moves.size(), 4u);
    for (const auto& p : moves) EXPECT_EQ(p, std::make_pair(kMicKind, band));
    ReleaseAt(rig.graph.get(), to);
    EXPECT_FALSE(rig.At(band)->IsDragging());
    EXPECT_FALSE(rig.At(band)->IsHot());
    EXPECT_EQ(rig.graph->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(rig.TakePoints().empty());

    const ByteArea mode = rig.image.CurrentMode();
    const std::size_t at = MicBand(band);
    EXPECT_EQ(mode.GetU16(at + layout::eqband::kFreq), FreqToIndex(1000));
    const int raw = mode.Get(at + layout::eqband::kGain);
    EXPECT_GE(raw, 150);  // +6 .. +7 dB
    EXPECT_LE(raw, 155);
    const std::vector<std::uint8_t> after = rig.Mode();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i >= at && i < at + layout::eqband::kQ) continue;
        EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
}

TEST(EqGraphTest, DraggedBandsArePinnedToTheEdges) {
    struct Case {
        GraphGroup group;
        CurveKind kind;
        int band;
        QPoint to;
        std::size_t field;
        int expected;
    } cases[] = {
        {kMicGroup, kMicKind, 9, {-400, 95}, layout::eqband::kFreq, 0},     // 19.7 Hz
        {kMicGroup, kMicKind, 9, {5000, 95}, layout::eqband::kFreq, 361},   // 20600 Hz
        {kMicGroup, kMicKind, 9, {600, -400}, layout::eqband::kGain, 180},  // +12 dB
        {kMicGroup, kMicKind, 9, {600, 5000}, layout::eqband::kGain, 0},    // -24 dB
        {GraphGroup::DynamicEq,
         CurveKind::DynamicEqA,
         1,
         {600, 5000},
         layout::eqband::kGain,
         60},  // dynamic EQ: -12 dB
    };
    for (const Case& c : cases) {
        Rig rig(c.group, c.kind);
        Drag(rig.graph.get(), rig.Centre(c.band), c.to);
        const ByteArea record = rig.At(c.band)->BandRecord();
        const int value =
            c.field == layout::eqband::kFreq ? record.GetU16(c.field) : record.Get(c.field);
        EXPECT_EQ(value, c.expected) << c.kind << " to " << c.to.x() << "," << c.to.y();
    }
}

// Grabbed 5 right of and 4 below its centre, the band lands where a grab at the
// centre would have put it with the pointer 5 left and 4 higher.
TEST(EqGraphTest, AnOffCentreGrabKeepsItsOffset) {
    Rig offCentre, centred;
    const int band = 9;
    const QPoint grab(5, 4);
    const QPoint to(700, 60);
    Drag(offCentre.graph.get(), offCentre.Centre(band) + grab, to);
    Drag(centred.graph.get(), centred.Centre(band), to - grab);
    const ByteArea a = offCentre.At(band)->BandRecord();
    const ByteArea b = centred.At(band)->BandRecord();
    EXPECT_EQ(a.GetU16(0), b.GetU16(0));
    EXPECT_EQ(a.Get(2), b.Get(2));
    EXPECT_EQ(offCentre.At(band)->HandleRect(), centred.At(band)->HandleRect());
    // The offset matters: a centre grab to the same point lands elsewhere.
    Rig direct;
    Drag(direct.graph.get(), direct.Centre(band), to);
    EXPECT_NE(direct.At(band)->HandleRect(), offCentre.At(band)->HandleRect());
}

TEST(EqGraphTest, RightDragRaisesQOneStepPerTenPixels) {
    Rig rig;
    const int band = 5;
    const int q = rig.At(band)->GetQIndex();
    const QPoint centre = rig.Centre(band);
    MoveTo(rig.graph.get(), centre);
    PressAt(rig.graph.get(), centre, Qt::RightButton);
    EXPECT_TRUE(rig.At(band)->IsQDragging());
    EXPECT_TRUE(rig.TakePoints().empty()) << "a right press posts nothing";
    for (int dx = 5; dx <= 35; dx += 5)
        MoveTo(rig.graph.get(), centre + QPoint(dx, 0), Qt::RightButton);
    EXPECT_EQ(rig.At(band)->GetQIndex(), q + 3);
    EXPECT_EQ(rig.At(band)->GetFreqIndex(), FreqToIndex(198));  // frequency untouched
    EXPECT_FALSE(rig.TakePoints().empty());
    ReleaseAt(rig.graph.get(), centre + QPoint(35, 0), Qt::RightButton);
    EXPECT_FALSE(rig.At(band)->IsQDragging());
    // Back to the left of the centre lowers it again on the next drag.
    MoveTo(rig.graph.get(), rig.Centre(band));
    PressAt(rig.graph.get(), rig.Centre(band), Qt::RightButton);
    MoveTo(rig.graph.get(), rig.Centre(band) - QPoint(52, 0), Qt::RightButton);
    EXPECT_EQ(rig.At(band)->GetQIndex(), q + 3 - 5);
}

// A drag ends however the button goes up: released over the graph, or
// released where the graph never hears of it (a popup or a dialog took the
// mouse, the focus went elsewhere, the page was hidden). Afterwards the
// pointer moving with no button held changes nothing and posts nothing.
TEST(EqGraphTest, ADragEndsWhenItsButtonIsNoLongerHeld) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        std::function<void(EqGraph*)> interrupt;  // what takes the release away
    };
    const std::vector<Case> cases = {
        {"left, release lost", Qt::LeftButton, [](EqGraph*) {}},
        {"right, release lost", Qt::RightButton, [](EqGraph*) {}},
        {"right, a popup took the mouse", Qt::RightButton,
         [](EqGraph* g) { test::Focus(g, false, Qt::PopupFocusReason); }},
        {"left, a dialog took the focus", Qt::LeftButton,
         [](EqGraph* g) { test::Focus(g, false, Qt::ActiveWindowFocusReason); }},
        {"right, the page was hidden", Qt::RightButton,
         [](EqGraph* g) {
             QHideEvent hide;
             QCoreApplication::sendEvent(g, &hide);
         }},
    };
    for (const Case& c : cases) {
        Rig rig;
        const int band = 5;
        const QPoint centre = rig.Centre(band);
        MoveTo(rig.graph.get(), centre);
        PressAt(rig.graph.get(), centre, c.button);
        MoveTo(rig.graph.get(), centre + QPoint(20, -20), c.button);
        ASSERT_NE(rig.Mode(), Rig().Mode()) << c.name << ": the drag moved the band";
        c.interrupt(rig.graph.get());
        const std::vector<std::uint8_t> before = rig.Mode();
        rig.TakePoints();
        for (int dx : {40, 60, -30}) MoveTo(rig.graph.get(), centre + QPoint(dx, 30));
        EXPECT_EQ(rig.Mode(), before) << c.name;
        EXPECT_TRUE(rig.TakePoints().empty()) << c.name;
        EXPECT_FALSE(rig.At(band)->IsDragging()) << c.name;
        EXPECT_FALSE(rig.At(band)->IsQDragging()) << c.name;
        // The band can be grabbed again as before.
        MoveTo(rig.graph.get(), rig.Centre(band));
        PressAt(rig.graph.get(), rig.Centre(band));
        MoveTo(rig.graph.get(), rig.Centre(band) + QPoint(0, -10), Qt::LeftButton);
        EXPECT_NE(rig.Mode(), before) << c.name << ": a new drag works";
        ReleaseAt(rig.graph.get(), rig.Centre(band));
    }
}

TEST(EqGraphTest, APressOnEmptySpacePostsTheLastIndex) {
    Rig rig;
    const QPoint empty(600, 200);
    PressAt(rig.graph.get(), empty);
    ReleaseAt(rig.graph.get(), empty);
    EXPECT_EQ(rig.TakePoints(), (std::vector<std::pair<CurveKind, int>>{{kMicKind, 0}}));

    MoveTo(rig.graph.get(), rig.Centre(4));
    MoveTo(rig.graph.get(), empty);
    EXPECT_EQ(rig.graph->Selected(), rig.At(4)) << "a band stays picked after the pointer left";
    EXPECT_FALSE(rig.graph->OverHandle());
    EXPECT_EQ(rig.graph->cursor().shape(), Qt::ArrowCursor);
    PressAt(rig.graph.get(), empty);
    ReleaseAt(rig.graph.get(), empty);
    EXPECT_EQ(rig.TakePoints(), (std::vector<std::pair<CurveKind, int>>{{kMicKind, 4}}));
    // Nothing moved, and without an owner nothing is posted.
    EXPECT_EQ(rig.At(4)->GetGainRaw(), 120);
    rig.graph->SetOwner(nullptr);
    PressAt(rig.graph.get(), empty);
    EXPECT_TRUE(rig.TakePoints().empty());
}

TEST(EqGraphTest, CrossoverHandlesDragSidewaysAndFlattenAtTheLeftEdge) {
    Rig rig;
    const int hp = rig.graph->Model()->HighPassIndex();
    ASSERT_EQ(hp, 20);
    EqFilter* highPass = rig.At(hp);
    highPass->SetCrossoverFreqIndex(60);  // 62.5 Hz, clear of the band handles
    highPass->SetSlope(9);
    const QPoint centre = rig.Centre(hp);

    MoveTo(rig.graph.get(), centre);
    EXPECT_EQ(rig.graph->Selected(), highPass);
    EXPECT_EQ(rig.graph->cursor().shape(), Qt::SizeHorCursor);
    // Leaving a crossover handle without a press drops it at once.
    MoveTo(rig.graph.get(), centre + QPoint(0, 40));
    EXPECT_EQ(rig.graph->Selected(), nullptr);
    EXPECT_EQ(rig.graph->cursor().shape(), Qt::ArrowCursor);

    // A short drag to the right, released over the handle; pressed again
    // without leaving it, it drags again.
    Drag(rig.graph.get(), centre, centre + QPoint(6, 0));
    const int moved = highPass->GetFreqIndex();
    EXPECT_GT(moved, 60);
    const QPoint now = centre + QPoint(6, 0);
    MoveTo(rig.graph.get(), now);
    PressAt(rig.graph.get(), now);
    MoveTo(rig.graph.get(), now + QPoint(0, 30), Qt::LeftButton);  // vertical moves change nothing
    EXPECT_EQ(highPass->GetFreqIndex(), moved);
    MoveTo(rig.graph.get(), QPoint(5, now.y()), Qt::LeftButton);  // past the left edge
    ReleaseAt(rig.graph.get(), QPoint(5, now.y()));

    const ByteArea record = highPass->CrossoverRecord();
    EXPECT_EQ(record.GetU16(layout::crossover::kFreq), 0);
    EXPECT_EQ(record.Get(layout::crossover::kSlope), 9) << "the slope is kept";
    const auto& dB = highPass->ResponseDb();
    EXPECT_TRUE(std::all_of(dB.begin(), dB.end(), [](double v) { return v == 0.0; }));
    const auto points = rig.TakePoints();
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.back(), std::make_pair(kMicKind, hp));
}

// The highlighted band is the one filled and framed, whatever the mouse picked.
TEST(EqGraphTest, TheHighlightedBandIsShownEvenWhenAnotherIsPicked) {
    Rig rig;
    for (int band : {4, 12}) {
        rig.At(band)->SetType(1);
        rig.At(band)->SetGainRaw(150);  // +6 dB
    }
    MoveTo(rig.graph.get(), rig.Centre(4));
    ASSERT_EQ(rig.graph->Selected(), rig.At(4));
    rig.graph->Redraw(12, false);
    EXPECT_EQ(rig.graph->Highlight(), 12);

    const Rect plot = rig.graph->PlotRect();
    // Half way up the response, away from grid lines and handles.
    const int y = static_cast<int>(GainToY(3.6, plot.Height())) + 10;
    const auto column = [&](int band) {
        int x = rig.Centre(band).x() + 20;
        const auto& grid = rig.graph->GridX();
        while (std::find(grid.begin(), grid.end(), x) != grid.end()) ++x;
        return x;
    };
    EXPECT_EQ(rig.PlotPixel(column(12), y), EqGraph::kShownFilter);
    EXPECT_EQ(rig.PlotPixel(column(4), y), EqGraph::kBackground);
    const Rect h12 = rig.At(12)->HandleRect();
    const Rect h4 = rig.At(4)->HandleRect();
    EXPECT_EQ(rig.PlotPixel(h12.left, h12.top), EqGraph::kHandleFrame);
    EXPECT_EQ(rig.PlotPixel(h12.right - 1, h12.bottom - 1), EqGraph::kHandleFrame);
    EXPECT_NE(rig.PlotPixel(h4.left, h4.top), EqGraph::kHandleFrame);

    // Without a highlight the picked band is the shown one.
    rig.graph->Redraw(-1, false);
    EXPECT_EQ(rig.PlotPixel(column(4), y), EqGraph::kShownFilter);
    EXPECT_EQ(rig.PlotPixel(column(12), y), EqGraph::kBackground);
    EXPECT_EQ(rig.PlotPixel(h4.left, h4.top), EqGraph::kHandleFrame);
    // Dropping the selection shows no filter at all.
    rig.graph->Redraw(-1, true);
    EXPECT_EQ(rig.graph->Selected(), nullptr);
    EXPECT_EQ(rig.PlotPixel(column(4), y), EqGraph::kBackground);
}

// A selection dropped in the middle of a drag ends the drag: the band does not
// follow the pointer when it comes back.
TEST(EqGraphTest, DroppingTheSelectionEndsADrag) {
    Rig rig;
    const QPoint centre = rig.Centre(7);
    MoveTo(rig.graph.get(), centre);
    PressAt(rig.graph.get(), centre);
    rig.graph->SelectCurve(kMicKind);
    MoveTo(rig.graph.get(), centre + QPoint(0, 40), Qt::LeftButton);
    EXPECT_EQ(rig.At(7)->GetGainRaw(), 120);
    ReleaseAt(rig.graph.get(), centre + QPoint(0, 40));
    MoveTo(rig.graph.get(), centre);
    MoveTo(rig.graph.get(), centre + QPoint(4, 3));
    EXPECT_EQ(rig.At(7)->GetGainRaw(), 120);
    EXPECT_FALSE(rig.At(7)->IsDragging());
}

// The window is drawn straight into its backing store; the off-screen image
// the tests read is drawn by the same code and holds the same pixels, with a
// band shown, the bypass sign and a crossover in view.
TEST(EqGraphTest, TheWindowShowsThePlotImagePixelForPixel) {
    Rig rig;
    rig.At(1)->SetType(1);
    rig.At(1)->SetGainRaw(170);
    rig.image.CurrentMode().Set(layout::mode::kMicA + layout::mic::kEqBypass, 1);
    rig.graph->Redraw(3, false);
    const QImage shot = rig.graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage plot = rig.graph->PlotImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = plot.devicePixelRatio();
    const Rect r = rig.graph->PlotRect();
    const QImage shown = shot.copy(QRect(QPoint(r.left, r.top) * ratio, plot.size()));
    ASSERT_EQ(shown.size(), plot.size());
    int differing = 0;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x) differing += shown.pixel(x, y) != plot.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(EqGraphTest, AxesGridCurveAndFrameColours) {
    Rig rig;
    const QImage shot = rig.graph->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    ASSERT_EQ(shot.size(), QSize(kWidth, kHeight) * ratio);
    EXPECT_EQ(rig.graph->PlotImage().size(), QSize(1191, 255) * ratio)
        << "drawn at the screen's density";
    const auto at = [&](int x, int y) {
        return shot.pixel(static_cast<int>((x + 0.5) * ratio),
                          static_cast<int>((y + 0.5) * ratio)) &
               0xFFFFFF;
    };
    const Rect plot = rig.graph->PlotRect();
    const int x1k = rig.graph->GridX()[18];
    EXPECT_EQ(at(0, 0), EqGraph::kAxis);
    EXPECT_EQ(at(kWidth - 1, kHeight / 2), EqGraph::kAxis);
    EXPECT_EQ(at(20, 150), EqGraph::kBackground);
    EXPECT_EQ(at(plot.left, 150), EqGraph::kPlotFrame);
    EXPECT_EQ(at(plot.right - 1, 150), EqGraph::kPlotFrame);
    EXPECT_EQ(at(600, plot.top), EqGraph::kPlotFrame);
    EXPECT_EQ(at(600, plot.bottom - 1), EqGraph::kPlotFrame);
    EXPECT_EQ(at(x1k, 150), EqGraph::kGrid);
    EXPECT_EQ(at(x1k, plot.top), EqGraph::kPlotFrame) << "grid lines keep the frame whole";
    EXPECT_EQ(at(x1k + 3, 150), EqGraph::kBackground);
    // The flat curve: a 2-pixel line on rows 94 and 95, between two handles.
    const auto& grid = rig.graph->GridX();
    int between = (rig.Centre(8).x() + rig.Centre(9).x()) / 2;
    while (std::find(grid.begin(), grid.end(), between) != grid.end()) ++between;
    EXPECT_EQ(at(between, 94), EqGraph::kCurve);
    EXPECT_EQ(at(between, 95), EqGraph::kCurve);
    EXPECT_EQ(at(between, 97), EqGraph::kBackground);
    // A horizontal grid line every 3 dB: +6 dB lies on the second.
    EXPECT_EQ(at(between, plot.top + static_cast<int>(plot.Height() / 12.0 * 2)), EqGraph::kGrid);
}

// A disabled graph (easy mode on the dynamic-EQ page, an output scene on Auto)
// is drawn greyed like the other disabled controls: no colour anywhere, the
// curve darker than it is live; enabled again, it has its colours back.
TEST(EqGraphTest, ADisabledGraphIsDrawnGreyed) {
    Rig rig;
    const auto colourful = [](const QImage& shot) {
        int coloured = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                coloured += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
            }
        return coloured;
    };
    const QImage live = rig.graph->grab().toImage();
    ASSERT_GT(colourful(live), 1000) << "the live graph has its coloured curve and handles";
    const QPoint centre = rig.Centre(3);
    const int liveCurve = qGray(live.pixel(centre * live.devicePixelRatio()));

    rig.graph->setEnabled(false);
    const QImage greyed = rig.graph->grab().toImage();
    EXPECT_EQ(colourful(greyed), 0);
    EXPECT_LT(qGray(greyed.pixel(centre * greyed.devicePixelRatio())), liveCurve);

    rig.graph->setEnabled(true);
    EXPECT_EQ(rig.graph->grab().toImage(), live);
}

// The bypass sign changes only its own region, where it shows its grey fill;
// the curve outside it is drawn as without the sign. Dynamic EQ never shows it.
TEST(EqGraphTest, BypassSignShownOverTheCurveOfABypassedChannel) {
    struct Case {
        GraphGroup group;
        CurveKind kind;
        std::size_t bypassByte;
        bool shown;
    } cases[] = {
        {kMicGroup, kMicKind, layout::mode::kMicA + layout::mic::kEqBypass, true},
        {GraphGroup::Music, CurveKind::MusicA, layout::mode::kMusicA + layout::music::kEqBypass,
         true},
        {GraphGroup::DynamicEq, CurveKind::DynamicEqA,
         layout::mode::kMusicA + layout::music::kEqBypass, false},
        {GraphGroup::DynamicEq, CurveKind::DynamicEqB,
         layout::mode::kMusicB + layout::music::kEqBypass, false},
    };
    for (const Case& c : cases) {
        Rig rig(c.group, c.kind);
        rig.At(1)->SetType(1);
        rig.At(1)->SetGainRaw(170);  // a curve through the whole plot
        rig.graph->Redraw(-1, false);
        const QImage plain = rig.graph->PlotImage().copy();
        rig.image.CurrentMode().Set(c.bypassByte, 1);
        rig.graph->Redraw(-1, false);
        const QImage signed_ = rig.graph->PlotImage();

        const Rect plot = rig.graph->PlotRect();
        const int w = plot.Width(), h = plot.Height();
        // The sign: centred on W / 2, its line starting at H / 3, 48 pixels high.
        const qreal ratio = plain.devicePixelRatio();
        const QRect region(QPoint(w / 2 - 200 - plot.left, h / 3 - 8 - plot.top) * ratio,
                           QSize(400, 72) * ratio);
        int grey = 0, outsideChanged = 0, insideChanged = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const bool differs = plain.pixel(x, y) != signed_.pixel(x, y);
                if ((signed_.pixel(x, y) & 0xFFFFFF) == EqGraph::kBypassFill) ++grey;
                if (region.contains(x, y)) {
                    insideChanged += differs;
                } else {
                    outsideChanged += differs;
                }
            }
        }
        EXPECT_EQ(outsideChanged, 0) << c.kind;
        if (c.shown) {
            EXPECT_GT(grey, 1000) << c.kind;
        } else {
            EXPECT_EQ(grey, 0) << c.kind;
            EXPECT_EQ(insideChanged, 0) << c.kind;
        }
    }
}

TEST(EqGraphTest, KeysMoveTheShownBand) {
    Rig rig;
    const int band = 9;
    MoveTo(rig.graph.get(), rig.Centre(band));
    const int freq = rig.At(band)->GetFreqIndex();
    EXPECT_TRUE(Key(rig.graph.get(), Qt::Key_Right));
    EXPECT_TRUE(Key(rig.graph.get(), Qt::Key_Up));
    EXPECT_TRUE(Key(rig.graph.get(), Qt::Key_Up, QString(), Qt::ShiftModifier));
    EXPECT_TRUE(Key(rig.graph.get(), Qt::Key_PageUp));
    EXPECT_EQ(rig.At(band)->GetFreqIndex(), freq + 1);
    EXPECT_EQ(rig.At(band)->GetGainRaw(), 126);
    EXPECT_EQ(rig.At(band)->GetQIndex(), 11);
    EXPECT_EQ(rig.TakePoints().size(), 4u);
    // The gain stops at +12 dB.
    for (int i = 0; i < 20; ++i) Key(rig.graph.get(), Qt::Key_Up, QString(), Qt::ShiftModifier);
    EXPECT_EQ(rig.At(band)->GetGainRaw(), 180);
    // The highlighted element is the one the keys move.
    rig.graph->Redraw(20, false);
    Key(rig.graph.get(), Qt::Key_Right);
    EXPECT_EQ(rig.At(20)->GetFreqIndex(), 1);
    EXPECT_EQ(rig.TakePoints().back(), std::make_pair(kMicKind, 20));
}

std::vector<QString>* said = nullptr;
void Hear(QAccessibleEvent* event) {
    if (said && event->type() == QAccessible::ValueChanged && qobject_cast<EqGraph*>(event->object()))
        said->push_back(static_cast<QAccessibleValueChangeEvent*>(event)->value().toString());
}

// The picking keys, one after another from nothing picked: each picks its
// element, reports it as a press does and says the summary of what it
// picked, even when it was picked already.
TEST(EqGraphTest, KeysPickEveryElementAndSayWhatTheyPicked) {
    Rig rig;
    CurveModel& model = *rig.graph->Model();
    const int size = model.GetSize();
    const int high = model.HighPassIndex();
    const int low = model.LowPassIndex();
    ASSERT_GE(model.BandCount(), 10);
    ASSERT_GE(high, 0);
    ASSERT_GE(low, 0);
    struct Case {
        int key;
        int element;
        const char* says;
    } cases[] = {
        {Qt::Key_BracketRight, 0, "; selected band 1: "},
        {Qt::Key_3, 2, "; selected band 3: "},
        {Qt::Key_3, 2, "; selected band 3: "},
        {Qt::Key_0, 9, "; selected band 10: "},
        {Qt::Key_BracketRight, 10, "; selected band 11: "},
        {Qt::Key_BracketLeft, 9, "; selected band 10: "},
        {Qt::Key_H, high, "; selected high-pass H: "},
        {Qt::Key_L, low, "; selected low-pass L: "},
        {Qt::Key_End, size - 1, ""},
        {Qt::Key_BracketRight, 0, "; selected band 1: "},
        {Qt::Key_BracketLeft, size - 1, ""},
        {Qt::Key_Home, 0, "; selected band 1: "},
    };
    std::vector<QString> heard;
    said = &heard;
    ControlAccessibility::SetListener(&Hear);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        heard.clear();
        EXPECT_TRUE(Key(rig.graph.get(), c.key));
        EXPECT_EQ(rig.graph->ShownIndex(), c.element);
        EXPECT_EQ(rig.TakePoints(), (std::vector<std::pair<CurveKind, int>>{{kMicKind, c.element}}));
        ASSERT_EQ(heard.size(), 1u) << "one announcement per key";
        EXPECT_EQ(heard.back(), rig.graph->Summary());
        EXPECT_TRUE(heard.back().contains(QString::fromUtf8(c.says))) << heard.back().toStdString();
    }
    // Keys the window keeps, and the arrows of a crossover, pick nothing.
    EXPECT_FALSE(Key(rig.graph.get(), Qt::Key_3, QString(), Qt::ControlModifier));
    EXPECT_EQ(rig.graph->ShownIndex(), 0);
    // A key at the end of a range still says where the band is.
    for (int i = 0; i < 40; ++i) Key(rig.graph.get(), Qt::Key_Up, QString(), Qt::ShiftModifier);
    heard.clear();
    Key(rig.graph.get(), Qt::Key_Up);
    EXPECT_EQ(rig.At(0)->GetGainRaw(), 180);
    EXPECT_EQ(heard, std::vector<QString>{rig.graph->Summary()});
    EXPECT_TRUE(rig.graph->Summary().contains(QStringLiteral("+12.0 dB")));
    // In Chinese.
    rig.graph->SetUiChinese([] { return true; });
    heard.clear();
    Key(rig.graph.get(), Qt::Key_H);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard.back().contains(QString::fromUtf8("段；选中高通 H："))) << heard.back().toStdString();
    Key(rig.graph.get(), Qt::Key_2);
    EXPECT_TRUE(heard.back().contains(QString::fromUtf8("段；选中第2段："))) << heard.back().toStdString();
    EXPECT_TRUE(heard.back().contains(QString::fromUtf8(" Hz，"))) << heard.back().toStdString();
    EXPECT_FALSE(heard.back().contains(QStringLiteral(", "))) << heard.back().toStdString();
    ControlAccessibility::SetListener(nullptr);
    said = nullptr;
}

// A page shows its curve again after an undo or a read-back (SelectCurve).
// A graph with the keyboard keeps the element picked, so that its arrows go
// on moving it and its summary says the values it now has; without the
// keyboard the selection ends, as a mouse pick's does.
TEST(EqGraphTest, AGraphWithTheKeyboardKeepsItsPickWhenItsCurveIsShownAgain) {
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "with the keyboard" : "without it");
        Rig rig;
        QWidget* graph = rig.graph.get();
        ASSERT_TRUE(test::ShowActive(graph));
        if (!focused) graph->clearFocus();
        ASSERT_TRUE(test::RunUntil([&] { return graph->hasFocus() == focused; }));
        Key(graph, Qt::Key_3);
        Key(graph, Qt::Key_Up);
        ASSERT_EQ(rig.At(2)->GetGainRaw(), 121);
        rig.At(2)->SetGainRaw(120);  // what an undo writes
        rig.graph->SelectCurve(kMicKind);
        if (focused) {
            EXPECT_EQ(rig.graph->ShownIndex(), 2);
            EXPECT_TRUE(rig.graph->Summary().endsWith(QStringLiteral("selected band 3: ") +
                                                      QString::number(rig.At(2)->GetFreqHz(), 'g', 6) +
                                                      QStringLiteral(" Hz, +0.0 dB, Q 0.71")))
                << rig.graph->Summary().toStdString();
            Key(graph, Qt::Key_Up);
            EXPECT_EQ(rig.At(2)->GetGainRaw(), 121);
        } else {
            EXPECT_EQ(rig.graph->ShownIndex(), -1);
            Key(graph, Qt::Key_Up);
            EXPECT_EQ(rig.At(2)->GetGainRaw(), 120);
        }
    }
}

// The graph's number is the shown filter's: a band's gain in its range, a
// crossover's frequency; an assistive tool sets it and steps it as the keys do.
TEST(EqGraphTest, AssistiveToolsReadAndSetTheShownFiltersValue) {
    Rig rig;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(rig.graph.get());
    QAccessibleValueInterface* value = a->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->maximumValue().toDouble(), value->minimumValue().toDouble()) << "nothing shown";
    Key(rig.graph.get(), Qt::Key_4);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), rig.At(3)->GetGainDb());
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), -24.0);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), 0.2);
    value->setCurrentValue(3.0);
    EXPECT_EQ(rig.At(3)->GetGainRaw(), 135);
    a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(rig.At(3)->GetGainRaw(), 136);
    a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(rig.At(3)->GetGainRaw(), 134);
    value->setCurrentValue(40.0);
    EXPECT_EQ(rig.At(3)->GetGainRaw(), 180) << "within the band's range";
    EXPECT_EQ(rig.TakePoints().size(), 6u) << "the pick and every change reported";

    Key(rig.graph.get(), Qt::Key_H);
    const EqFilter& high = *rig.At(rig.graph->Model()->HighPassIndex());
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), high.GetFreqHz());
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), IndexToFreq(high.MinFreqIndex()));
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), IndexToFreq(high.MaxFreqIndex()));
    value->setCurrentValue(1000.0);
    EXPECT_EQ(high.GetFreqIndex(), FreqToIndex(1000.0));
    a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(high.GetFreqIndex(), FreqToIndex(1000.0) + 1);
}

// The keys are in the tool tip over the plot, never over a handle, where
// the user is about to drag.
TEST(EqGraphTest, TheToolTipListsTheKeysOffTheHandles) {
    Rig rig;
    rig.graph->show();
    const auto tip = [&](QPoint at) {
        MoveTo(rig.graph.get(), at);
        QHelpEvent help(QEvent::ToolTip, at, rig.graph->mapToGlobal(at));
        QCoreApplication::sendEvent(rig.graph.get(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const Rect plot = rig.graph->PlotRect();
    EXPECT_EQ(tip(rig.Centre(4)), QString());
    EXPECT_EQ(tip(QPoint(plot.left + 5, plot.bottom - 5)), rig.graph->KeyHelp());
    EXPECT_TRUE(rig.graph->KeyHelp().contains(QStringLiteral("H / L")));
    QToolTip::hideText();
}

}  // namespace
}  // namespace orv
