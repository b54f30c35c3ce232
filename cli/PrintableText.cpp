// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PrintableText.h"

#include <algorithm>

#include "cli/Utf8.h"

namespace orv::cli {

// Filters text one UTF-8 sequence at a time, so a multi-byte character is either copied whole or
// replaced. A byte that starts no valid sequence is replaced alone and the scan resumes at the
// next byte, so one broken sequence can give several U+FFFD. Line breaks and tabs are replaced
// too; PrintableLines keeps the breaks by cutting the text at them first.
std::string PrintableText(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceLength(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
            out += kReplacement;
            ++i;
            continue;
        }
        // C1 control characters (U+0080..U+009F) act on terminals too.
        if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            out += kReplacement;
            i += 2;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string PrintableLines(std::string_view text) {
    std::string out;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out += PrintableText(text.substr(start, end - start));
        if (end < text.size()) out += '\n';
        // Without a further line break end is text.size(), so start passes the end and the loop
        // stops.
        start = end + 1;
    }
    return out;
}

}  // namespace orv::cli
