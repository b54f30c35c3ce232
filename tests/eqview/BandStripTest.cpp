// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <vector>

#include "GraphEvents.h"
#include "controls/BitmapSlider.h"
#include "controls/Caption.h"
#include "controls/DialogUnits.h"
#include "controls/NumEdit.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "support/CurveKindPrinting.h"

namespace orv {
namespace {

using test::Drag;
using test::Key;
using test::RunPosted;
using test::ShowActive;

constexpr CurveKind kMic = CurveKind::MicA;

// A page with the mic graph and one strip on band `band` of mic A, shown and
// active so that the keyboard focus moves as for the user.
class BandStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.LoadDefaults();
        models = std::make_unique<CurveModels>(image);
        page = std::make_unique<QWidget>();
        page->resize(1300, 600);
        graph = new EqGraph(*models, page.get());
        graph->setGeometry(0, 300, 1236, 285);
        graph->Setup();
        graph->SetOwner(page.get());
        graph->LayoutCurves(GraphGroup::Mic);
        graph->SelectCurve(kMic);
        strip = new BandStrip(*models, page.get());
        strip->move(60, 5);
        strip->SetGraph(graph);
        strip->SetKind(kMic, false);
        strip->SetBand(3);
        QObject::connect(strip, &BandStrip::eqBandChanged, [this](int b) { changes.push_back(b); });
        ASSERT_TRUE(ShowActive(page.get()));
    }
    EqFilter* Band(int i) const { return models->Model(kMic)->GetAt(i); }
    std::vector<int> TakeChanges() {
        RunPosted();
        return std::exchange(changes, {});
    }
    // The user clicks into an edit, replaces its text and presses Enter.
    void TypeInto(NumEdit* edit, const QString& text) {
        edit->setFocus(Qt::MouseFocusReason);
        RunPosted();
        edit->selectAll();
        Key(edit, Qt::Key_Backspace);
        for (QChar c : text) {
            const int key = c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                            : c == u'-' ? Qt::Key_Minus
                                        : Qt::Key_Period;
            Key(edit, key, QString(c));
        }
        Key(edit, Qt::Key_Return);
        RunPosted();
    }

    ParameterImage image;
    std::unique_ptr<CurveModels> models;
    std::unique_ptr<QWidget> page;
    EqGraph* graph = nullptr;
    BandStrip* strip = nullptr;
    std::vector<int> changes;
};

TEST_F(BandStripTest, BindsItsBandShowsItAndNumbersIt) {
    EXPECT_EQ(strip->size(), DialogUnits::ToPixels(QSize(26, 139)));
    EXPECT_EQ(strip->Filter(), Band(3));
    EXPECT_EQ(strip->NumberText()->Text(), QStringLiteral("4"));
    EXPECT_EQ(Band(3)->NotifyControl(), strip);

    Band(14)->SetType(3);
    Band(14)->SetGainRaw(150);
    Band(14)->SetFreqIndex(300);
    Band(14)->SetQIndex(22);
    strip->SetBand(14);
    EXPECT_EQ(strip->NumberText()->Text(), QStringLiteral("15"));
    EXPECT_EQ(strip->Filter(), Band(14));
    EXPECT_EQ(strip->TypeList()->currentText(), QStringLiteral("HS"));
    EXPECT_EQ(strip->GainEdit()->Value(), 150);
    EXPECT_EQ(strip->GainEdit()->text(), QStringLiteral("6.0"));
    EXPECT_EQ(strip->GainSlider()->GetPosReversed(), 150);
    EXPECT_EQ(strip->FreqEdit()->Value(), 300);
    EXPECT_EQ(strip->QEdit()->Value(), 22);
    // The band it left no longer moves this strip's slider.
    EXPECT_EQ(Band(3)->NotifyControl(), nullptr);
    EXPECT_EQ(Band(14)->NotifyControl(), strip);

    // An index past the model's bands (the crossovers, or beyond) keeps the band.
    strip->SetBand(20);
    EXPECT_EQ(strip->Filter(), Band(14));
    strip->SetBand(14);
    // Another kind with rebinding takes the same band of that model.
    strip->SetKind(CurveKind::MicB);
    EXPECT_EQ(strip->Filter(), models->Model(CurveKind::MicB)->GetAt(14));
    EXPECT_EQ(models->Model(CurveKind::MicB)->GetAt(14)->NotifyControl(), strip);
    EXPECT_EQ(Band(14)->NotifyControl(), nullptr);
    // A strip that goes away is forgotten by its band.
    delete strip;
    EXPECT_EQ(models->Model(CurveKind::MicB)->GetAt(14)->NotifyControl(), nullptr);
    strip = nullptr;
}

