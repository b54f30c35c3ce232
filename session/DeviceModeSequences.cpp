// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/DeviceModeSequences.h"

#include <mutex>

#include "dsp/TextFields.h"
#include "image/ImageLayout.h"
#include "link/BulkTransfer.h"
#include "link/frame/CommandCode.h"

namespace orv {

namespace {

// Writes the recall and store sequences once, against a QueueCommand, so callers differ just in
// how a packet gets queued. The overloads taking an owner wrap SendCommand with Over and pass it
// on. Over captures link and owner by reference, so both must outlive the function it returns.
QueueCommand Over(Command& link, SendCommandOwner& owner) {
    return [&link, &owner](std::uint8_t code, int argument) {
        return SendCommand(link, code, argument, owner);
    };
}

}  // namespace

bool RecallDeviceMode(Command& link, int k, SendCommandOwner& owner) {
    return RecallDeviceMode(link, k, Over(link, owner));
}

bool RecallDeviceMode(Command& link, int k, const QueueCommand& queue) {
    if (k < kFirstDeviceMode || k > kLastDeviceMode) return false;
    // The mutex is recursive, so a queue function that takes linkLock again on this thread does
    // not deadlock.
    std::lock_guard lock(link.linkLock);
    const bool recalled = queue(CmdRecallMode, k);
    queue(CmdReadSystem, 0);
    return recalled;
}

bool StoreDeviceMode(Command& link, int k, std::string_view name, SendCommandOwner& owner) {
    return StoreDeviceMode(link, k, name, Over(link, owner));
}

bool StoreDeviceMode(Command& link, int k, std::string_view name, const QueueCommand& queue) {
    namespace L = layout;
    if (k < kFirstDeviceMode || k > kLastStorableMode) return false;
    std::lock_guard lock(link.linkLock);
    // Checked under the lock and before the image is touched, so a closed link leaves the password
    // entry and names unchanged.
    if (!link.state.linkOpen) return false;
    ParameterImage& image = link.image;
    const ByteArea sys = image.SystemBlock();
    // The current system password, byte for byte, as old and new one unlocks
    // the store.
    image.PasswordEntry().CopyFrom(L::password::kNewSystem, sys, L::sys::kSystemPassword,
                                   L::sys::kSystemPasswordSize);
    queue(CmdSystemPassword, 0);
    TextToField(name, image.CurrentMode().Sub(L::mode::kName, L::mode::kNameSize));
    TextToField(name, image.StoredMode(k).Sub(L::mode::kName, L::mode::kNameSize));
    queue(CmdStoreMode, k);
    sys.Set(L::sys::kLastMode, static_cast<std::uint8_t>(k));
    return true;
}

}  // namespace orv
