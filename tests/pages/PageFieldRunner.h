#pragma once
// Runs the rows of an edit table (PageFieldCase.h) against a channel page:
// performs the user action, and reads what a control shows.

#include <QComboBox>
#include <QString>

#include "controls/Edit_Static.h"
#include "pages/ChannelEqPage.h"
#include "pages/PageActions.h"
#include "pages/PageBuilder.h"
#include "pages/PageFieldCase.h"

namespace orv::test {

struct ChannelBlocks {
    std::size_t a;
    std::size_t b;
    std::size_t size;
};

inline ByteArea FieldArea(ParameterImage& image, const ChannelBlocks& blocks, Where where,
                          bool showingB) {
    switch (where) {
        case Where::Shown:
            return image.CurrentMode().Sub(showingB ? blocks.b : blocks.a, blocks.size);
        case Where::BlockA:
            return image.CurrentMode().Sub(blocks.a, blocks.size);
        case Where::System:
            return image.SystemBlock();
        case Where::Mode:
            break;
    }
    return image.CurrentMode();
}

// The image offset ("mode+N" / "system+N") of the field's bytes, as ChangedBytes names them.
inline std::vector<std::string> FieldNames(const ChannelBlocks& blocks, const FieldCase& c,
                                           bool showingB) {
    std::size_t base = 0;
    std::string area = "mode+";
    switch (c.where) {
        case Where::Shown:
            base = showingB ? blocks.b : blocks.a;
            break;
        case Where::BlockA:
            base = blocks.a;
            break;
        case Where::System:
            area = "system+";
            break;
        case Where::Mode:
            break;
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < FieldBytes(c.width); ++i) {
        names.push_back(area + std::to_string(base + c.offset + i));
    }
    return names;
}

inline void Perform(const PageBuilder& controls, const FieldCase& c) {
    switch (c.action) {
        case Action::Drag:
            DragSlider(controls.Slider(c.id), c.value);
            break;
        case Action::Type:
            TypeInto(controls.Edit(c.id), QString::fromUtf8(c.typed));
            break;
        case Action::Choose:
            Choose(controls.List(c.id), c.value);
            break;
        case Action::Click:
            Click(controls.Button(c.id));
            break;
    }
}

// What a control shows as a raw value: slider position, edit or label value,
// list item, button pressed (1) or not.
inline int Shows(const PageBuilder& controls, int id) {
    if (BitmapSlider* slider = controls.Slider(id)) return slider->GetPos();
    if (NumEdit* edit = controls.Edit(id)) return edit->Value();
    if (Edit_Static* label = controls.Label(id)) return label->GetValue();
    if (QComboBox* list = controls.List(id)) return list->currentIndex();
    if (BitButton* button = controls.Button(id)) return button->GetChecked() ? 1 : 0;
    return -1;
}

}  // namespace orv::test
