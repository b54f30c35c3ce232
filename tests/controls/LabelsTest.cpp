// SPDX-License-Identifier: GPL-3.0-or-later
// Value labels (ValueLabel) and font captions (Caption).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include "ControlEvents.h"
#include "controls/ValueLabel.h"
#include "controls/Caption.h"

namespace orv {
namespace {

// Checks the text a label builds from a number and the pixels that labels and captions paint. A
// table row holds a label's settings and the text it must then give; range, kind and format go in
// before the value, and Text() is read back last. Painting is checked by grabbing the widget into
// an image and counting the pixels of one exact colour. The widgets are built anew in each test,
// so no settings pass from one to the next.
struct LabelCase {
    int kind;
    int min, max;
    int multiplier, offset;
    const char* unit;
    int value;
    const char* shown;
};

// Kinds 20 and 47 show value x multiplier - offset and then the unit: 12 x 1 - 78 gives -66dBV. At
// the minimum, kind 47 has to put OFF ahead of that formula, which would give -78dBV.
TEST(EditStaticTest, ShowsValuesThroughTheirDisplayKind) {
    const LabelCase cases[] = {
        {20, 0, 0, 1, 0, "", 84, "84"},       // no maximum: nothing bounds it
        {20, 0, 84, 1, 0, "", 200, "200"},    // no upper bound even with one
        {47, 0, 60, 1, 78, "dBV", 0, "OFF"},  // OFF at the minimum, without the unit
        {47, 0, 60, 1, 78, "dBV", 12, "-66dBV"},
        {20, 0, 60, 1, 0, "", -3, "0"},  // raised to the minimum
        {20, 0, 34, 1, 22, "dBV", 0, "-22dBV"},
        {5, 0, 19, 1, 0, "ms", 8, "8.0ms"},
        {8, 0, 361, 1, 0, "Hz", 0, "OFF"},
        {48, 0, 100, 1, 0, "", 100, "3.400m"},
    };
    for (const LabelCase& c : cases) {
        ValueLabel label;
        label.SetRange(c.min, c.max);
        label.SetKind(c.kind);
        label.SetFormat(c.multiplier, c.offset, c.unit);
        label.SetValue(c.value);
        EXPECT_EQ(label.Text(), QString(c.shown)) << "kind " << c.kind << " value " << c.value;
    }
}

TEST(EditStaticTest, RealKindAndLabelsWithoutAKind) {
    ValueLabel label;
    label.SetKind(14);
    // Shown as value x 0.5 - 10 with one decimal: 25 gives 2.5. No range is set in this test, yet
    // -4 is raised to 0, which gives -10.0.
    label.SetRealFormat(0.5, 10.0, "dB");
    label.SetValue(25);
    EXPECT_EQ(label.Text(), QString("2.5dB"));
    label.SetValue(-4);  // minimum 0
    EXPECT_EQ(label.GetValue(), 0);
    EXPECT_EQ(label.Text(), QString("-10.0dB"));

    // A kind of no display keeps the text the program set.
    label.SetKind(0);
    label.SetText(QString::fromUtf8("模式 1"));
    // Under the kinds above a new value rebuilds the text; here it must not, or the set text would
    // be lost.
    label.SetValue(7);
    EXPECT_EQ(label.Text(), QString::fromUtf8("模式 1"));
}

// Counts pixels of one colour in a grab of the widget.
int CountColour(QWidget& widget, QColor colour) {
    // Pixels of Format_RGB32 read back with full alpha, as QColor::rgb() does, so the two compare
    // exactly. Blended pixels at the edges of smoothed text match neither colour, so callers ask
    // for more than 0 and not for a fixed number.
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour.rgb();
    return n;
}

TEST(EditStaticTest, DisabledTextIsEmbossed) {
    ValueLabel label;
    label.resize(60, 20);
    QPalette palette = label.palette();
    // setColor() without a colour group sets the role in all groups, so red and blue still apply
    // once the label is disabled.
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Light, Qt::red);
    palette.setColor(QPalette::Dark, Qt::blue);
    label.setPalette(palette);
    label.SetTextColor(Qt::green);
    label.SetValue(88);
    EXPECT_GT(CountColour(label, Qt::green), 0);
    EXPECT_EQ(CountColour(label, Qt::red), 0);
    label.setEnabled(false);
    EXPECT_EQ(CountColour(label, Qt::green), 0);
    EXPECT_GT(CountColour(label, Qt::red), 0);
    EXPECT_GT(CountColour(label, Qt::blue), 0);
}

TEST(CaptionTest, ArialCaptionsResolveToAMetricTwin) {
    Caption caption(nullptr, "10");
    caption.SetHeight(16);
    // QFontInfo tells which font the system really matched, while CaptionFont() holds what was
    // asked for.
    const QFontInfo info(caption.CaptionFont());
    EXPECT_EQ(info.pixelSize(), 16);
    EXPECT_TRUE(info.family() == "Arial" || info.family() == "Liberation Sans")
        << info.family().toStdString();
    EXPECT_EQ(caption.CaptionFont().weight(), QFont::Normal);
}

TEST(CaptionTest, ColourChangesRedrawAndTheSameColourDoesNot) {
    Caption caption(nullptr, "3");
    caption.resize(30, 18);
    caption.show();
    test::PaintCounter paints(&caption);
    caption.SetTextColor(Qt::white);
    // Drops the paints caused so far, so that the next count covers just the repeated colour.
    paints.Take();
    caption.SetTextColor(Qt::white);
    EXPECT_EQ(paints.Take(), 0);
    caption.SetTextColor(Qt::red);  // the band strip highlights its number
    EXPECT_GE(paints.Take(), 1);
    EXPECT_EQ(caption.TextColor(), QColor(Qt::red));
}

TEST(CaptionTest, DrawsInItsColourOnItsFill) {
    Caption caption(nullptr, "888");
    caption.resize(40, 20);
    caption.SetHeight(16);
    caption.SetFillColor(QColor(Qt::blue));
    caption.SetTextColor(Qt::yellow);
    EXPECT_GT(CountColour(caption, Qt::yellow), 0);
    EXPECT_GT(CountColour(caption, Qt::blue), 0);
}

}  // namespace
}  // namespace orv
