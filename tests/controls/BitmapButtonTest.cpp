// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QImage>
#include <vector>

#include "ControlEvents.h"
#include "controls/BitmapButton.h"

namespace orv {
namespace {

using test::Press;
using test::Release;
using test::RunPosted;

void Enter(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent event(at, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
}

void Leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(BitmapButtonTest, ASwitchNeverTogglesItselfAndShowsWhatThePageSets) {
    BitmapButton button("EQ Bypass", nullptr, 1068);
    button.SetBitmaps(161, 161, 161, 160, 160, 160);
    button.resize(88, 26);
    button.show();
    std::vector<int> clicks;
    QObject::connect(&button, &BitmapButton::buttonClicked, [&](int id) { clicks.push_back(id); });

    const QPointF middle(44, 13);
    Enter(&button);
    Press(&button, middle);
    Release(&button, middle);
    ASSERT_EQ(clicks, std::vector<int>{1068});
    EXPECT_FALSE(button.GetChecked());
    EXPECT_FALSE(button.isChecked());
    EXPECT_EQ(button.CurrentBitmap(), 161);

    // The page inverts its byte and shows it.
    button.SetChecked(true);
    EXPECT_EQ(button.CurrentBitmap(), 160);
    Press(&button, middle);
    Release(&button, middle);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(button.GetChecked());
    EXPECT_EQ(button.CurrentBitmap(), 160);
}

TEST(BitmapButtonTest, HoverAndMouseDownChooseOneOfSixFaces) {
    BitmapButton button;
    button.SetBitmaps(1, 2, 3, 4, 5, 6);  // ids only: the faces are chosen, not drawn here
    button.resize(60, 20);
    button.show();
    const QPointF middle(30, 10);
    auto expect = [&](const char* what, int released, int checked) {
        button.SetChecked(false);
        EXPECT_EQ(button.CurrentBitmap(), released) << what;
        button.SetChecked(true);
        EXPECT_EQ(button.CurrentBitmap(), checked) << what;
    };
    expect("outside", 1, 4);
    Enter(&button);
    EXPECT_TRUE(button.IsHover());
    expect("hover", 2, 5);
    Press(&button, middle);
    EXPECT_TRUE(button.IsMouseDown());
    expect("hover, button down", 3, 6);
    Leave(&button);
    expect("left while down", 1, 4);
    Release(&button, QPointF(200, 200));
    EXPECT_FALSE(button.IsMouseDown());

    // Zero for a checked face takes the released one.
    button.SetBitmaps(152, 153, 156, 0, 0, 0);
    expect("outside, fallback", 152, 152);
}

// Faces are composed once and kept, by picture, size and veil: buttons of
// one picture show the plain face, the hover veil and the press veil each as
// its own, in whatever order they are painted, and a button of another size
// gets a face of its own size.
TEST(BitmapButtonTest, KeptFacesAreTheFaceOfEachButtonsStateAndSize) {
    auto faceAt = [](BitmapButton& button, QPoint at) {
        return button.grab().toImage().pixel(at);
    };
    BitmapButton plain, hovered, pressed, wide;
    for (BitmapButton* b : {&plain, &hovered, &pressed, &wide}) {
        b->SetBitmaps(152, 152, 152, 154, 154, 154);
        b->resize(88, 26);
        b->show();
    }
    wide.resize(160, 26);
    const QPoint middle(20, 13);
    const QRgb plainFace = faceAt(plain, middle);
    Enter(&hovered);
    Enter(&pressed);
    Press(&pressed, QPointF(middle));
    const QRgb hoverFace = faceAt(hovered, middle), pressFace = faceAt(pressed, middle);
    EXPECT_GT(qGray(hoverFace), qGray(plainFace)) << "a light veil";
    EXPECT_LT(qGray(pressFace), qGray(plainFace)) << "a dark veil";
    EXPECT_EQ(faceAt(plain, middle), plainFace) << "painted after the veiled faces";
    Leave(&hovered);
    EXPECT_EQ(faceAt(hovered, middle), plainFace);
    Release(&pressed, QPointF(middle));
    // The face is stretched to each width: the right border stands at the
    // right edge of each button.
    EXPECT_EQ(faceAt(wide, QPoint(wide.width() - 1, 13)), faceAt(plain, QPoint(87, 13)));
    EXPECT_EQ(faceAt(wide, QPoint(100, 13)), faceAt(plain, QPoint(44, 13)));
}

TEST(BitmapButtonTest, DisabledWithoutBitmapsShowsButtonFaceAndGreyCaption) {
    BitmapButton button("EQ Reset");
    button.SetBitmaps(152, 152, 152, 154, 154, 154);
    button.resize(88, 26);
    QPalette palette = button.palette();
    palette.setColor(QPalette::Button, QColor(0x20, 0x40, 0x60));
    button.setPalette(palette);
    button.setEnabled(false);
    EXPECT_EQ(button.CurrentBitmap(), 0);
    const QImage face = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(face.pixel(2, 2), QColor(0x20, 0x40, 0x60).rgb());
    bool greyCaption = false;
    for (int y = 0; y < face.height() && !greyCaption; ++y) {
        for (int x = 0; x < face.width(); ++x) {
            if (face.pixel(x, y) == QColor::fromRgb(BitmapButton::kDisabledTextColour).rgb()) {
                greyCaption = true;
                break;
            }
        }
    }
    EXPECT_TRUE(greyCaption);

    button.SetDisabledBitmaps(152, 154);
    EXPECT_EQ(button.CurrentBitmap(), 152);
    button.SetChecked(true);
    EXPECT_EQ(button.CurrentBitmap(), 154);
}

TEST(BitmapButtonTest, SetCheckedRedrawsOnlyOnAChange) {
    BitmapButton button("Mute");
    button.SetBitmaps(172, 172, 172, 173, 173, 173);
    button.resize(18, 19);
    button.show();
    test::PaintCounter paints(&button);
    paints.Take();
    button.SetChecked(false);
    EXPECT_EQ(paints.Take(), 0);
    button.SetChecked(true);
    EXPECT_GE(paints.Take(), 1);
    button.SetChecked(true);
    EXPECT_EQ(paints.Take(), 0);
}

TEST(BitmapButtonTest, HandCursorAndNoDefaultButton) {
    BitmapButton button;
    EXPECT_EQ(button.cursor().shape(), Qt::BitmapCursor);
    button.SetHandCursor(false);
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
    // Enter belongs to the page.
    EXPECT_FALSE(button.autoDefault());
    EXPECT_FALSE(button.isDefault());
    EXPECT_FALSE(button.isCheckable());
}

}  // namespace
}  // namespace orv
