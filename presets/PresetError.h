// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What went wrong with a preset file, and the message the user sees for it.
// The GUI shows the message in a box with an OK button, the CLI prints the
// English text on standard error.

#include <string>
#include <string_view>

namespace orv {

enum class PresetError {
    None,
    WriteFailed,      // the file could not be created or written completely
    ReadFailed,       // the file could not be opened or read
    ShortFile,        // the file ends before its format does
    NotAllModesFile,  // the name of an all-modes file to load does not name ".dat"
};

// Both language forms of a message; texts without a Chinese form carry the
// English one twice. Empty for None and for the failures that stay silent.
struct PresetMessage {
    std::string_view chinese;
    std::string_view english;

    bool Empty() const { return english.empty(); }
    std::string_view In(bool uiChinese) const { return uiChinese ? chinese : english; }
};

PresetMessage MessageFor(PresetError error);

// The message of `error` in the language asked for, followed by the system's
// reason for it where there is one ("MusicFile Write Error: Permission
// denied"); empty for the silent failures.
std::string MessageWithReason(PresetError error, bool uiChinese, int systemError);

}  // namespace orv