TEST_F(BandStripTest, TypingAGainBelowTheRangeStoresTheBottomAndMovesTheSlider) {
    TypeInto(strip->GainEdit(), QStringLiteral("-30"));
    EXPECT_EQ(Band(3)->GetGainRaw(), 0);
    EXPECT_EQ(strip->GainEdit()->text(), QStringLiteral("-24.0"));
    EXPECT_EQ(strip->GainSlider()->GetPos(), strip->GainSlider()->GetMax()) << "at the bottom";
    EXPECT_EQ(TakeChanges(), std::vector<int>{3});
    EXPECT_EQ(graph->Highlight(), 3);
    EXPECT_TRUE(strip->hasFocus()) << "Enter moves the focus to the strip";
}

// Frequency and Q commits write the band; the graph shows the band moved and
// highlighted.
TEST_F(BandStripTest, EditCommitsWriteTheBandAndMoveTheGraph) {
    Band(3)->SetType(1);
    Band(3)->SetGainRaw(160);
    TypeInto(strip->FreqEdit(), QStringLiteral("1000"));
    EXPECT_EQ(Band(3)->GetFreqIndex(), FreqToIndex(1000));
    TypeInto(strip->QEdit(), QStringLiteral("2"));
    EXPECT_EQ(Band(3)->GetQIndex(), QToIndex(2.0));
    EXPECT_EQ(TakeChanges(), (std::vector<int>{3, 3}));

    EXPECT_EQ(graph->Highlight(), 3);
    const Rect handle = Band(3)->HandleRect();
    EXPECT_EQ(handle.Centre().x, FreqToX(1000, graph->PlotRect().Width()) + 35);
    const Rect plot = graph->PlotRect();
    const QImage& shot = graph->PlotImage();
    const qreal ratio = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixel(static_cast<int>((handle.left - plot.left + 0.5) * ratio),
                         static_cast<int>((handle.top - plot.top + 0.5) * ratio)) &
                  0xFFFFFF,
              EqGraph::kHandleFrame);
}

TEST_F(BandStripTest, ChoosingBypassFlattensTheBandAndKeepsItsSettings) {
    EqFilter* band = Band(3);
    band->SetType(1);
    band->SetGainRaw(150);
    band->SetQIndex(30);
    strip->Refresh();
    const int freq = band->GetFreqIndex();
    ASSERT_NE(band->ResponseDb()[band->GetFreqIndex() + 35], 0.0);

    // Up on the closed list goes from "P" to "BY".
    strip->TypeList()->setFocus();
    Key(strip->TypeList(), Qt::Key_Up);
    EXPECT_EQ(strip->TypeList()->currentText(), QStringLiteral("BY"));
    EXPECT_EQ(band->GetType(), 0);
    for (double dB : band->ResponseDb()) ASSERT_EQ(dB, 0.0);
    EXPECT_EQ(band->GetFreqIndex(), freq);
    EXPECT_EQ(band->GetGainRaw(), 150);
    EXPECT_EQ(band->GetQIndex(), 30);
    EXPECT_EQ(TakeChanges(), std::vector<int>{3});
    EXPECT_EQ(graph->Highlight(), 3);
    // Refreshing the strip from the image does not count as a choice.
    strip->Refresh();
    EXPECT_TRUE(TakeChanges().empty());
}

