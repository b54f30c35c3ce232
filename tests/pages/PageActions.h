// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a user does to a page's controls, delivered as input events (mouse
// drags, typing, list keys, clicks), and a before/after comparison of the
// parameter image that names every byte an action changed.

#include <QComboBox>
#include <QSlider>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlEvents.h"
#include "controls/NumEdit.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"

namespace orv::test {

// Drags the thumb to the pixel of `value`, then steps with the arrow keys to
// land exactly on it (a long range has more positions than pixels). A
// vertical slider's value is its reversed position (maximum at the top).
inline void DragSlider(BitmapSlider* slider, int value) {
    const bool vertical = slider->IsVertical();
    const int pos = vertical ? slider->GetMax() + slider->GetMin() - value : value;
    const auto at = [&](int pixel) {
        return vertical ? QPointF(slider->width() / 2.0, pixel)
                        : QPointF(pixel, slider->height() / 2.0);
    };
    Press(slider, at(slider->ThumbCentre()));
    Move(slider, at(slider->PixelOfPosition(pos) + 1));
    Release(slider, at(slider->PixelOfPosition(pos) + 1));
    RunPosted();
    // Up raises a horizontal slider's position and lowers a vertical one's.
    const Qt::Key raise = vertical ? Qt::Key_Down : Qt::Key_Up;
    const Qt::Key lower = vertical ? Qt::Key_Up : Qt::Key_Down;
    for (int guard = 0; slider->GetPos() != pos && guard < 400; ++guard) {
        Key(slider, slider->GetPos() < pos ? raise : lower);
    }
    RunPosted();
}

// Types `text` over the edit's contents and leaves the edit, which commits.
inline void TypeInto(NumEdit* edit, const QString& text) {
    Focus(edit, true);
    edit->selectAll();
    Type(edit, text);
    Focus(edit, false);
    RunPosted();
}

// Picks item `index` with the arrow keys, as from the keyboard.
inline void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index > 0 ? index - 1 : 1);
    Key(list, index > 0 ? Qt::Key_Down : Qt::Key_Up);
    RunPosted();
}

inline void Click(BitmapButton* button) {
    const QPointF centre(button->width() / 2.0, button->height() / 2.0);
    Press(button, centre);
    Release(button, centre);
    RunPosted();
}

// CurrentMode and SystemBlock as bytes, to compare before and after.
struct ImageBytes {
    std::vector<std::uint8_t> mode = std::vector<std::uint8_t>(layout::mode::kSize);
    std::vector<std::uint8_t> system = std::vector<std::uint8_t>(layout::sys::kSize);

    static ImageBytes Current(const ParameterImage& image) {
        ImageBytes bytes;
        image.CurrentMode().Read(0, bytes.mode);
        image.SystemBlock().Read(0, bytes.system);
        return bytes;
    }
    static ImageBytes Sent(const ParameterImage& image) {
        ImageBytes bytes;
        image.SentMode().Read(0, bytes.mode);
        image.SentSystem().Read(0, bytes.system);
        return bytes;
    }
    bool operator==(const ImageBytes&) const = default;
};

// The bytes that differ, as "mode+553" and "system+9".
inline std::vector<std::string> ChangedBytes(const ImageBytes& before, const ImageBytes& after) {
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < before.mode.size(); ++i) {
        if (before.mode[i] != after.mode[i]) changed.push_back("mode+" + std::to_string(i));
    }
    for (std::size_t i = 0; i < before.system.size(); ++i) {
        if (before.system[i] != after.system[i]) changed.push_back("system+" + std::to_string(i));
    }
    return changed;
}

}  // namespace orv::test
