// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a preset load needs of the link: its lock, whether it is open, and the
// main window's bulk requests. The main window implements this with its own
// SendCommand and ArmProgress (which also drive the progress window); the CLI
// implements it on the link directly. A load takes the lock while it replaces
// whole blocks, so the worker never compares or sends a half-loaded mode, and
// keeps holding it while it queues the writes to the processor.

#include <cstdint>
#include <mutex>

namespace orv {

class PresetLink {
public:
    virtual ~PresetLink() = default;
    virtual std::recursive_mutex& LinkLock() = 0;
    virtual bool LinkOpen() const = 0;
    // The main window's SendCommand: queue bulk work (a CommandCode and its
    // argument) under the lock; for CmdReadMode with a non-zero argument it
    // also numbers the packets for the progress display.
    virtual void SendCommand(std::uint8_t code, int argument) = 0;
    // Number the queued packets for the progress display.
    virtual void ArmProgress() = 0;
};

// No processor: loads and saves only touch the image (file tools, tests, the
// GUI before its link exists).
class OfflinePresetLink : public PresetLink {
public:
    std::recursive_mutex& LinkLock() override { return lock_; }
    bool LinkOpen() const override { return false; }
    void SendCommand(std::uint8_t, int) override {}
    void ArmProgress() override {}

private:
    std::recursive_mutex lock_;
};

}  // namespace orv
