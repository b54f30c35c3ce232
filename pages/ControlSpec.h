#pragma once
// One row of a page's control table: what the control is, where it sits in
// dialog units, the texts it shows in each language and in easy mode, whether
// easy mode greys it out, and the range and display kind of its value. A page
// declares its whole layout as a constexpr array of these rows; PageBuilder
// creates the widgets from it, and the language and mode switches walk the
// same array, so a page's own code is its handlers and its Refresh.

#include <QStringList>
#include <cstdint>

namespace orv {

enum class ControlKind : std::uint8_t {
    LeftText,     // a caption, left-aligned
    CentredText,  // a caption, centred in its rectangle
    Slider,       // BitmapSlider
    ValueLabel,   // Edit_Static showing a raw value through its display kind
    NumEdit,      // NumEdit
    List,         // drop-down list (QComboBox)
    Button,       // BitButton
    Trackbar,     // TrackBar, ticks at every position (strip scrolling)
    Graph,        // CFStatic, the EQ graph
    Group,        // a group box: a frame with its title around related controls
    TextEdit,     // EnglishEdit: single-byte text (mode names, passwords)
    Meter,        // SLamp, a level meter
};

// Whether easy mode (fullMode 0) greys the control out.
enum class InEasyMode : std::uint8_t { Enabled, Disabled };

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

// The value of a slider, value label, numeric edit or trackbar: its raw
// range and, for labels and edits, the display kind with its linear format
// (shown = raw x scale - offset) and unit.
struct ValueSpec {
    constexpr ValueSpec(int min = 0, int max = 0, int kind = 0, double scale = 1.0,
                        double offset = 0.0, const char* unit = nullptr)
        : min(min), max(max), kind(kind), scale(scale), offset(offset), unit(unit) {}
    int min;
    int max;
    int kind;
    double scale;
    double offset;
    const char* unit;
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

struct ControlSpec {
    int id = 0;
    ControlKind kind = ControlKind::LeftText;
    DialogRect rect;
    UiText text;
    // Shown instead of `text` in easy mode, when set.
    UiText easyText;
    InEasyMode easy = InEasyMode::Enabled;
    ValueSpec value;
    ListItems items = nullptr;
    // Zero: the page pictures (sliders 142 / 155 / 141, buttons 152 / 154 / 158).
    Pictures pictures;
    TextRules textRules;
};

// Short forms for the rows of a table, so that a row reads like the layout
// it describes: row::Slider(1387, {373, 27, 105, 10}, {0, 14}).
namespace row {

constexpr ControlSpec Left(int id, DialogRect rect, UiText text) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::LeftText;
    spec.rect = rect;
    spec.text = text;
    return spec;
}
constexpr ControlSpec Centred(int id, DialogRect rect, UiText text) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::CentredText;
    spec.rect = rect;
    spec.text = text;
    return spec;
}
constexpr ControlSpec Slider(int id, DialogRect rect, ValueSpec value) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::Slider;
    spec.rect = rect;
    spec.value = value;
    return spec;
}
constexpr ControlSpec Label(int id, DialogRect rect, ValueSpec value) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::ValueLabel;
    spec.rect = rect;
    spec.value = value;
    return spec;
}
constexpr ControlSpec Edit(int id, DialogRect rect, ValueSpec value) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::NumEdit;
    spec.rect = rect;
    spec.value = value;
    return spec;
}
constexpr ControlSpec List(int id, DialogRect rect, ListItems items) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::List;
    spec.rect = rect;
    spec.items = items;
    return spec;
}
constexpr ControlSpec Button(int id, DialogRect rect, UiText text) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::Button;
    spec.rect = rect;
    spec.text = text;
    return spec;
}
constexpr ControlSpec Trackbar(int id, DialogRect rect, ValueSpec value) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::Trackbar;
    spec.rect = rect;
    spec.value = value;
    return spec;
}
constexpr ControlSpec Graph(int id, DialogRect rect) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::Graph;
    spec.rect = rect;
    return spec;
}
constexpr ControlSpec Group(int id, DialogRect rect, UiText text) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::Group;
    spec.rect = rect;
    spec.text = text;
    return spec;
}
constexpr ControlSpec TextEdit(int id, DialogRect rect, TextRules rules) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::TextEdit;
    spec.rect = rect;
    spec.textRules = rules;
    return spec;
}
constexpr ControlSpec Meter(int id, DialogRect rect) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = ControlKind::Meter;
    spec.rect = rect;
    return spec;
}

// The row greyed out in easy mode.
constexpr ControlSpec EasyOff(ControlSpec spec) {
    spec.easy = InEasyMode::Disabled;
    return spec;
}
// The row shows `text` in easy mode.
constexpr ControlSpec EasyText(ControlSpec spec, UiText text) {
    spec.easyText = text;
    return spec;
}

}  // namespace row

}  // namespace orv
