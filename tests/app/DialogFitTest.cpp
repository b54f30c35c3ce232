// SPDX-License-Identifier: GPL-3.0-or-later
// Every dialog fits the screen: on a 1280 x 720 screen and on one at twice the
// scale (640 x 360 in the toolkit's pixels), in both languages, the reconnect
// question with forty differences, the compare table and the About box keep
// inside the room, their buttons whole and clear of the text and the table
// (the table and a long message scroll instead). The pictures are written
// when ORV_PAGE_SHOTS names a folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSizeGrip>
#include <functional>
#include <memory>

#include "app/AboutBox.h"
#include "app/CompareDialog.h"
#include "app/PresetFileDialog.h"
#include "app/ReconnectDialog.h"
#include "image/ParameterDifference.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"

namespace orv {
namespace {

// Forty differences over several channels and two output scenes.
std::vector<ParameterDifference> FortyDifferences() {
    // Both images start from the same defaults, so the differences found below are just the writes
    // made to b.
    ParameterImage a, b;
    a.LoadDefaults();
    b.LoadDefaults();
    // Finds the row by its name and writes raw into b, in the system block or the current mode as
    // the row's area says. The scene defaults to 1 and is passed only for the output rows below.
    const auto set = [&](const std::string& name, int raw, int scene = 1) {
        const ParameterRow* e = FindParameter(name);
        EXPECT_NE(e, nullptr) << name;
        WriteParameter(*e, e->area == ImageBlock::System ? b.SystemBlock() : b.CurrentMode(), scene,
                       raw);
    };
    // Fifteen music bands, fifteen mic bands and seven echo bands make 37, and the three single
    // settings after them bring the total to 40. A value equal to its default would not count as a
    // difference.
    for (int n = 1; n <= 15; ++n) set("music-a.eq." + std::to_string(n) + ".gain", 135);
    for (int n = 1; n <= 15; ++n) set("mic-a.eq." + std::to_string(n) + ".gain", 105);
    for (int n = 1; n <= 7; ++n) set("echo-a.eq." + std::to_string(n) + ".gain", 130);
    set("out-3.delay", 100, 2);
    set("out-5.mute", 1, 3);
    set("system.input", 3);
    const auto d =
        DifferencesBetween(ParameterSource::Of(a), ParameterSource::Of(b), OutputSets::All);
    // Checked here because the dialogs below are meant to be tested with a long list; a shorter
    // one would make the fit easier without any test failing.
    EXPECT_EQ(d.size(), 40u);
    return d;
}

// Each difference is listed as unsent too, so the dialog gets forty entries in both lists.
ReconnectQuestion Question() {
    ReconnectQuestion q;
    q.differences = FortyDifferences();
    for (const ParameterDifference& d : q.differences) q.unsent.push_back({d.entry});
    return q;
}

// The maker takes the room because the dialogs that adapt to it are told before they are shown.
// Makers that leave the argument unnamed build a dialog that has to fit by its own size.
struct Case {
    const char* what;
    std::function<std::unique_ptr<QDialog>(bool chinese, QSize room)> make;
};

const Case kCases[] = {
    {"reconnect question",
     [](bool chinese, QSize room) {
         auto d = std::make_unique<ReconnectDialog>(Question(), chinese);
         d->SetRoom(room);
         return std::unique_ptr<QDialog>(std::move(d));
     }},
    {"reconnect question with its differences",
     [](bool chinese, QSize room) {
         auto d = std::make_unique<ReconnectDialog>(Question(), chinese);
         d->SetRoom(room);
         d->ShowDifferences();
         return std::unique_ptr<QDialog>(std::move(d));
     }},
    {"compare table",
     [](bool chinese, QSize room) {
         auto d = std::make_unique<CompareDialog>(FortyDifferences(), "party.dia", chinese, 1);
         d->SetRoom(room);
         return std::unique_ptr<QDialog>(std::move(d));
     }},
    {"open file dialog",
     [](bool, QSize room) {
         // The toolkit's own dialog is needed: the test measures child widgets and buttons, which
         // a native one does not offer.
         auto d = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Open"));
         d->setOption(QFileDialog::DontUseNativeDialog);
         PresetFileDialog::FitToRoom(*d, room);
         return std::unique_ptr<QDialog>(std::move(d));
     }},
    {"message box of a broken link with forty changes waiting",
     [](bool chinese, QSize) {
         QString text = QString::fromUtf8(
             chinese ? "不能打开设备!\n40 项更改未送达处理器："
                     : "Unable to Open Device!\n40 changes had not reached the processor: ");
         // Ten names are written out and the rest given as a number, 10 + 30 = 40, to match the
         // count in the first sentence.
         for (int n = 1; n <= 10; ++n) text += QStringLiteral("music-a.eq.%1.gain, ").arg(n);
         text += QString::fromUtf8(chinese ? "另有 30 项" : "and 30 more");
         auto box = std::make_unique<QMessageBox>(QMessageBox::Information, "Orv", text,
                                                  QMessageBox::NoButton);
         box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
         return std::unique_ptr<QDialog>(std::move(box));
     }},
    {"About box",
     [](bool chinese, QSize) { return std::unique_ptr<QDialog>(new AboutBox(chinese)); }},
};

// Two rooms, two languages and six cases give 24 dialogs, each built afresh. The checks are
// expectations, not assertions, so one bad dialog does not hide the results of the others.
TEST(DialogFitTest, EveryDialogFitsTheScreenWithItsButtonsClear) {
    // 1280 x 720 and 640 x 360, each less the frame a desktop draws.
    for (const QSize room : {QSize(1264, 672), QSize(624, 312)}) {
        for (const bool chinese : {false, true}) {
            for (const Case& c : kCases) {
                SCOPED_TRACE(std::string(c.what) + (chinese ? ", Chinese, " : ", English, ") +
                             std::to_string(room.width()) + "x" + std::to_string(room.height()));
                std::unique_ptr<QDialog> dialog = c.make(chinese, room);
                dialog->show();
                // Settles the layout at once, so the sizes and positions read below are final
                // without running the event loop.
                dialog->layout()->activate();
                EXPECT_LE(dialog->width(), room.width());
                EXPECT_LE(dialog->height(), room.height());
                const QRect inside = dialog->rect();
                // The direct children that buttons must keep clear of. A container that holds
                // buttons is among them.
                std::vector<QWidget*> content;
                for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    // The corner's size grip may lie over a button, as on every desktop.
                    if (w->isVisible() && !qobject_cast<QPushButton*>(w) &&
                        !qobject_cast<QSizeGrip*>(w))
                        content.push_back(w);
                int buttons = 0;
                for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                    if (!b->isVisible()) continue;
                    ++buttons;
                    // Mapped to the dialog's coordinates, since a button may sit inside a nested
                    // container.
                    const QRect at(b->mapTo(dialog.get(), QPoint(0, 0)), b->size());
                    EXPECT_TRUE(inside.contains(at)) << b->text().toStdString();
                    // A button narrower than this would cut its label.
                    EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->text().toStdString();
                    for (QWidget* w : content) {
                        // A button's own container naturally overlaps it.
                        if (w->isAncestorOf(b)) continue;
                        // The geometry of a direct child is already in the dialog's coordinates,
                        // so the two rectangles compare directly.
                        EXPECT_FALSE(w->geometry().intersects(at))
                            << b->text().toStdString() << " under " << w->metaObject()->className();
                    }
                }
                // Without a visible button the loop above would pass having checked nothing.
                EXPECT_GT(buttons, 0);
                // Catches a dialog that fits only because some content was squeezed to nothing.
                for (QWidget* w : content)
                    EXPECT_GT(w->height(), 0) << w->metaObject()->className();
                // The room's width keeps the two sizes apart, as in
                // dialog-compare-table-zh-624.png.
                if (const QString folder = qEnvironmentVariable("ORV_PAGE_SHOTS");
                    !folder.isEmpty())
                    dialog->grab().save(
                        QDir(folder).filePath(QStringLiteral("dialog-%1-%2-%3.png")
                                                  .arg(QString::fromUtf8(c.what).replace(' ', '-'))
                                                  .arg(chinese ? "zh" : "en")
                                                  .arg(room.width())));
            }
        }
    }
}

}  // namespace
}  // namespace orv
