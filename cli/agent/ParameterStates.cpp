// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/agent/ParameterStates.h"

#include <charconv>

#include "image/ParameterEdit.h"

namespace orv::cli {
namespace {

// A value the GUI shows as a number ("-3.0", "1000") as a JSON number.
std::optional<double> AsNumber(const std::string& text) {
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // The whole text has to be a number: raw:5, or a number followed by a unit, stays text.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return number;
}

}  // namespace

Json StateOf(const ParameterRow& entry, int raw) {
    Json state = Json::object();
    const std::string text = FormatParameterValue(entry, raw);
    // A TextList entry stays text even if it reads as a number, such as 5.
    if (const std::optional<double> number = AsNumber(text);
        number && entry.style != ValueStyle::TextList) {
        // 1000 goes out as an integer and -3.0 as a floating-point number, following the text the
        // GUI shows.
        if (text.find('.') == std::string::npos)
            state["value"] = static_cast<long long>(*number);
        else
            state["value"] = *number;
    } else {
        state["value"] = text;
    }
    state["raw"] = raw;
    return state;
}

std::vector<ParameterStates::Change> ParameterStates::Changes(const ParameterImage& image) {
    const std::vector<ParameterRow>& table = ParameterTable();
    const int scene = image.EffectiveScene();
    // last_ is empty at first and after Forget. The zeros filled in are placeholders, and all
    // keeps a raw value of 0 from passing as unchanged.
    const bool all = last_.size() != table.size();
    if (all) last_.assign(table.size(), 0);
    std::vector<Change> changes;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int raw = ReadParameter(table[i], AreaOf(image, table[i]), scene);
        if (!all && raw == last_[i]) continue;
        last_[i] = raw;
        changes.push_back({&table[i], raw});
    }
    return changes;
}

}  // namespace orv::cli
