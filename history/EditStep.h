// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One step of the edit history: the byte ranges of CurrentMode and SystemBlock
// that one gesture changed, each with its bytes before and after. A step is
// found by comparing a copy of the two areas taken at the gesture's start with
// the image at its end, so no page has to describe its own writes.
//
// The passwords (SystemBlock 15..24) are never compared, copied or written:
// they have no place in a history that lives in memory for the whole run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dsp/ByteArea.h"
#include "history/SlotState.h"
#include "image/ImageLayout.h"
#include "image/ParameterCaptions.h"
#include "image/ParameterNames.h"

namespace orv {

class ParameterImage;

struct EditRange {
    ImageBlock area = ImageBlock::Mode;
    std::uint16_t offset = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;  // as long as before
};

// What the menu shows after "Undo" / "Redo", in either language.
using StepName = TextPair;

// The A/B pair before and after a step that changed it.
struct SlotChange {
    SlotState before;
    SlotState after;
};

struct EditStep {
    StepName name;
    std::vector<EditRange> ranges;
    std::optional<SlotChange> slotChange;

    // The memory the step holds, for the history's bound.
    std::size_t Bytes() const;
};

// A copy of the edited areas (passwords left out, as zeros).
struct ImageCopy {
    std::array<std::uint8_t, layout::mode::kSize> mode{};
    std::array<std::uint8_t, layout::sys::kSize> system{};

    void Take(const ParameterImage& image);
};

// True for the SystemBlock bytes that hold the panel and system passwords.
constexpr bool IsPasswordByte(std::size_t systemOffset) {
    return systemOffset >= layout::sys::kPanelPassword &&
           systemOffset < layout::sys::kSystemPassword + layout::sys::kSystemPasswordSize;
}

// The ranges where the image differs from the copy; differing bytes a few
// bytes apart share one range (a band record is one range, not three).
std::vector<EditRange> ChangedRanges(const ImageCopy& start, const ParameterImage& image);

// Writes the before (undo) or after (redo) bytes of every range into the image.
void WriteRanges(const std::vector<EditRange>& ranges, const ParameterImage& image, bool after);

}  // namespace orv
