// SPDX-License-Identifier: GPL-3.0-or-later
// Pages built when they are first needed: the window builds the system page
// before it is shown and every other page when its tab is first chosen or
// the page is asked for. A page built late writes nothing into the image, so
// the link has nothing to send, and it is the same, control for control and
// pixel for pixel, as a page built at the start that went through the same
// language, mode and image changes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/Caption.h"
#include "controls/ValueLabel.h"
#include "image/ImageLayout.h"
#include "tests/app/MainWindowHarness.h"

namespace orv {
namespace {

namespace mode = layout::mode;
using test::MainWindowHarness;

std::vector<std::uint8_t> Bytes(const ByteArea& area) {
    std::vector<std::uint8_t> bytes(area.size());
    area.Read(0, bytes);
    return bytes;
}

bool InsideAList(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p)) return true;
    return false;
}

// What each control of a page shows, one line per control in creation order
// (a list's drop-down parts are the toolkit's, made when first needed).
std::vector<std::string> Described(QWidget& page) {
    std::vector<std::string> lines;
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (InsideAList(w)) continue;
        const QRect g = w->geometry();
        QString line = QStringLiteral("%1 %2 %3,%4 %5x%6 %7%8 [%9]")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                           .arg(g.x())
                           .arg(g.y())
                           .arg(g.width())
                           .arg(g.height())
                           .arg(w->isVisibleTo(&page) ? "shown" : "hidden")
                           .arg(w->isEnabled() ? "" : " disabled", w->accessibleName());
        if (auto* c = dynamic_cast<Caption*>(w)) line += QStringLiteral(" text=") + c->Text();
        if (auto* v = dynamic_cast<ValueLabel*>(w)) line += QStringLiteral(" text=") + v->Text();
        if (auto* s = qobject_cast<BitmapSlider*>(w))
            line += QStringLiteral(" pos=%1 of %2..%3")
                        .arg(s->GetPos())
                        .arg(s->GetMin())
                        .arg(s->GetMax());
        if (auto* b = qobject_cast<BitmapButton*>(w))
            line += QStringLiteral(" text=%1 checked=%2").arg(b->text()).arg(b->GetChecked());
        if (auto* l = qobject_cast<QComboBox*>(w))
            line += QStringLiteral(" item=%1 of %2: %3")
                        .arg(l->currentIndex())
                        .arg(l->count())
                        .arg(l->currentText());
        if (auto* e = qobject_cast<QLineEdit*>(w)) line += QStringLiteral(" text=") + e->text();
        if (auto* l = qobject_cast<QLabel*>(w)) line += QStringLiteral(" text=") + l->text();
        lines.push_back(line.toStdString());
    }
    return lines;
}

TEST(LatePagesTest, OnlyTheSystemPageIsBuiltBeforeATabIsChosen) {
    MainWindowHarness w;
    for (int tab = 0; tab < MainWindow::kTabCount; ++tab)
        EXPECT_EQ(w->PageBuilt(tab), tab == MainWindow::kSystemTab) << tab;
    w->SelectTab(5);
    EXPECT_TRUE(w->PageBuilt(4)) << "the five output tabs share one page";
    EXPECT_TRUE(w->PageBuilt(8));
    EXPECT_FALSE(w->PageBuilt(0));
    ASSERT_NE(w->Page(0), nullptr) << "a page asked for is built";
    EXPECT_TRUE(w->PageBuilt(0));
    EXPECT_TRUE(w->Page(0)->isHidden()) << "and stays hidden until its tab is chosen";
    EXPECT_EQ(w->Page(MainWindow::kTabCount), nullptr);
}

// The values a page must show as they are and never put right: a stored
// value beyond its control's range, linked channels, the output scene Auto.
void OddButValidImage(const ParameterImage& image) {
    const ByteArea m = image.CurrentMode();
    m.Set(mode::kEchoA + layout::echo::kVolume, 0xFF);
    m.Set(mode::kMusicLink, 1);
    m.Set(mode::kMicLink, 1);
    m.Set(mode::kOutputScene, 0);
    m.Set(mode::kLinkRear, 1);
}

TEST(LatePagesTest, BuildingAPageWritesNothingIntoTheImage) {
    MainWindowHarness w;
    OddButValidImage(w.image);
    const auto current = Bytes(w.image.CurrentMode()), sent = Bytes(w.image.SentMode());
    const auto system = Bytes(w.image.SystemBlock()), sentSystem = Bytes(w.image.SentSystem());
    w->BuildAllPages();
    for (int tab = 0; tab < MainWindow::kTabCount; ++tab) w->SelectTab(tab);
    EXPECT_EQ(Bytes(w.image.CurrentMode()), current);
    EXPECT_EQ(Bytes(w.image.SentMode()), sent);
    EXPECT_EQ(Bytes(w.image.SystemBlock()), system);
    EXPECT_EQ(Bytes(w.image.SentSystem()), sentSystem);
    EXPECT_FALSE(w->History().CanUndo()) << "building is no gesture";
}

TEST(LatePagesTest, APageBuiltLateIsTheSameAsOneBuiltAtTheStart) {
    MainWindowHarness early, late;
    early->BuildAllPages();
    // What happens before the late pages exist, and again once they do.
    struct Change {
        const char* what;
        bool toggleLanguage;
        int mode;
        std::size_t offset;
        std::uint8_t value;
    } changes[] = {
        {"Chinese, full mode, values edited", true, 1, mode::kEchoA + layout::echo::kVolume, 37},
        {"English, easy mode, the music link set", true, 0, mode::kMusicLink, 1},
    };
    for (const Change& change : changes) {
        for (MainWindowHarness* w : {&early, &late}) {
            if (change.toggleLanguage) (*w)->ToggleLanguage();
            (*w)->SelectMode(change.mode);
            w->image.CurrentMode().Set(change.offset, change.value);
            OddButValidImage(w->image);
        }
        for (int tab = 0; tab < MainWindow::kTabCount; ++tab) {
            early->SelectTab(tab);
            late->SelectTab(tab);
            QWidget& earlyPage = *early->Page(tab);
            QWidget& latePage = *late->Page(tab);
            const auto earlyLines = Described(earlyPage), lateLines = Described(latePage);
            ASSERT_EQ(lateLines.size(), earlyLines.size()) << change.what << ", tab " << tab;
            for (std::size_t i = 0; i < earlyLines.size(); ++i)
                EXPECT_EQ(lateLines[i], earlyLines[i]) << change.what << ", tab " << tab;
            EXPECT_TRUE(latePage.grab().toImage() == earlyPage.grab().toImage())
                << change.what << ", tab " << tab;
        }
    }
}

}  // namespace
}  // namespace orv
