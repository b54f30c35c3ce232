// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PresetLink over the link object: its linkLock, its open flag, and the
// link's SendCommand and ArmProgress. The GUI passes its main window as the
// owner (mode display, all-modes save); the CLI passes its own.

#include "link/Command.h"
#include "link/SendCommandOwner.h"
#include "presets/PresetLink.h"

namespace orv {

class CommandPresetLink : public PresetLink {
public:
    CommandPresetLink(Command& link, SendCommandOwner& owner) : link_(link), owner_(owner) {}

    std::recursive_mutex& LinkLock() override { return link_.linkLock; }
    bool LinkOpen() const override { return link_.state.linkOpen.load(); }
    void SendCommand(std::uint8_t code, int argument) override;
    void ArmProgress() override;

private:
    Command& link_;
    SendCommandOwner& owner_;
};

}  // namespace orv
