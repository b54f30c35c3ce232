// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the rows of an edit table (PageFieldCase.h) against a page: performs
// the user action, and reads what a control shows. A page says where each
// Where of its rows lies (PlaceOf); the channel pages' places are their two
// blocks (ChannelPlaces).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QString>
#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "controls/ValueLabel.h"
#include "eqview/EqGraph.h"
#include "image/CurveModels.h"
#include "pages/PageActions.h"
#include "pages/PageFieldCase.h"
#include "pages/channel/ChannelEqPage.h"
#include "pages/channel/DynamicEqPage.h"
#include "pages/effects/EffectChildPage.h"
#include "pages/kit/PageBuilder.h"
#include "support/CurveKindPrinting.h"

namespace orv::test {

// Where a row's field lies: the area of the image, and how ChangedBytes
// names the area's bytes ("mode+" or "system+" and the area's offset there).
struct FieldPlace {
    ByteArea area;
    std::string prefix = "mode+";
    std::size_t base = 0;
};
// The place of each Where, as the page shows it at the moment of the call.
using PlaceOf = std::function<FieldPlace(Where)>;

// The image offsets ("mode+N" / "system+N") of the field's bytes, as ChangedBytes names them.
inline std::vector<std::string> FieldNames(const FieldPlace& place, const FieldCase& c) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < FieldBytes(c.width); ++i) {
        names.push_back(place.prefix + std::to_string(place.base + c.offset + i));
    }
    return names;
}

// A channel page's two blocks: Shown is the block of the channel shown,
// BlockA channel A's, System the system block, Mode CurrentMode itself.
struct ChannelBlocks {
    std::size_t a;
    std::size_t b;
    std::size_t size;
};

inline PlaceOf ChannelPlaces(ParameterImage& image, const ChannelBlocks& blocks, bool showingB) {
    return [&image, blocks, showingB](Where where) -> FieldPlace {
        switch (where) {
            case Where::Shown: {
                const std::size_t at = showingB ? blocks.b : blocks.a;
                return {image.CurrentMode().Sub(at, blocks.size), "mode+", at};
            }
            case Where::BlockA:
                return {image.CurrentMode().Sub(blocks.a, blocks.size), "mode+", blocks.a};
            case Where::BlockB:
                return {image.CurrentMode().Sub(blocks.b, blocks.size), "mode+", blocks.b};
            case Where::System:
                return {image.SystemBlock(), "system+", 0};
            case Where::Mode:
                break;
        }
        return {image.CurrentMode(), "mode+", 0};
    };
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

// Each row's action: the field holds the value, no other byte of CurrentMode
// or SystemBlock changed, the sent copies did not change (pages never send),
// the partner shows the value, the graph shows the row's element highlighted.
inline void ExpectEditsWriteTheirFields(const PageBuilder& controls, const EqGraph& graph,
                                        ParameterImage& image, std::span<const FieldCase> rows,
                                        const PlaceOf& places, const std::string& on) {
    for (const FieldCase& c : rows) {
        SCOPED_TRACE(std::to_string(c.id) + " " + on);
        const FieldPlace place = places(c.where);
        const int stored = c.value * c.scale;
        ASSERT_NE(ReadField(place.area, c.offset, c.width), stored) << "the start value differs";
        const ImageBytes sent = ImageBytes::Sent(image);
        const ImageBytes before = ImageBytes::Current(image);

        Perform(controls, c);

        EXPECT_EQ(ReadField(place.area, c.offset, c.width), stored);
        const std::vector<std::string> changed = ChangedBytes(before, ImageBytes::Current(image));
        const std::vector<std::string> field = FieldNames(place, c);
        EXPECT_FALSE(changed.empty());
        for (const std::string& byte : changed) {
            EXPECT_NE(std::find(field.begin(), field.end(), byte), field.end())
                << byte << " changed too";
        }
        EXPECT_TRUE(ImageBytes::Sent(image) == sent) << "pages never send";
        if (c.partner) {
            EXPECT_EQ(Shows(controls, c.partner), c.value);
        }
        if (c.highlight != kNoHighlightCheck) {
            EXPECT_EQ(graph.Highlight(), c.highlight);
        }
    }
}

// The rows' values written into the image, then Refresh: every control and
// partner shows its value. Rows of typed edits are left out: they name the
// same fields as the slider rows before them.
inline void ExpectRefreshShowsTheFields(TabPage& page, const PageBuilder& controls, PageOwner& host,
                                        std::span<const FieldCase> rows, const PlaceOf& places,
                                        const std::string& on) {
    for (const FieldCase& c : rows) {
        if (c.action == Action::Type) continue;
        WriteField(places(c.where).area, c.offset, c.width, c.value * c.scale);
    }
    host.Models().RebuildAll();
    page.Refresh();
    for (const FieldCase& c : rows) {
        if (c.action == Action::Type) continue;
        SCOPED_TRACE(std::to_string(c.id) + " " + on);
        EXPECT_EQ(Shows(controls, c.id), c.value);
        if (c.partner) {
            EXPECT_EQ(Shows(controls, c.partner), c.value);
        }
    }
}

// The curve a channel page, an effect page or the dynamic-EQ page shows.
inline CurveKind ShownKind(const ChannelEqPage& page) {
    return page.Channel();
}
inline CurveKind ShownKind(const EffectChildPage& page) {
    return page.Kind();
}
inline CurveKind ShownKind(const DynamicEqPage& page) {
    return page.Channel();
}

// The same on a channel page or an effect page, on the block it shows.
template <class Page>
void ExpectEditsWriteTheirFields(Page& page, ParameterImage& image, std::span<const FieldCase> rows,
                                 const ChannelBlocks& blocks) {
    const bool showingB = page.ShowsB();
    ExpectEditsWriteTheirFields(page.Controls(), page.Graph(), image, rows,
                                ChannelPlaces(image, blocks, showingB),
                                showingB ? "on block B" : "on block A");
}

template <class Page>
void ExpectRefreshShowsTheFields(Page& page, PageOwner& host, std::span<const FieldCase> rows,
                                 const ChannelBlocks& blocks) {
    const bool showingB = page.ShowsB();
    ExpectRefreshShowsTheFields(page, page.Controls(), host, rows,
                                ChannelPlaces(host.Image(), blocks, showingB),
                                showingB ? "on block B" : "on block A");
    EXPECT_EQ(page.Graph().Kind(), ShownKind(page));
}

// A value label's text for a slider position: the slider dragged there, the
// label reads the text.
struct SliderText {
    int slider, label, raw;
    const char* text;
};
inline void ExpectLabelTexts(const PageBuilder& controls, std::span<const SliderText> texts) {
    for (const SliderText& t : texts) {
        SCOPED_TRACE(t.text);
        DragSlider(controls.Slider(t.slider), t.raw);
        EXPECT_EQ(controls.Label(t.label)->Text().toStdString(), t.text);
    }
}

// `check` on channel A, then, after `startAgain`, on channel B.
inline void OnBothChannels(ChannelEqPage& page, const std::function<void()>& startAgain,
                           const std::function<void()>& check) {
    ASSERT_FALSE(page.ShowsB());
    check();
    startAgain();
    Click(page.Controls().Button(ChannelEqPage::kChannelBButton));
    ASSERT_TRUE(page.ShowsB());
    check();
}

}  // namespace orv::test
