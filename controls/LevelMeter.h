// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The segmented level meter of the system page: sixteen level segments, a
// "Clip" segment and a "Limit" segment, stacked from the bottom up, lit from
// the level and limiter bytes of a level reply.

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>

namespace orv {

class LevelMeter : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSegments = 18;
    static constexpr int kClipSegment = 16;
    static constexpr int kLimitSegment = 17;
    // Windows colour values: blue in the high byte, red in the low byte.
    static constexpr unsigned kLevelColourRef = 0x50B000;  // green
    static constexpr unsigned kClipColourRef = 0x00FFFF;   // yellow
    static constexpr unsigned kLimitColourRef = 0x00A5FF;  // orange
    static constexpr unsigned kBackColourRef = 0x848484;
    static QColor FromColourRef(unsigned colourRef);

    explicit LevelMeter(QWidget* parent = nullptr, int id = 0);

    void SetId(int id) { id_ = id; }
    int Id() const { return id_; }

    // Lays the segments out for the current height: each segment is
    // height / 17 pixels high, with a 6-pixel gap above it.
    void Setup();
    // Where Setup puts `segment` in a meter of `size`; the system page's
    // background draws its scale marks against these rows.
    static QRect SegmentRectIn(QSize size, int segment);
    // Segments 0..16 from a level byte: dark below 110, one more segment for
    // every 6 above it, the clip segment at 200 and above.
    void SetLevel(int level);
    // The limit segment is lit while the byte is below 200.
    void SetLimit(int limit);
    // All segments dark.
    void Clear();

    bool IsLit(int segment) const { return lit_.at(segment); }
    // The scale beside the meter: what the top level segment reads and the
    // unit ("dB" for the inputs, "dBv" for the outputs); segments are 3 dB
    // apart. What assistive tools read as the meter's value.
    static constexpr int kDbPerSegment = 3;
    void SetScale(int topDb, const QString& unit) {
        topDb_ = topDb;
        unit_ = unit;
    }
    int TopDb() const { return topDb_; }
    QString Unit() const { return unit_; }
    int LitCount() const;
    QRect SegmentRect(int segment) const { return rects_.at(segment); }
    QColor SegmentColour(int segment) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Show();

    int id_ = 0;
    std::array<bool, kSegments> lit_{};
    std::array<bool, kSegments> shown_{};
    std::array<QRect, kSegments> rects_{};
    bool dirty_ = false;
    bool laidOut_ = false;
    int topDb_ = 0;
    QString unit_ = QStringLiteral("dB");
};

}  // namespace orv
