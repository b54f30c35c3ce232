// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from a file made safe for a terminal: control characters (which could
// move the cursor or change the terminal's settings) and bytes that are not
// UTF-8 become U+FFFD; valid UTF-8, Chinese names included, stays as it is.

#include <string>
#include <string_view>

namespace orv::cli {

std::string PrintableText(std::string_view text);
// The same for text of several lines: the line breaks stay.
std::string PrintableLines(std::string_view text);

}  // namespace orv::cli
