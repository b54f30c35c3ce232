// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of the layout that every effect page (echo, reverb) has at the
// same places: the band strips' row captions, the wet and dry levels with
// their on/off switches, the high-pass and low-pass filters (bound by
// bind::Crossovers), EQ Reset and EQ pass. A page names these controls' ids
// as static members of the same names (kWetSlider, kHighPassList, …) and
// gives what differs: the captions of the levels and filters, where the
// levels and the EQ bypass lie in its block, and the rows of its own
// controls (the times), which stand between the shared rows and EQ Reset in
// its tables.

#include <array>
#include <cstddef>

#include "dsp/DisplayKinds.h"
#include "image/ImageLayout.h"
#include "pages/kit/ControlRow.h"
#include "pages/effects/EffectChildPage.h"
#include "pages/kit/FieldRow.h"
#include "pages/kit/PageLists.h"

namespace orv::effect {

// Columns: levels and filters, and the times of the page's own controls.
inline constexpr int kLevelColumn = 372;
inline constexpr int kTimeColumn = 513;

// The captions that differ between the effects.
struct SharedTexts {
    UiText wet;
    UiText dry;
    UiText highPass;
    UiText lowPass;
};

// Where the shared controls write in the effect's block: the mix-send
// records of the wet and dry levels (level and on/off byte) and the EQ
// bypass field of the parameter table.
struct SharedFields {
    std::size_t wet = 0;
    std::size_t dry = 0;
    const param::Field* eqBypass = nullptr;
};

inline constexpr std::size_t kSharedRows = 20;
inline constexpr std::size_t kClosingRows = 2;

// The control table: the shared rows, the page's own, then EQ Reset and EQ pass.
template <class Page, std::size_t N>
constexpr std::array<ControlRow, kSharedRows + N + kClosingRows> ControlTable(
    const SharedTexts& texts, const ControlRow (&own)[N]) {
    using namespace row;
    using format::kFreq;
    using format::kFreqIndex;
    constexpr const param::Field& kLevel = param::mixsend::kEffectLevel;
    constexpr int kSlopeWidth = 67;
    // The on/off switches just after the level sliders' ends.
    const auto Switch = [](int id, int y) {
        return EffectChildPage::OnOffSwitch(id, {480, y, 15, 13});
    };
    const int x = kLevelColumn;
    const ControlRow shared[kSharedRows] = {
        // Row captions of the band strips.
        Left(Page::kTypeRowCaption, {4, 17}, {"类型", "Type"}),
        Left(Page::kGainRowCaption, {4, 31}, {"增益(dB)", "Gain(dB)"}),
        Left(Page::kFreqRowCaption, {4, 117}, {"频率(Hz)", "Freq(Hz)"}),
        Left(Page::kQRowCaption, {4, 130}, {"Q值", "Q"}),

        // Wet and dry levels with their switches.
        Left(Page::kWetCaption, {x, 4}, texts.wet),
        Label(Page::kWetLabel, {450, 4, 27}, kLevel.format),
        Slider(Page::kWetSlider, {x, 15}, Steps(kLevel)),
        Switch(Page::kWetButton, 13),
        Left(Page::kDryCaption, {x, 28}, texts.dry),
        EasyOff(Label(Page::kDryLabel, {450, 28, 27}, kLevel.format)),
        EasyOff(Slider(Page::kDrySlider, {x, 39}, Steps(kLevel))),
        Switch(Page::kDryButton, 37),

        // High-pass and low-pass.
        Centred(Page::kHighPassCaption, {x, 54, 105}, texts.highPass),
        List(Page::kHighPassList, {x, 65, kSlopeWidth}, PageLists::Slopes),
        Edit(Page::kHighPassEdit, {441, 65}, kFreq),
        Slider(Page::kHighPassSlider, {x, 79}, kFreqIndex),
        Centred(Page::kLowPassCaption, {x, 94, 105}, texts.lowPass),
        List(Page::kLowPassList, {x, 105, kSlopeWidth}, PageLists::Slopes),
        Edit(Page::kLowPassEdit, {441, 105}, kFreq),
        Slider(Page::kLowPassSlider, {x, 119}, kFreqIndex),
    };
    const ControlRow closing[kClosingRows] = {
        Button(Page::kResetButton, {34, 148}, {"EQ重置", "EQ Reset"}),
        Button(Page::kBypassButton, {113, 148}, {nullptr, "EQ pass"}),
    };
    std::array<ControlRow, kSharedRows + N + kClosingRows> rows{};
    std::size_t i = 0;
    for (const ControlRow& r : shared) rows[i++] = r;
    for (const ControlRow& r : own) rows[i++] = r;
    for (const ControlRow& r : closing) rows[i++] = r;
    return rows;
}

// The binding table: the levels, the page's own fields, then the on/off
// switches and EQ pass (bind::Toggle); every field in the block shown.
template <class Page, std::size_t N>
constexpr std::array<FieldRow, N + 5> FieldTable(const SharedFields& at,
                                                     const FieldRow (&own)[N]) {
    using namespace bind;
    namespace M = param::mixsend;
    constexpr int kShown = EffectChildPage::kShownBlock;
    return Table(To(Page::kWetSlider, Page::kWetLabel, kShown, at.wet, M::kEffectLevel),
                 To(Page::kDrySlider, Page::kDryLabel, kShown, at.dry, M::kEffectLevel), own,
                 Toggle(Page::kWetButton, kShown, at.wet, M::kOn),
                 Toggle(Page::kDryButton, kShown, at.dry, M::kOn),
                 Toggle(Page::kBypassButton, kShown, 0, *at.eqBypass));
}

}  // namespace orv::effect
