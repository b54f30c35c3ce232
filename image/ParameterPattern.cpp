// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ParameterPattern.h"

#include <string>

namespace orv {

bool NameMatches(std::string_view pattern, std::string_view name) {
    // Iterative matching with one back-track point: the last "*" seen and the
    // name position it was tried at, so no pattern takes more than
    // pattern x name steps.
    std::size_t p = 0, n = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<const ParameterRow*> ParametersMatching(const std::vector<std::string>& patterns) {
    std::vector<const ParameterRow*> out;
    for (const ParameterRow& e : ParameterTable())
        for (const std::string& pattern : patterns)
            if (NameMatches(pattern, e.name)) {
                out.push_back(&e);
                break;
            }
    return out;
}

}  // namespace orv
