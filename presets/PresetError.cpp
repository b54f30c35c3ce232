// SPDX-License-Identifier: GPL-3.0-or-later
#include "presets/PresetError.h"

#include <cstring>

namespace orv {

// Turns a preset failure into user text: MessageFor supplies both languages, and MessageWithReason
// picks one and adds the strerror text.
PresetMessage MessageFor(PresetError error) {
    switch (error) {
        case PresetError::WriteFailed:
            return {"MusicFile Write Error", "MusicFile Write Error"};
        case PresetError::ReadFailed:
            return {"File read Error", "File read Error"};
        case PresetError::ShortFile:
            return {"音乐文件读错误", "MusicFile read Error"};
        case PresetError::None:
        case PresetError::NotAllModesFile:
            break;
    }
    return {};
}

std::string MessageWithReason(PresetError error, bool uiChinese, int systemError) {
    std::string text(MessageFor(error).In(uiChinese));
    // A silent failure stays empty even with an error number set, since the reason alone would
    // make it visible.
    if (!text.empty() && systemError != 0) text += std::string(": ") + std::strerror(systemError);
    return text;
}

}  // namespace orv
