// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What "show" tells about a preset file, independent of how it is printed:
// every named parameter (the vocabulary of image/ParameterNames) with its value
// as the GUI shows it, for the system block and for each mode in the file.
// Passwords and the bytes no control edits are never listed.

#include <string>
#include <vector>

#include "cli/PresetInput.h"

namespace orv::cli {

struct ListedValue {
    std::string name;   // "music-a.eq.3.gain"
    std::string value;  // as shown, without the unit; "raw:N" for a value no control produces
    std::string unit;   // empty for values without one, "OFF" and raw values
    int raw = 0;
};

struct ListedMode {
    int number = 0;          // 1..21 for a stored mode, 0 for the mode of a mode file
    std::string label;       // "1".."16", "F1".."F5"; empty for a mode file
    std::string name;        // the 20-character name, trimmed
    int effectiveScene = 1;  // whose output set the out-N values are
    std::vector<ListedValue> values;
};

struct PresetListing {
    std::string path;
    PresetKind kind = PresetKind::Unknown;
    int currentModeNumber = 0;   // SystemBlock byte 0
    bool allModesValid = false;  // all-modes files only
    std::vector<ListedValue> system;
    std::vector<ListedMode> modes;  // one for a mode file, 21 for an all-modes file

    static PresetListing Of(PresetInput& input);
};

// "1".."16" for modes 1..16, "F1".."F5" for 17..21, as the GUI numbers them.
std::string ModeLabel(int number);

}  // namespace orv::cli
