// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/SystemArtwork.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <future>
#include <map>
#include <cmath>

#include "controls/Artwork.h"
#include "controls/ArtworkPalette.h"
#include "controls/DialogUnits.h"
#include "controls/LevelMeter.h"

namespace orv {

namespace {

// The panel's colours (controls/ArtworkPalette.h): a tray a shade darker
// than the page, scale ink that reads on it, the accent for the 0 dB marks;
// the lamp colours for the Limit and Clip rows are the meters'.
using namespace palette;

// Level segments are 3 dB apart; a mark stands at every other segment from
// the top one down, and the lowest segment carries the last mark.
constexpr int kMarkedSegments[] = {15, 13, 11, 9, 7, 5, 3, 1, 0};
constexpr int kInputTopDb = 0;     // the top segment of the input meters
constexpr int kOutputTopDbv = 12;  // the top segment of the output meters
constexpr int kDbPerSegment = 3;

struct Group {
    int first;  // meter index
    int last;
    const char* chinese;
    const char* english;
};

// Group captions under the meters, and the letter under each meter.
constexpr Group kGroups[] = {
    {0, 1, "音乐", "Music"},      {2, 3, "话筒", "Mic"}, {4, 5, "主输出", "Main"},
    {6, 6, "中置", "Center"},     {7, 7, "超低", "SUB"}, {8, 9, "后置", "REAR"},
    {10, 11, "环绕", "Surround"},
};
constexpr const char* kLetters[SystemArtwork::kMeterCount] = {"L", "R", "A", "B", "L", "R",
                                                              "",  "",  "L", "R", "L", "R"};

QFont PanelFont(double pixels, bool bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont ChineseFont(double pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Liberation Sans")});
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    return font;
}

// A meter's rectangle in picture coordinates.
QRect Meter(int index) {
    return SystemArtwork::MeterPixels(index).translated(-SystemArtwork::kPanelOrigin);
}

QRectF Segment(int meter, int segment) {
    const QRect box = Meter(meter);
    return QRectF(LevelMeter::SegmentRectIn(box.size(), segment).translated(box.topLeft()));
}

double SegmentMiddle(int segment) {
    const QRectF row = Segment(0, segment);
    return std::floor(row.center().y()) + 0.5;
}

QString DbText(int value, const char* unit) {
    return (value > 0 ? QStringLiteral("+%1%2") : QStringLiteral("%1%2"))
        .arg(value)
        .arg(QLatin1String(unit));
}

// ---- The panel ---------------------------------------------------------------

// The tray holds the meters, their scales and captions; below it the picture
// is clear, so that the page's mode group may come up close to the letters.
double TrayBottom() {
    return Meter(0).bottom() + 22.0;
}

void DrawTray(QPainter& p, QSizeF size) {
    const QRectF tray(0.5, 0.5, size.width() - 1.0, TrayBottom());
    QLinearGradient fill(tray.topLeft(), tray.bottomLeft());
    fill.setColorAt(0.0, kTrayTop);
    fill.setColorAt(1.0, kFace);
    p.setPen(QPen(kEdge, 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(tray, 7.0, 7.0);
    // A faint light edge along the top: the tray is recessed into the page.
    p.setPen(QPen(QColor(255, 255, 255, 16), 1.0));
    p.drawLine(QPointF(8.0, 1.5), QPointF(size.width() - 8.0, 1.5));
}

// The recess each group of meters sits in, with its scale lines running
// behind the meters so that they show in the gaps between them.
void DrawWell(QPainter& p, int first, int last, bool input) {
    const QRect left = Meter(first), right = Meter(last);
    const QRectF well(left.left() - 3.5, left.top() - 3.5, right.right() - left.left() + 8.0,
                      left.height() + 7.0);
    p.setPen(QPen(QColor(255, 255, 255, 20), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(well.translated(0, 1.0), 3.0, 3.0);
    p.setPen(QPen(QColor(0, 0, 0, 200), 1.0));
    p.setBrush(kWell);
    p.drawRoundedRect(well, 3.0, 3.0);
    for (int segment : kMarkedSegments) {
        const bool zero =
            (input ? kInputTopDb : kOutputTopDbv) - (15 - segment) * kDbPerSegment == 0;
        p.setPen(QPen(zero ? kAccentDeep : kTick, 1.0));
        const double y = SegmentMiddle(segment);
        p.drawLine(QPointF(well.left() + 1.0, y), QPointF(well.right() - 1.0, y));
    }
}

// The marks to the left of a meter group: ticks and right-aligned values,
// then the Limit and Clip rows in their lamps' colours.
void DrawScale(QPainter& p, double right, int topValue, const char* unit) {
    const QFont font = PanelFont(9.0);
    p.setFont(font);
    for (int segment : kMarkedSegments) {
        const int value = topValue - (15 - segment) * kDbPerSegment;
        const double y = SegmentMiddle(segment);
        const bool zero = value == 0;
        p.setPen(QPen(zero ? kAccent : kTickMajor, 1.0));
        p.drawLine(QPointF(right - 4.0, y), QPointF(right, y));
        p.setPen(zero ? kAccentLight : kScaleInk);
        p.drawText(QRectF(right - 64.0, y - 7.0, 58.0, 14.0), Qt::AlignRight | Qt::AlignVCenter,
                   DbText(value, unit));
    }
    // Minor ticks at the unmarked segments.
    p.setPen(QPen(kTick, 1.0));
    for (int segment = 2; segment <= 14; segment += 2) {
        const double y = SegmentMiddle(segment);
        p.drawLine(QPointF(right - 2.0, y), QPointF(right, y));
    }
    struct Row {
        int segment;
        const char* text;
        unsigned colourRef;
    };
    const Row rows[] = {{LevelMeter::kLimitSegment, "Limit", LevelMeter::kLimitColourRef},
                        {LevelMeter::kClipSegment, "Clip", LevelMeter::kClipColourRef}};
    p.setFont(PanelFont(9.0, true));
    for (const Row& row : rows) {
        const double y = SegmentMiddle(row.segment);
        const QColor colour = LevelMeter::FromColourRef(row.colourRef);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(right - 4.0, y - 2.0, 4.0, 4.0), 1.0, 1.0);
        p.setPen(colour);
        p.drawText(QRectF(right - 64.0, y - 7.0, 58.0, 14.0), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromLatin1(row.text));
    }
    // A hairline under the indicator rows parts them from the level scale.
    const double parting = (Segment(0, LevelMeter::kClipSegment).bottom() + Segment(0, 15).top()) / 2.0;
    p.setPen(QPen(kTick, 1.0));
    p.drawLine(QPointF(right - 30.0, std::floor(parting) + 0.5),
               QPointF(right, std::floor(parting) + 0.5));
}

// The group captions over the meters, each on a bracket that spans its
// meters, and the channel letters under them.
void DrawCaptions(QPainter& p, bool chinese) {
    const QRect first = Meter(0);
    const double bracket = std::floor(first.top() - 12.0) + 0.5;
    const QFont groupFont = chinese ? ChineseFont(13.0) : PanelFont(11.0, true);
    for (const Group& group : kGroups) {
        const double left = Meter(group.first).left() + 1.0;
        const double right = Meter(group.last).right();
        p.setPen(QPen(kTick, 1.0));
        p.drawLine(QPointF(left, bracket), QPointF(right, bracket));
        p.drawLine(QPointF(left + 0.5, bracket), QPointF(left + 0.5, bracket + 2.5));
        p.drawLine(QPointF(right - 0.5, bracket), QPointF(right - 0.5, bracket + 2.5));
        const QString text = QString::fromUtf8(chinese ? group.chinese : group.english);
        p.setFont(groupFont);
        const double width = QFontMetricsF(groupFont).horizontalAdvance(text) + 10.0;
        const QRectF label((left + right - width) / 2.0, bracket - 17.0, width, 17.0);
        // The caption interrupts the bracket line.
        p.fillRect(QRectF(label.left(), bracket - 1.0, label.width(), 2.0), kTrayTop);
        p.setPen(kCaptionInk);
        p.drawText(label.translated(0, 8.5), Qt::AlignHCenter | Qt::AlignVCenter, text);
    }
    const double letterTop = first.bottom() + 5.0;
    p.setFont(PanelFont(10.0, true));
    p.setPen(kLabelInk);
    for (int i = 0; i < SystemArtwork::kMeterCount; ++i) {
        const QRect meter = Meter(i);
        p.drawText(QRectF(meter.left(), letterTop, meter.width(), 13.0), Qt::AlignCenter,
                   QString::fromLatin1(kLetters[i]));
    }
}

void DrawPanel(QPainter& p, QSizeF size, bool chinese) {
    DrawTray(p, size);
    DrawWell(p, 0, 1, true);
    DrawWell(p, 2, 3, true);
    for (const Group& group : kGroups) {
        if (group.first >= SystemArtwork::kInputMeters) DrawWell(p, group.first, group.last, false);
    }
    DrawScale(p, Meter(0).left() - 6.0, kInputTopDb, "dB");
    DrawScale(p, Meter(SystemArtwork::kInputMeters).left() - 6.0, kOutputTopDbv, "dBv");
    // The parting between inputs and outputs.
    const double middle = std::floor((Meter(SystemArtwork::kInputMeters - 1).right() +
                                      Meter(SystemArtwork::kInputMeters).left() - 44.0) /
                                     2.0) +
                          0.5;
    const double bottom = TrayBottom() - 12.0;
    QLinearGradient fade(QPointF(0, 12.0), QPointF(0, bottom));
    fade.setColorAt(0.0, QColor(0, 0, 0, 0));
    fade.setColorAt(0.5, QColor(0, 0, 0, 150));
    fade.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(QPen(QBrush(fade), 1.0));
    p.drawLine(QPointF(middle, 12.0), QPointF(middle, bottom));
    DrawCaptions(p, chinese);
}

// ---- The logo ----------------------------------------------------------------

// An emblem of spectrum bars in a ring over the maker's letters.
void DrawLogo(QPainter& p, QSizeF size) {
    const QPointF centre(size.width() / 2.0, 78.0);
    const double radius = 66.0;
    // Soft glow behind the ring.
    QRadialGradient glow(centre, radius + 18.0);
    glow.setColorAt(0.0, QColor(0x34, 0xb4, 0xe4, 60));
    glow.setColorAt(0.7, QColor(0x34, 0xb4, 0xe4, 18));
    glow.setColorAt(1.0, QColor(0x34, 0xb4, 0xe4, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius + 18.0, radius + 18.0);
    // The ring: a dark disc in a metal rim.
    QLinearGradient rim(QPointF(0, centre.y() - radius), QPointF(0, centre.y() + radius));
    rim.setColorAt(0.0, QColor(0xe8, 0xec, 0xf0));
    rim.setColorAt(0.5, QColor(0x8a, 0x93, 0x9c));
    rim.setColorAt(1.0, QColor(0x4a, 0x52, 0x5b));
    p.setBrush(rim);
    p.drawEllipse(centre, radius, radius);
    QLinearGradient disc(QPointF(0, centre.y() - radius), QPointF(0, centre.y() + radius));
    disc.setColorAt(0.0, QColor(0x12, 0x15, 0x19));
    disc.setColorAt(1.0, QColor(0x22, 0x27, 0x2e));
    p.setBrush(disc);
    p.drawEllipse(centre, radius - 5.0, radius - 5.0);
    p.setPen(QPen(QColor(255, 255, 255, 24), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius - 9.0, radius - 9.0);

    // Spectrum bars, clipped to the disc.
    QPainterPath inside;
    inside.addEllipse(centre, radius - 10.0, radius - 10.0);
    p.save();
    p.setClipPath(inside);
    constexpr double kHeights[] = {0.28, 0.46, 0.70, 0.92, 0.62, 0.80, 0.52, 0.34, 0.20};
    const int bars = static_cast<int>(std::size(kHeights));
    const double barWidth = 7.0, gap = 4.0;
    const double total = bars * barWidth + (bars - 1) * gap;
    const double baseLine = centre.y() + 30.0;
    for (int i = 0; i < bars; ++i) {
        const double x = centre.x() - total / 2.0 + i * (barWidth + gap);
        const double height = kHeights[i] * 74.0;
        const QRectF bar(x, baseLine - height, barWidth, height);
        QLinearGradient lit(bar.topLeft(), bar.bottomLeft());
        lit.setColorAt(0.0, kAccentLight);
        lit.setColorAt(1.0, kAccentDeep);
        p.setPen(Qt::NoPen);
        p.setBrush(lit);
        p.drawRoundedRect(bar, 2.0, 2.0);
        // The bar's reflection under the base line.
        QLinearGradient shadow(QPointF(0, baseLine + 2.0), QPointF(0, baseLine + 16.0));
        shadow.setColorAt(0.0, QColor(0x34, 0xb4, 0xe4, 70));
        shadow.setColorAt(1.0, QColor(0x34, 0xb4, 0xe4, 0));
        p.setBrush(shadow);
        p.drawRect(QRectF(x, baseLine + 2.0, barWidth, std::min(height * 0.4, 14.0)));
    }
    p.setPen(QPen(QColor(0xd8, 0xf2, 0xfc, 200), 1.0));
    p.drawLine(QPointF(centre.x() - total / 2.0 - 4.0, baseLine + 0.5),
               QPointF(centre.x() + total / 2.0 + 4.0, baseLine + 0.5));
    p.restore();

    // The letters in brushed metal with a dark outline.
    QFont mark = PanelFont(48.0);
    mark.setWeight(QFont::Black);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 4.0);
    QPainterPath letters;
    const QString name = QStringLiteral("QX");
    const QFontMetricsF metrics(mark);
    const double nameWidth = metrics.horizontalAdvance(name) - 4.0;
    letters.addText(QPointF((size.width() - nameWidth) / 2.0, 200.0), mark, name);
    QLinearGradient metal(QPointF(0, 166.0), QPointF(0, 202.0));
    metal.setColorAt(0.0, QColor(0xf6, 0xf8, 0xfa));
    metal.setColorAt(0.5, QColor(0xc0, 0xc7, 0xce));
    metal.setColorAt(0.52, QColor(0xa4, 0xac, 0xb5));
    metal.setColorAt(1.0, QColor(0xd8, 0xdd, 0xe2));
    p.setPen(QPen(QColor(0x07, 0x08, 0x0a), 1.0));
    p.setBrush(metal);
    p.drawPath(letters);

    // The line under the letters, and the product words.
    QLinearGradient line(QPointF(20.0, 0), QPointF(size.width() - 20.0, 0));
    line.setColorAt(0.0, QColor(0x34, 0xb4, 0xe4, 0));
    line.setColorAt(0.5, kAccent);
    line.setColorAt(1.0, QColor(0x34, 0xb4, 0xe4, 0));
    p.setPen(QPen(QBrush(line), 1.5));
    p.drawLine(QPointF(20.0, 212.5), QPointF(size.width() - 20.0, 212.5));
    QFont words = PanelFont(10.0, true);
    words.setLetterSpacing(QFont::AbsoluteSpacing, 2.4);
    p.setFont(words);
    p.setPen(kScaleInk);
    p.drawText(QRectF(0, 218.0, size.width() + 2.4, 16.0), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("AUDIO PROCESSOR"));
}

// Plain image drawing, so that it may run on a worker thread.
QImage Render(int id, int scale) {
    const QSize size =
        id == SystemArtwork::kLogo ? SystemArtwork::kLogoSize : SystemArtwork::kPanelSize;
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    if (id == SystemArtwork::kLogo) {
        DrawLogo(painter, QSizeF(size));
    } else {
        DrawPanel(painter, QSizeF(size), id == SystemArtwork::kPanelChinese);
    }
    painter.end();
    return image;
}

int ScaleOf(qreal devicePixelRatio) {
    return devicePixelRatio >= 1.5 ? 2 : 1;
}

QString KeyOf(int id, int scale) {
    return QStringLiteral("orv-drawn-%1@%2").arg(id).arg(scale);
}

// The pictures being drawn ahead, by key; the window thread's alone.
std::map<QString, std::future<QImage>>& Ahead() {
    static std::map<QString, std::future<QImage>> ahead;
    return ahead;
}

}  // namespace

QRect SystemArtwork::MeterUnits(int index) {
    const MeterSlot& slot = kMeters.at(static_cast<std::size_t>(index));
    return QRect(slot.x, kMeterTop, slot.width, kMeterHeight);
}

QRect SystemArtwork::MeterPixels(int index) {
    return DialogUnits::ToPixels(MeterUnits(index));
}

bool SystemArtwork::Draws(int id) {
    return id == kPanelChinese || id == kPanelEnglish || id == kLogo;
}

QPixmap SystemArtwork::Picture(int id, qreal devicePixelRatio) {
    if (!Draws(id)) return {};
    const int scale = ScaleOf(devicePixelRatio);
    const QString key = KeyOf(id, scale);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    QImage image;
    if (const auto ahead = Ahead().find(key); ahead != Ahead().end()) {
        image = ahead->second.get();
        Ahead().erase(ahead);
    } else {
        image = Render(id, scale);
    }
    pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(scale);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

SystemArtwork::DrawingAhead::DrawingAhead(std::initializer_list<int> ids, qreal devicePixelRatio) {
    // The panel's places come from the dialog units, measured here once, on
    // the window thread, before any worker asks for them.
    DialogUnits::BaseUnits();
    const int scale = ScaleOf(devicePixelRatio);
    for (int id : ids) {
        const QString key = KeyOf(id, scale);
        QPixmap drawn;
        if (!Draws(id) || Ahead().count(key) || QPixmapCache::find(key, &drawn)) continue;
        Ahead().emplace(key, std::async(std::launch::async, [id, scale] { return Render(id, scale); }));
        keys_.push_back(key);
    }
}

SystemArtwork::DrawingAhead::~DrawingAhead() {
    // A picture nobody asked for is dropped once drawn: the future's end
    // waits for its thread.
    for (const QString& key : keys_) Ahead().erase(key);
}

}  // namespace orv
