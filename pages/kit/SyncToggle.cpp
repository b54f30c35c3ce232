// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/SyncToggle.h"

#include <mutex>

#include "image/ParameterImage.h"
#include "link/Command.h"
#include "pages/kit/PageOwner.h"

namespace orv {

// Flips one flag and, when it drops to 0, runs the caller's copy before the lock is released.
bool ToggleSync(PageOwner& owner, std::size_t syncFlag,
                const std::function<void(ParameterImage&)>& copy) {
    ParameterImage& image = owner.Image();
    const std::lock_guard lock(owner.Link().linkLock);
    // This is the new state: 0 gives true and stores 1.
    const bool synced = image.CurrentMode().Get(syncFlag) == 0;
    image.CurrentMode().Set(syncFlag, synced ? 1 : 0);
    if (!synced) copy(image);
    return synced;
}

}  // namespace orv
