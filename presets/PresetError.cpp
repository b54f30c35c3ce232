// SPDX-License-Identifier: GPL-3.0-or-later
#include "presets/PresetError.h"

namespace orv {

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

}  // namespace orv
