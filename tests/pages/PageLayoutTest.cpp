// SPDX-License-Identifier: GPL-3.0-or-later
// The pages as a user sees them, in both languages and both modes: every
// control inside the page, no control over another, every caption and button
// text wholly visible (a group box may hold controls, wholly), every numeric
// edit's widest value and every list's longest item shown whole. With ORV_PAGE_SHOTS set to a
// folder, each combination is also written there as a PNG to look at.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <functional>
#include <memory>

#include "controls/BitmapButton.h"
#include "controls/CompactList.h"
#include "controls/ControlEvents.h"
#include "controls/NumEdit.h"
#include "pages/PageCatalogue.h"
#include "pages/PageTestOwner.h"

namespace orv {
namespace {

using test::PageTestOwner;
using test::RunPosted;

struct Shown {
    QString what;
    QRect rect;
    bool group = false;
};

// Two controls may share pixels only when one is a group box that holds the
// other whole.
bool Apart(const Shown& a, const Shown& b) {
    if (!a.rect.intersects(b.rect)) return true;
    if (a.group && !b.group) return a.rect.contains(b.rect);
    if (b.group && !a.group) return b.rect.contains(a.rect);
    return false;
}

// Every child of the page (the table's controls and what the page adds, such
// as band strips), in page coordinates.
std::vector<Shown> ShownControls(const ControlTablePage& page) {
    std::vector<Shown> shown;
    for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(&page)) continue;
        const QString name = child->objectName().isEmpty()
                                 ? QString::fromUtf8(child->metaObject()->className())
                                 : child->objectName();
        shown.push_back({name, child->geometry(), qobject_cast<QGroupBox*>(child) != nullptr});
    }
    return shown;
}

// Text that does not fit its control, measured in the control's own font.
QString Clipped(const ControlTablePage& page) {
    QString clipped;
    for (const ControlRow& row : page.Controls().Table()) {
        QWidget* widget = page.Controls().Control(row.id);
        QString text;
        int room = widget->width();
        if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
        if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
        if (auto* button = qobject_cast<BitmapButton*>(widget)) {
            text = button->text();
            room -= 6;
        }
        const QFontMetrics metrics(widget->font());
        if (metrics.horizontalAdvance(text) > room ||
            (!text.isEmpty() && metrics.height() > widget->height())) {
            clipped += QStringLiteral("%1 \"%2\" ").arg(row.id).arg(text);
        }
    }
    return clipped;
}

// The room a numeric edit gives its text: its width less the frame, the
// padding and the line edit's own margin on either side.
constexpr int kEditChrome = 8;

// Numeric edits (the table's and the band strips') whose widest value does
// not show whole. Each edit is set to the value whose text is widest, then
// back to where it was.
QString ClippedEdits(const ControlTablePage& page) {
    QString clipped;
    for (NumEdit* edit : page.findChildren<NumEdit*>()) {
        if (!edit->isVisibleTo(&page)) continue;
        const QFontMetrics metrics(edit->font());
        const int kept = edit->Value();
        int widest = kept, width = 0;
        for (int v = edit->GetMin(); v <= edit->GetMax(); ++v) {
            edit->SetValue(v);
            if (metrics.horizontalAdvance(edit->text()) > width) {
                width = metrics.horizontalAdvance(edit->text());
                widest = v;
            }
        }
        edit->SetValue(widest);
        if (width > edit->width() - kEditChrome)
            clipped += QStringLiteral("%1 \"%2\" ").arg(edit->Id()).arg(edit->text());
        edit->SetValue(kept);
    }
    return clipped;
}

// Closed lists whose longest item does not show whole beside the arrow.
QString ClippedLists(const ControlTablePage& page) {
    QString clipped;
    for (QComboBox* list : page.findChildren<QComboBox*>()) {
        if (!list->isVisibleTo(&page)) continue;
        QRect field;
        if (auto* compact = qobject_cast<CompactList*>(list)) {
            field = compact->TextField();
        } else {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.rect = list->rect();
            option.frame = list->hasFrame();
            field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, list);
        }
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i) {
            if (metrics.horizontalAdvance(list->itemText(i)) > field.width()) {
                clipped += QStringLiteral("%1 \"%2\" ").arg(list->objectName(), list->itemText(i));
                break;
            }
        }
    }
    return clipped;
}

// The page's controls inside `inside`, apart and not clipped; the same for
// every child page shown inside it (a host's pages), within its own area.
void ExpectLaidOut(const ControlTablePage& page, const QRect& inside, const std::string& where) {
    const std::vector<Shown> shown = ShownControls(page);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(inside.contains(shown[i].rect))
            << where << ": " << shown[i].what.toStdString() << " leaves the page";
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_TRUE(Apart(shown[i], shown[j])) << where << ": " << shown[i].what.toStdString()
                                                   << " overlaps " << shown[j].what.toStdString();
        }
    }
    EXPECT_EQ(Clipped(page).toStdString(), "") << where;
    EXPECT_EQ(ClippedEdits(page).toStdString(), "") << where;
    EXPECT_EQ(ClippedLists(page).toStdString(), "") << where;
    for (QWidget* widget : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* child = dynamic_cast<const ControlTablePage*>(widget);
        if (!child || !child->isVisibleTo(&page)) continue;
        ExpectLaidOut(*child, QRect(QPoint(0, 0), child->size()), where + " / child page");
    }
}

class PageLayoutTest : public ::testing::TestWithParam<int> {};

TEST_P(PageLayoutTest, EveryControlVisibleAndApartInBothLanguagesAndModes) {
    const test::CataloguedPage& pageCase = test::Pages()[static_cast<std::size_t>(GetParam())];
    PageTestOwner host;
    std::unique_ptr<ControlTablePage> page = pageCase.make(host);
    page->show();
    const QRect inside(QPoint(0, 0), page->size());
    const QString shots = qEnvironmentVariable("ORV_PAGE_SHOTS");
    for (bool chinese : {false, true}) {
        for (int mode : {0, 1}) {
            host.chinese = chinese;
            host.fullMode = mode;
            page->ApplyLanguage();
            page->ApplyMode();
            RunPosted();
            const std::string where =
                std::string(pageCase.name) + (chinese ? " zh" : " en") + (mode ? " full" : " easy");
            ExpectLaidOut(*page, inside, where);
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(shots, QString::fromUtf8(pageCase.name),
                                              chinese ? "zh" : "en", mode ? "full" : "easy");
                EXPECT_TRUE(page->grab().save(file));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLayoutTest,
                         ::testing::Range(0, static_cast<int>(test::Pages().size())),
                         [](const auto& info) {
                             return std::string(
                                 test::Pages()[static_cast<std::size_t>(info.param)].name);
                         });

}  // namespace
}  // namespace orv
