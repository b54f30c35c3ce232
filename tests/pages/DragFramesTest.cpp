// SPDX-License-Identifier: GPL-3.0-or-later
// A band dragged on a page's graph: every move edits the band at once (the
// image, so what the link sends, never lags), while what the page shows of
// it (the band's strip or band column, its slider, their announcements) is
// brought up to date once per frame of the window's clock, here a clock the
// test steps. Between two frames nothing of the page but the graph repaints;
// a frame shows the last values exactly (what a Refresh from the image would
// show); the end of the drag and a Refresh (undo, a read-back) show them at
// once. Run on every page with a graph.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/BitmapSlider.h"
#include "controls/ControlAccessibility.h"
#include "controls/ControlEvents.h"
#include "controls/NumEdit.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "eqview/GraphEvents.h"
#include "pages/OutputPage.h"
#include "pages/PageCatalogue.h"
#include "pages/PageTestOwner.h"
#include "pages/channel/ChannelEqPage.h"
#include "pages/channel/DynamicEqPage.h"
#include "pages/effects/EchoPage.h"
#include "pages/effects/EffectsPage.h"
#include "pages/kit/BandStripRow.h"

namespace orv {
namespace {

using test::PageTestOwner;

// Paint events and accessible value changes anywhere but on the graph.
class PageWatch : public QObject {
public:
    explicit PageWatch(const QWidget& graph) : graph_(graph) {
        qApp->installEventFilter(this);
        current_ = this;
        ControlAccessibility::SetListener(&PageWatch::Heard);
    }
    ~PageWatch() override {
        ControlAccessibility::SetListener(nullptr);
        current_ = nullptr;
        qApp->removeEventFilter(this);
    }
    void Clear() {
        paints.clear();
        announced.clear();
    }
    std::vector<std::string> paints;  // class names of the widgets painted
    std::vector<std::pair<QObject*, QString>> announced;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched != &graph_)
            paints.emplace_back(watched->metaObject()->className());
        return false;
    }

private:
    static void Heard(QAccessibleEvent* event) {
        if (!current_ || event->type() != QAccessible::ValueChanged) return;
        if (event->object() == &current_->graph_) return;
        const auto* change = static_cast<QAccessibleValueChangeEvent*>(event);
        current_->announced.emplace_back(event->object(), change->value().toString());
    }
    static inline PageWatch* current_ = nullptr;
    const QWidget& graph_;
};

// What the page shows of the dragged band: its gain slider and the edits
// beside it.
struct BandDisplays {
    BitmapSlider* slider = nullptr;
    std::vector<NumEdit*> edits;
};

BandDisplays OfStrip(const BandStrip& strip) {
    return {strip.GainSlider(), {strip.GainEdit(), strip.FreqEdit(), strip.QEdit()}};
}

struct Case {
    const char* page;  // catalogue name
    int element;       // the band dragged
    std::function<EqGraph&(ControlTablePage&)> graph;
    std::function<BandDisplays(ControlTablePage&)> displays;
};

const Case kCases[] = {
    {"music", 3,
     [](ControlTablePage& p) -> EqGraph& { return static_cast<ChannelEqPage&>(p).Graph(); },
     [](ControlTablePage& p) {
         return OfStrip(*static_cast<ChannelEqPage&>(p).Strips().Strip(3));
     }},
    {"mic", 6,
     [](ControlTablePage& p) -> EqGraph& { return static_cast<ChannelEqPage&>(p).Graph(); },
     [](ControlTablePage& p) {
         return OfStrip(*static_cast<ChannelEqPage&>(p).Strips().Strip(6));
     }},
    {"dynamicEq", 1,
     [](ControlTablePage& p) -> EqGraph& { return static_cast<DynamicEqPage&>(p).Graph(); },
     [](ControlTablePage& p) {
         const PageBuilder& c = p.Controls();
         return BandDisplays{
             c.Slider(DynamicEqPage::kGainSlider + 1),
             {c.Edit(DynamicEqPage::kGainEdit + 1), c.Edit(DynamicEqPage::kFreqEdit + 1),
              c.Edit(DynamicEqPage::kQEdit + 1)}};
     }},
    {"effects_echo", 2,
     [](ControlTablePage& p) -> EqGraph& { return static_cast<EffectsPage&>(p).Graph(); },
     [](ControlTablePage& p) {
         return OfStrip(*static_cast<EffectsPage&>(p).Echo().Strips().Strip(2));
     }},
    {"outputMain", 4,
     [](ControlTablePage& p) -> EqGraph& { return static_cast<OutputPage&>(p).Graph(); },
     [](ControlTablePage& p) { return OfStrip(*static_cast<OutputPage&>(p).Strips().Strip(4)); }},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.page;
}

// The slider's place and the edits' texts, as one comparable list.
std::vector<std::string> Shown(const BandDisplays& d) {
    std::vector<std::string> shown{std::to_string(d.slider->GetPos())};
    for (NumEdit* edit : d.edits) shown.push_back(edit->text().toStdString());
    return shown;
}

class DragFramesTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        page = test::Page(GetParam().page).make(host);
        // Active, so that the press gives the graph the keyboard focus as it
        // does for the user: no edit of the page has it (nor a blinking
        // cursor that would repaint it between two frames).
        ASSERT_TRUE(test::ShowActive(page.get()));
        page->ApplyLanguage();
        page->Refresh();
        test::RunPosted();
        graph = &GetParam().graph(*page);
        band = graph->Model()->GetAt(GetParam().element);
        const Rect handle = band->HandleRect();
        centre = QPointF((handle.left + handle.right) / 2.0, (handle.top + handle.bottom) / 2.0);
    }
    BandDisplays Displays() { return GetParam().displays(*page); }
    // What a Refresh from the image shows, the page left as it was.
    std::vector<std::string> ShownAfterRefresh() {
        page->Refresh();
        test::RunPosted();
        return Shown(Displays());
    }
    // Presses the band and drags it `moves` steps up and to the right, the
    // posted reports delivered after each.
    void PressAndDrag(int moves) {
        test::Move(graph, centre);
        test::Press(graph, centre);
        test::RunPosted();
        EXPECT_TRUE(graph->hasFocus());
        Drag(moves);
    }
    void Drag(int moves) {
        for (int i = 1; i <= moves; ++i) {
            at = centre + QPointF(3.0 * i, -2.0 * i);
            test::Move(graph, at);
            test::RunPosted();
        }
    }

    PageTestOwner host;
    std::unique_ptr<ControlTablePage> page;
    EqGraph* graph = nullptr;
    EqFilter* band = nullptr;
    QPointF centre, at;
};

TEST_P(DragFramesTest, TheBandShowsOncePerFrameWithItsLastValues) {
    ASSERT_NE(Displays().slider, nullptr);
    const int gain = band->GetGainRaw(), freq = band->GetFreqIndex();
    const std::vector<std::string> before = Shown(Displays());
    PressAndDrag(1);
    host.frames.Step();  // the press and the first move shown
    test::RunPosted();

    PageWatch watch(*graph);
    const std::vector<std::string> first = Shown(Displays());
    Drag(12);
    ASSERT_TRUE(graph->Dragging());
    EXPECT_NE(band->GetGainRaw(), gain) << "every move edits the band at once";
    EXPECT_NE(band->GetFreqIndex(), freq);
    EXPECT_EQ(Shown(Displays()), first) << "nothing shown between two frames";
    EXPECT_EQ(watch.paints, std::vector<std::string>{}) << "only the graph repaints";
    EXPECT_TRUE(watch.announced.empty());

    host.frames.Step();
    test::RunPosted();
    const std::vector<std::string> framed = Shown(Displays());
    EXPECT_NE(framed, before);
    EXPECT_FALSE(watch.paints.empty()) << "the frame repaints what it changed";
    // The slider's value is announced once, with what is shown now.
    const BandDisplays d = Displays();
    ASSERT_FALSE(watch.announced.empty());
    EXPECT_EQ(watch.announced.back().second,
              QAccessible::queryAccessibleInterface(d.slider)->text(QAccessible::Value));
    int sliderEvents = 0;
    for (const auto& [object, value] : watch.announced) sliderEvents += object == d.slider;
    EXPECT_EQ(sliderEvents, 1);
    EXPECT_EQ(framed, ShownAfterRefresh()) << "the frame showed the band's values exactly";
}

TEST_P(DragFramesTest, TheEndOfADragShowsTheBandAtOnce) {
    // Released, or the focus taken by a popup or dialog: no frame needed.
    for (const bool release : {true, false}) {
        SCOPED_TRACE(release ? "released" : "focus lost");
        PressAndDrag(8);
        const std::vector<std::string> dragged = Shown(Displays());
        if (release) {
            test::Release(graph, at);
        } else {
            test::Focus(graph, false, Qt::PopupFocusReason);
        }
        test::RunPosted();
        EXPECT_FALSE(graph->Dragging());
        const std::vector<std::string> ended = Shown(Displays());
        EXPECT_NE(ended, dragged);
        EXPECT_EQ(ended, ShownAfterRefresh());
        host.frames.Step();
        EXPECT_EQ(Shown(Displays()), ended) << "a late frame changes nothing";
        centre = at;
    }
}

TEST_P(DragFramesTest, ARefreshDuringADragShowsTheImage) {
    // Undo and a read-back write the image and refresh the page while the
    // button is still held: the values shown are the image's, and the frame
    // asked for by the drag's moves shows nothing older.
    PressAndDrag(8);
    const std::vector<std::string> dragged = Shown(Displays());
    band->SetGainRaw(band->GainLimit12() ? 70 : 30);  // what the undo or read-back wrote
    page->Refresh();
    test::RunPosted();
    const std::vector<std::string> refreshed = Shown(Displays());
    EXPECT_NE(refreshed, dragged);
    host.frames.Step();
    test::RunPosted();
    EXPECT_EQ(Shown(Displays()), refreshed);
    test::Release(graph, at);
}

INSTANTIATE_TEST_SUITE_P(Pages, DragFramesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.page); });

}  // namespace
}  // namespace orv
