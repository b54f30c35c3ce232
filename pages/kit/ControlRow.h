// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of a page's control table: what the control is, where it sits in
// dialog units, the texts it shows in each language and in easy mode, whether
// easy mode greys it out, and the range and display kind of its value. A page
// declares its whole layout as a constexpr array of these rows; PageBuilder
// creates the widgets from it, and the language and mode switches walk the
// same array, so a page's own code is its handlers and its Refresh.

#include <QStringList>
#include <cstdint>

#include "dsp/ValueFormats.h"
#include "image/ParameterTable.h"

namespace orv {

enum class ControlKind : std::uint8_t {
    LeftText,     // a caption, left-aligned
    CentredText,  // a caption, centred in its rectangle
    Slider,       // BitmapSlider
    ValueLabel,   // ValueLabel showing a raw value through its display kind
    NumEdit,      // NumEdit
    List,         // drop-down list (QComboBox)
    Button,       // BitmapButton
    Trackbar,     // TrackBar, ticks at every position (strip scrolling)
    Graph,        // EqGraph, the EQ graph
    Group,        // a group box: a frame with its title around related controls
    TextEdit,     // AsciiEdit: single-byte text (mode names, passwords)
    Meter,        // LevelMeter, a level meter
};

// Whether easy mode (fullMode 0) greys the control out.
enum class InEasyMode : std::uint8_t { Enabled, Disabled };

// A slider's direction: horizontal with its minimum on the left, or vertical
// with its maximum at the top (an EQ gain slider, +12 dB at the top). The
// value of a vertical slider is its reversed position.
enum class SliderAxis : std::uint8_t { Horizontal, VerticalMaxOnTop };

// A rectangle in dialog units. A width or height of 0 takes the kind's
// default (PageBuilder::DefaultSize); a caption's zero width fits the wider of
// its texts.
struct DialogRect {
    constexpr DialogRect(int x = 0, int y = 0, int w = 0, int h = 0) : x(x), y(y), w(w), h(h) {}
    int x;
    int y;
    int w;
    int h;
};

// A text pair, UTF-8; null for none. A control with an English text only
// shows it in both languages.
struct UiText {
    const char* chinese = nullptr;
    const char* english = nullptr;
    bool Empty() const { return !chinese && !english; }
};

// A list's items for a language (true: Chinese).
using ListItems = QStringList (*)(bool chinese);

// Bitmaps by resource number: a slider's channel, second channel picture and
// thumb; a button's released and checked faces and its face while disabled
// and not checked (zero: the released face).
struct Pictures {
    constexpr Pictures(int first = 0, int second = 0, int third = 0)
        : first(first), second(second), third(third) {}
    int first;
    int second;
    int third;
};

// A text edit's rules: the most characters it takes, bullets instead of the
// text (passwords), digits only.
struct TextRules {
    int limit = 0;
    bool masked = false;
    bool digits = false;
};

struct ControlRow {
    int id = 0;
    ControlKind kind = ControlKind::LeftText;
    DialogRect rect;
    UiText text;
    // Shown instead of `text` in easy mode, when set.
    UiText easyText;
    InEasyMode easy = InEasyMode::Enabled;
    ValueFormat value;
    ListItems items = nullptr;
    // Zero: the page pictures (sliders 142 / 155 / 141, buttons 152 / 154 / 158).
    Pictures pictures;
    TextRules textRules;
    SliderAxis axis = SliderAxis::Horizontal;
};

// Short forms for the rows of a table, so that a row reads like the layout
// it describes: row::Slider(1387, {373, 27, 105, 10}, {0, 14}).
namespace row {

constexpr ControlRow Left(int id, DialogRect rect, UiText text) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::LeftText;
    c.rect = rect;
    c.text = text;
    return c;
}
constexpr ControlRow Centred(int id, DialogRect rect, UiText text) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::CentredText;
    c.rect = rect;
    c.text = text;
    return c;
}
constexpr ControlRow Slider(int id, DialogRect rect, ValueFormat value) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::Slider;
    c.rect = rect;
    c.value = value;
    return c;
}
// A vertical gain slider: maximum at the top, the gain channel `channel`
// (whose scale matches the range) and the fader thumb 137. It keeps the
// picture's size, centred on its rectangle.
constexpr ControlRow GainSlider(int id, DialogRect rect, ValueFormat value, int channel) {
    ControlRow c = Slider(id, rect, value);
    c.axis = SliderAxis::VerticalMaxOnTop;
    c.pictures = Pictures(channel, 0, 137);
    return c;
}
constexpr ControlRow Label(int id, DialogRect rect, ValueFormat value) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::ValueLabel;
    c.rect = rect;
    c.value = value;
    return c;
}
constexpr ControlRow Edit(int id, DialogRect rect, ValueFormat value) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::NumEdit;
    c.rect = rect;
    c.value = value;
    return c;
}
// The range of a slider over a field of the parameter table: its control
// steps (a value label or numeric edit shows the field in `field.format`).
constexpr ValueFormat Steps(const param::Field& field) {
    return {field.format.min, field.format.max};
}
constexpr ControlRow List(int id, DialogRect rect, ListItems items) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::List;
    c.rect = rect;
    c.items = items;
    return c;
}
constexpr ControlRow Button(int id, DialogRect rect, UiText text) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::Button;
    c.rect = rect;
    c.text = text;
    return c;
}
constexpr ControlRow Trackbar(int id, DialogRect rect, ValueFormat value) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::Trackbar;
    c.rect = rect;
    c.value = value;
    return c;
}
constexpr ControlRow Graph(int id, DialogRect rect) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::Graph;
    c.rect = rect;
    return c;
}
constexpr ControlRow Group(int id, DialogRect rect, UiText text) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::Group;
    c.rect = rect;
    c.text = text;
    return c;
}
constexpr ControlRow TextEdit(int id, DialogRect rect, TextRules rules) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::TextEdit;
    c.rect = rect;
    c.textRules = rules;
    return c;
}
constexpr ControlRow Meter(int id, DialogRect rect) {
    ControlRow c;
    c.id = id;
    c.kind = ControlKind::Meter;
    c.rect = rect;
    return c;
}

// The row greyed out in easy mode.
constexpr ControlRow EasyOff(ControlRow c) {
    c.easy = InEasyMode::Disabled;
    return c;
}
// The row shows `text` in easy mode.
constexpr ControlRow EasyText(ControlRow c, UiText text) {
    c.easyText = text;
    return c;
}

}  // namespace row

}  // namespace orv
