// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ModeNumber.h"

#include <charconv>

#include "cli/PrintableText.h"
#include "dsp/TextFields.h"
#include "session/DeviceModeSequences.h"
#include "image/ImageLayout.h"

namespace orv::cli {

std::optional<int> ParseModeNumber(const std::string& text) {
    const bool factory = !text.empty() && (text[0] == 'F' || text[0] == 'f');
    const char* begin = text.data() + (factory ? 1 : 0);
    const char* end = text.data() + text.size();
    int n = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, n);
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    if (factory) n += kLastStorableMode;
    if (n < kFirstDeviceMode || n > kLastDeviceMode || (factory && n <= kLastStorableMode))
        return std::nullopt;
    return n;
}

std::string CurrentModeText(const ParameterImage& image) {
    const int number = image.SystemBlock().Get(layout::sys::kLastMode);
    const std::string prefix = number <= kLastStorableMode
                                   ? std::to_string(number) + ":"
                                   : "F" + std::to_string(number - kLastStorableMode) + ":";
    return prefix + PrintableText(FieldToText(
                        image.CurrentMode().Sub(layout::mode::kName, layout::mode::kNameSize)));
}

}  // namespace orv::cli
