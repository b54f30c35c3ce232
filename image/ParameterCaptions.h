// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window calls a parameter, in the words of its pages' captions and
// buttons and in either language: "mic-a.eq.3.gain" is "Mic 1 EQ Band 3 Gain"
// / "话筒1 均衡 第3段 增益", "echo-a.right-delay" is "Echo A Right Delay". The
// dotted names stay the vocabulary of orv-cli, scripts and JSON; the undo
// menu, the compare table and the reconnect question show these.
//
// A caption is put together from the name's parts, so a leading part of a
// name ("music-a", "out-3.mix", "mic-b.eq.4") has one as well.

#include <string>
#include <string_view>

namespace orv {

// A text in either language.
struct TextPair {
    std::string chinese;
    std::string english;

    const std::string& In(bool uiChinese) const { return uiChinese ? chinese : english; }
    bool Empty() const { return chinese.empty() && english.empty(); }
    bool operator==(const TextPair&) const = default;
};

TextPair ParameterCaption(std::string_view name);
// The caption without its channel ("EQ Band 3 Gain" of "mic-a.eq.3.gain"),
// for a row listed under its channel; the whole caption when the name has no
// channel part.
TextPair ParameterCaptionInChannel(std::string_view name);

}  // namespace orv