TEST_F(BandStripTest, OneSliderStepIsAFifthOfADecibelAndOnePostedChange) {
    BitmapSlider* slider = strip->GainSlider();
    slider->setFocus();
    EXPECT_TRUE(Key(slider, Qt::Key_Down));
    EXPECT_TRUE(changes.empty()) << "posted, not sent";
    EXPECT_EQ(TakeChanges(), std::vector<int>{3});
    EXPECT_EQ(Band(3)->GetGainRaw(), 119);
    EXPECT_NEAR(Band(3)->GetGainDb(), -0.2, 1e-9);
    EXPECT_EQ(strip->GainEdit()->text(), QStringLiteral("-0.2"));
    EXPECT_TRUE(strip->GainEdit()->hasFocus());
    EXPECT_EQ(graph->Highlight(), 3);
    // The gain edit has the focus now; its arrow keys step the same way.
    Key(strip->GainEdit(), Qt::Key_Up);
    Key(strip->GainEdit(), Qt::Key_Up);
    EXPECT_EQ(Band(3)->GetGainRaw(), 121);
    EXPECT_EQ(slider->GetPosReversed(), 121);
    EXPECT_EQ(TakeChanges(), (std::vector<int>{3, 3}));
}

TEST_F(BandStripTest, DraggingTheBandInTheGraphMovesTheStripsSlider) {
    const QPoint centre(Band(3)->HandleRect().Centre().x, Band(3)->HandleRect().Centre().y);
    Drag(graph, centre, centre + QPoint(0, -60));
    EXPECT_GT(Band(3)->GetGainRaw(), 120);
    EXPECT_EQ(strip->GainSlider()->GetPosReversed(), Band(3)->GetGainRaw());
    // The edits follow when the page refreshes the strip for the graph's
    // notice; the focus stays on the graph, whose keys move the band.
    strip->RefreshAndFocus();
    EXPECT_EQ(strip->GainEdit()->Value(), Band(3)->GetGainRaw());
    EXPECT_TRUE(graph->hasFocus());
    EXPECT_FALSE(strip->GainEdit()->hasFocus());
}

// An assistive tool sets a value where the user's keyboard is not: the value
// is written and shown, and the focus stays where the user left it.
TEST_F(BandStripTest, AValueSetByAnAssistiveToolLeavesTheFocusWhereItWas) {
    struct Case {
        const char* what;
        std::function<QWidget*()> control;
    };
    const Case cases[] = {
        {"the strip's gain slider", [this]() -> QWidget* { return strip->GainSlider(); }},
        {"the graph showing the band", [this]() -> QWidget* {
             graph->Redraw(3, false);
             return graph;
         }},
    };
    auto* elsewhere = new QLineEdit(page.get());
    elsewhere->setGeometry(400, 5, 100, 20);
    elsewhere->show();
    double gain = 3.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        elsewhere->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(test::RunUntil([&] { return elsewhere->hasFocus(); }));
        QWidget* control = c.control();
        QAccessible::queryAccessibleInterface(control)->valueInterface()->setCurrentValue(gain);
        RunPosted();
        // The page shows a band its graph reports.
        if (control == graph) strip->RefreshAndFocus();
        EXPECT_NEAR(Band(3)->GetGainDb(), gain, 1e-9);
        EXPECT_EQ(strip->GainEdit()->Value(), Band(3)->GetGainRaw());
        EXPECT_TRUE(elsewhere->hasFocus()) << "focus on " << QApplication::focusWidget();
        gain += 1.0;
    }
}

TEST_F(BandStripTest, EscapeCommitsInTheStripAndEnableCoversEveryControl) {
    strip->FreqEdit()->setFocus();
    RunPosted();
    Key(strip->FreqEdit(), Qt::Key_Escape);
    EXPECT_TRUE(strip->hasFocus());

    strip->Enable(false);
    EXPECT_FALSE(strip->isEnabled());
    for (QWidget* w :
         std::initializer_list<QWidget*>{strip->NumberText(), strip->TypeList(), strip->GainEdit(),
                                         strip->GainSlider(), strip->FreqEdit(), strip->QEdit()})
        EXPECT_FALSE(w->isEnabled());
    strip->Enable(true);
    EXPECT_TRUE(strip->GainSlider()->isEnabled());
    EXPECT_TRUE(strip->QEdit()->isEnabled());
}

}  // namespace
}  // namespace orv
