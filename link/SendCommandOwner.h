// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What SendCommand asks of its caller (the main window, or the CLI) beyond the
// link: refreshing the mode display after a store, and the all-modes save that
// a closed link offers instead of reading all modes from the processor.

namespace orv {

class SendCommandOwner {
public:
    virtual ~SendCommandOwner() = default;
    // A store set SystemBlock byte 0: show the new mode number.
    virtual void RefreshModeDisplay() {}
    // Link closed, all modes already in the image: save them to a file.
    virtual void OpenAllModesSave() {}
};

}  // namespace orv
