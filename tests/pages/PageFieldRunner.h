#pragma once
// Runs the rows of an edit table (PageFieldCase.h) against a channel page
// (ChannelEqPage, DynamicEqPage: a page with Controls(), Channel() whose odd
// kinds are channel B, and Graph()): performs the user action, and reads what
// a control shows.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QString>
#include <algorithm>
#include <span>
#include <string>

#include "controls/ValueLabel.h"
#include "eqview/EqGraph.h"
#include "link/CurveModels.h"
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
    if (controls.Slider(id)) return controls.SliderValue(id);
    if (NumEdit* edit = controls.Edit(id)) return edit->Value();
    if (ValueLabel* label = controls.Label(id)) return label->GetValue();
    if (QComboBox* list = controls.List(id)) return list->currentIndex();
    if (BitmapButton* button = controls.Button(id)) return button->GetChecked() ? 1 : 0;
    return -1;
}

inline constexpr int kNoHighlightCheck = -2;

// Each row's action, on the channel shown: the field holds the value, no
// other byte of CurrentMode or SystemBlock changed, the sent copies did not
// change (pages never send), the partner shows the value, the graph shows the
// row's element highlighted.
template <class Page>
void ExpectEditsWriteTheirFields(Page& page, ParameterImage& image, std::span<const FieldCase> rows,
                                 const ChannelBlocks& blocks) {
    const bool showingB = page.Channel() % 2 == 1;
    for (const FieldCase& c : rows) {
        SCOPED_TRACE(std::to_string(c.id) + (showingB ? " on channel B" : " on channel A"));
        const ByteArea area = FieldArea(image, blocks, c.where, showingB);
        ASSERT_NE(ReadField(area, c.offset, c.width), c.value) << "the start value differs";
        const ImageBytes sent = ImageBytes::Sent(image);
        const ImageBytes before = ImageBytes::Current(image);

        Perform(page.Controls(), c);

        EXPECT_EQ(ReadField(area, c.offset, c.width), c.value);
        const std::vector<std::string> changed = ChangedBytes(before, ImageBytes::Current(image));
        const std::vector<std::string> field = FieldNames(blocks, c, showingB);
        EXPECT_FALSE(changed.empty());
        for (const std::string& byte : changed) {
            EXPECT_NE(std::find(field.begin(), field.end(), byte), field.end())
                << byte << " changed too";
        }
        EXPECT_TRUE(ImageBytes::Sent(image) == sent) << "pages never send";
        if (c.partner) {
            EXPECT_EQ(Shows(page.Controls(), c.partner), c.value);
        }
        if (c.highlight != kNoHighlightCheck) {
            EXPECT_EQ(page.Graph().Highlight(), c.highlight);
        }
    }
}

// The rows' values written into the image, then Refresh: every control and
// partner shows its value. Rows of typed edits are left out: they name the
// same fields as the slider rows before them.
template <class Page>
void ExpectRefreshShowsTheFields(Page& page, PageHost& host, std::span<const FieldCase> rows,
                                 const ChannelBlocks& blocks) {
    const bool showingB = page.Channel() % 2 == 1;
    for (const FieldCase& c : rows) {
        if (c.action == Action::Type) continue;
        WriteField(FieldArea(host.Image(), blocks, c.where, showingB), c.offset, c.width, c.value);
    }
    host.Models().RebuildAll();
    page.Refresh();
    for (const FieldCase& c : rows) {
        if (c.action == Action::Type) continue;
        SCOPED_TRACE(std::to_string(c.id) + (showingB ? " on channel B" : " on channel A"));
        EXPECT_EQ(Shows(page.Controls(), c.id), c.value);
        if (c.partner) {
            EXPECT_EQ(Shows(page.Controls(), c.partner), c.value);
        }
    }
    EXPECT_EQ(page.Graph().Kind(), page.Channel());
}

}  // namespace orv::test
