// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/DeviceModeSequences.h"

#include <mutex>

#include "dsp/TextFields.h"
#include "image/ImageLayout.h"
#include "link/BulkTransfer.h"
#include "link/frame/CommandCode.h"

namespace orv {

bool RecallDeviceMode(Command& link, int k, SendCommandOwner& host) {
    if (k < kFirstDeviceMode || k > kLastDeviceMode) return false;
    std::lock_guard lock(link.linkLock);
    const bool recalled = SendCommand(link, CmdRecallMode, k, host);
    SendCommand(link, CmdReadSystem, 0, host);
    return recalled;
}

bool StoreDeviceMode(Command& link, int k, std::string_view name, SendCommandOwner& host) {
    namespace L = layout;
    if (k < kFirstDeviceMode || k > kLastStorableMode) return false;
    std::lock_guard lock(link.linkLock);
    if (!link.state.linkOpen) return false;
    ParameterImage& image = link.image;
    const ByteArea sys = image.SystemBlock();
    const std::string password =
        FieldToText(sys.Sub(L::sys::kSystemPassword, L::sys::kSystemPasswordSize));
    TextToField(password,
                image.PasswordEntry().Sub(L::password::kNewSystem, L::sys::kSystemPasswordSize));
    SendCommand(link, CmdSystemPassword, 0, host);
    TextToField(name, image.CurrentMode().Sub(L::mode::kName, L::mode::kNameSize));
    TextToField(name, image.StoredMode(k).Sub(L::mode::kName, L::mode::kNameSize));
    SendCommand(link, CmdStoreMode, k, host);
    sys.Set(L::sys::kLastMode, static_cast<std::uint8_t>(k));
    return true;
}

}  // namespace orv
