// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MasterBar.h"

#include <QColor>
#include <QWidget>
#include <algorithm>

#include "controls/Artwork.h"
#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlAccessibility.h"
#include "controls/Caption.h"
#include "controls/DialogUnits.h"
#include "controls/ValueLabel.h"
#include "image/ImageLayout.h"

namespace orv {

namespace {

namespace sys = layout::sys;

// Lays out three volume channels on the canvas and keeps their controls in step with the image's
// system block, where each channel's level and mute state are stored. The constructor runs Build,
// which ties the slider and mute signals to handlers that write the channel's byte. The other
// direction is Reload, which shows the stored bytes as they are, and Clamp, which corrects both
// byte and controls. The handlers change the image and make no call to the link.
constexpr int kSliderChannel = 134, kSliderChannelActive = 169, kSliderThumb = 133;
constexpr int kMuteReleased = 172, kMuteChecked = 173;

QRect Dlu(int x, int y, int w, int h) {
    return DialogUnits::ToPixels(QRect(x, y, w, h));
}

}  // namespace

// The rows must keep the order of Channel, since Clamp, the accessors and Build's position tables
// all index by it. The mute ids break the sequence: mic has 4002 and effect 4001. The control
// pointers stay null until Build fills them.
MasterBar::MasterBar(ParameterImage& image, QWidget& canvas)
    : image_(image),
      channels_{{
          {3820, 3810, 3800, 4000, sys::kMusicMaster, sys::kMusicMax, format::kMusicMicVolume,
           "音乐音量", "Music Vol"},
          {3821, 3811, 3801, 4002, sys::kMicMaster, sys::kMicMax, format::kMusicMicVolume,
           "话筒音量", "Mic Vol"},
          {3822, 3812, 3802, 4001, sys::kEffectMaster, sys::kEffectMax, format::kEffectVolume,
           "效果音量", "Effect Vol"},
      }} {
    Build(canvas);
}

void MasterBar::Build(QWidget& canvas) {
    // The captions reach to their slider so that the English texts fit.
    const int captionX[] = {4, 144, 282}, sliderX[] = {38, 174, 324};
    const int labelX[] = {109, 246, 396}, muteX[] = {123, 262, 412};
    const char* const initialCaption[] = {"音乐", "话筒", "效果"};
    for (int i = 0; i < 3; ++i) {
        MasterChannel& c = channels_[i];
        c.caption = new Caption(&canvas, QString::fromUtf8(initialCaption[i]), c.captionId);
        // The width ends one unit short of the slider: 38 - 4 - 1 = 33 for music, 29 for mic, 41
        // for effect.
        c.caption->setGeometry(Dlu(captionX[i], 3, sliderX[i] - captionX[i] - 1, 9));
        c.caption->SetTextColor(QColor::fromRgb(Artwork::kCaption));
        c.caption->SetHeight(12);

        c.slider = new BitmapSlider(&canvas, c.sliderId);
        c.slider->SetChannelBitmaps(kSliderChannel, kSliderChannelActive);
        c.slider->SetThumbBitmaps(kSliderThumb, kSliderThumb);
        c.slider->SetRange(c.format.min, c.format.max);
        const QRect sliderRect = Dlu(sliderX[i], 2, 67, 11);
        // Only the place and width come from dialog units; the height is the slider's own size
        // hint, so the 11 above has no effect.
        c.slider->setGeometry(
            QRect(sliderRect.topLeft(), QSize(sliderRect.width(), c.slider->sizeHint().height())));
        // Both slider signals end in SliderMoved, which reads the position from the slider itself.
        // The canvas is the context object, so the connection does not end with the bar: the bar
        // must exist whenever a control can signal.
        QObject::connect(c.slider, &BitmapSlider::sliderTrack, &canvas,
                         [this](int id, int) { SliderMoved(id); });
        QObject::connect(c.slider, &BitmapSlider::sliderSet, &canvas,
                         [this](int id, int) { SliderMoved(id); });

        c.value = new ValueLabel(&canvas, c.labelId);
        c.value->SetKind(c.format.kind);
        c.value->SetFormat(static_cast<int>(c.format.scale), static_cast<int>(c.format.offset));
        c.value->SetRange(c.format.min, c.format.max);
        c.value->SetTextColor(QColor::fromRgb(Artwork::kCaption));
        c.value->setGeometry(Dlu(labelX[i], 3, 13, 9));
        ControlAccessibility::ShowValueOf(c.value, c.slider);

        c.mute = new BitmapButton(&canvas, c.muteId);
        c.mute->SetBitmaps(kMuteReleased, kMuteReleased, kMuteReleased, kMuteChecked, kMuteChecked,
                           kMuteChecked);
        // Without a valid bitmap size the button falls back to 10 by 10 dialog units.
        const QSize muteSize = Artwork::BitmapSize(kMuteReleased);
        c.mute->setGeometry(
            QRect(Dlu(muteX[i], 2, 10, 10).topLeft(),
                  muteSize.isValid() ? muteSize : DialogUnits::ToPixels(QSize(10, 10))));
        // Reached by Tab, so that the keyboard mutes too; a click leaves the
        // focus where it was.
        c.mute->setFocusPolicy(Qt::TabFocus);
        QObject::connect(c.mute, &BitmapButton::clicked, &canvas, [this, i] { MuteClicked(i); });
    }
}

void MasterBar::ApplyLanguage(bool chinese) {
    for (MasterChannel& c : channels_) {
        const QString caption = QString::fromUtf8(chinese ? c.chinese : c.english);
        c.caption->SetText(caption);
        // What each control of the bar is, as a screen reader says it.
        c.slider->setAccessibleName(caption);
        c.value->setAccessibleName(caption);
        c.mute->setAccessibleName(caption + (chinese ? QString::fromUtf8(" 静音") : QStringLiteral(" mute")));
    }
}

void MasterBar::Reload() {
    const ByteArea system = image_.SystemBlock();
    for (MasterChannel& c : channels_) {
        // A byte of 0xB2 shows level 50 with the mute button checked. The maximum is not applied
        // here.
        const std::uint8_t byte = system.Get(c.levelByte);
        const int level = byte & 0x7F;
        c.value->SetValue(level);
        c.slider->SetPos(level);
        c.mute->SetChecked((byte & sys::kMuteBit) != 0);
    }
}

void MasterBar::SliderMoved(int id) {
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [id](const MasterChannel& c) { return c.sliderId == id; });
    if (it == channels_.end()) return;
    MasterChannel& c = *it;
    const ByteArea system = image_.SystemBlock();
    int level = c.slider->GetPos();
    // Read at every move, so a changed limit counts at once: at 60 with a maximum of 45, the
    // slider goes back to 45 and 45 is stored.
    const int maximum = system.Get(c.maxByte);
    if (level > maximum) {
        level = maximum;
        c.slider->SetPos(level);
    }
    c.value->SetValue(level);
    // Moving a slider unmutes its channel.
    system.Set(c.levelByte, static_cast<std::uint8_t>(level & 0x7F));
    c.mute->SetChecked(false);
}

void MasterBar::MuteClicked(int channel) {
    MasterChannel& c = channels_[channel];
    // The new state is the inverse of what the button shows, not of the stored bit. Muting level
    // 50 turns 0x32 into 0xB2, and unmuting restores 0x32.
    const bool muted = !c.mute->GetChecked();
    c.mute->SetChecked(muted);
    const ByteArea system = image_.SystemBlock();
    const std::uint8_t level = system.Get(c.levelByte) & 0x7F;
    system.Set(c.levelByte, static_cast<std::uint8_t>(level | (muted ? sys::kMuteBit : 0)));
}

void MasterBar::Clamp(Channel channel) {
    MasterChannel& c = channels_[channel];
    const ByteArea system = image_.SystemBlock();
    const int maximum = system.Get(c.maxByte);
    // A level equal to the maximum returns here and keeps its mute bit. Past this line the maximum
    // is below a 7-bit level, so the mask in the next write cannot alter it.
    if ((system.Get(c.levelByte) & 0x7F) <= maximum) return;
    system.Set(c.levelByte, static_cast<std::uint8_t>(maximum & 0x7F));
    c.slider->SetPos(maximum);
    c.value->SetValue(maximum);
    c.mute->SetChecked(false);
}

}  // namespace orv
