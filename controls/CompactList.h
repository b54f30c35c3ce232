#pragma once
// The closed drop-down lists of the pages: the window style's list with a
// narrow arrow, so that the longest item of a list (a slope such as
// "12dB Butuerworth") shows whole in the width the page gives the list.

class QComboBox;

namespace orv {

namespace CompactList {

// The arrow's width in pixels.
inline constexpr int kArrowWidth = 13;

// Gives `list` the narrow arrow; its drop-down shows up to `visibleItems`
// items.
void Apply(QComboBox& list, int visibleItems);

}  // namespace CompactList

}  // namespace orv
