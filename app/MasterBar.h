// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The master-volume bar at the top of the main window: for music, mic and
// effect a caption, a slider, its value label and a mute button, each
// channel on its byte of the system block (level in the low 7 bits, the mute
// bit above). Moving a slider unmutes its channel and never goes past the
// channel's maximum volume; the mute button toggles the bit and keeps the
// level.

#include <QString>
#include <array>
#include <cstddef>

#include "dsp/ValueFormats.h"
#include "image/ParameterImage.h"

class QWidget;

namespace orv {

class BitmapButton;
class BitmapSlider;
class Caption;
class ValueLabel;

class MasterBar {
public:
    // The channels in bar order.
    enum Channel { kMusic = 0, kMic = 1, kEffect = 2 };

    // Builds the controls as children of `canvas`, at their dialog-unit places.
    MasterBar(ParameterImage& image, QWidget& canvas);
    MasterBar(const MasterBar&) = delete;
    MasterBar& operator=(const MasterBar&) = delete;

    void ApplyLanguage(bool chinese);
    // Every channel shown again from the system block.
    void Reload();
    // A level above the channel's maximum is lowered to it (and unmuted).
    void Clamp(Channel channel);

    BitmapSlider& Slider(int channel) const { return *channels_[channel].slider; }
    ValueLabel& Value(int channel) const { return *channels_[channel].value; }
    BitmapButton& Mute(int channel) const { return *channels_[channel].mute; }
    Caption& CaptionOf(int channel) const { return *channels_[channel].caption; }

private:
    struct MasterChannel {
        int sliderId, labelId, captionId, muteId;
        std::size_t levelByte, maxByte;
        ValueFormat format;
        const char* chinese;
        const char* english;
        BitmapSlider* slider = nullptr;
        ValueLabel* value = nullptr;
        Caption* caption = nullptr;
        BitmapButton* mute = nullptr;
    };

    void Build(QWidget& canvas);
    void SliderMoved(int id);
    void MuteClicked(int channel);

    ParameterImage& image_;
    std::array<MasterChannel, 3> channels_;
};

}  // namespace orv
