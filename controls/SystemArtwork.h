// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the system page that the program draws itself instead of
// loading them: the meter panel 170 (Chinese group captions) and 174
// (English), 811 x 344 pixels, which the page paints behind its twelve level
// meters, and the logo 176. The panel's scales, the Limit and Clip rows and
// the captions are drawn against the very pixels the meters occupy (the meter
// row below in dialog units, the segments as LevelMeter lays them out), so they
// line up with the meters whatever the dialog font measures. Artwork::Bitmap
// hands these out by their numbers like every other picture.

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <initializer_list>
#include <vector>

namespace orv {

class SystemArtwork {
public:
    static constexpr int kPanelChinese = 170;
    static constexpr int kPanelEnglish = 174;
    static constexpr int kLogo = 176;
    static constexpr QSize kPanelSize{811, 344};
    static constexpr QSize kLogoSize{228, 245};
    // Where the page paints the panel, in pixels of the page.
    static constexpr QPoint kPanelOrigin{5, 6};

    // The meter row of the system page in dialog units: music L, R, mic A, B
    // (33 wide), then main L, R, centre, sub, rear L, R, surround L, R (30).
    struct MeterSlot {
        int x = 0;
        int width = 0;
    };
    static constexpr int kMeterCount = 12;
    static constexpr int kInputMeters = 4;
    static constexpr int kMeterTop = 19;
    static constexpr int kMeterHeight = 151;
    static constexpr std::array<MeterSlot, kMeterCount> kMeters{{
        {29, 33},
        {64, 33},
        {101, 33},
        {136, 33},
        {197, 30},
        {229, 30},
        {263, 30},
        {297, 30},
        {331, 30},
        {363, 30},
        {397, 30},
        {429, 30},
    }};

    // Meter `index` (0..11) in dialog units and in pixels of the page.
    static QRect MeterUnits(int index);
    static QRect MeterPixels(int index);

    // True for the pictures drawn here.
    static bool Draws(int id);
    // Picture `id` for a screen of the given device pixel ratio (drawn twice
    // as large from ratio 1.5 on); null for an id not drawn here. A picture
    // being drawn ahead is waited for.
    static QPixmap Picture(int id, qreal devicePixelRatio = 1.0);

    // Draws pictures on worker threads while the window is still being built,
    // so that its first paint finds them drawn: the picture of each id not
    // drawn yet is started at once, and Picture() takes it when it is first
    // asked for. Going out of scope waits for any drawing still running.
    class DrawingAhead {
    public:
        DrawingAhead(std::initializer_list<int> ids, qreal devicePixelRatio);
        ~DrawingAhead();
        DrawingAhead(const DrawingAhead&) = delete;
        DrawingAhead& operator=(const DrawingAhead&) = delete;

    private:
        std::vector<QString> keys_;
    };
};

}  // namespace orv
