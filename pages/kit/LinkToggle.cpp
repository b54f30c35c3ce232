// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/LinkToggle.h"

#include <mutex>

#include "link/Command.h"
#include "image/ParameterImage.h"
#include "pages/kit/PageHost.h"

namespace orv {

// Flips a link flag that is stored inverted: 0 means linked. A flag of 1 becomes 0, copy runs and
// false is returned, the state before the call. All of it happens under linkLock.
bool ToggleLink(PageHost& host, std::size_t linkFlag,
                const std::function<void(ParameterImage&)>& copy) {
    ParameterImage& image = host.Image();
    const std::lock_guard lock(host.Link().linkLock);
    const bool linked = image.CurrentMode().Get(linkFlag) == 0;
    image.CurrentMode().Set(linkFlag, linked ? 1 : 0);
    if (!linked) copy(image);
    return linked;
}

}  // namespace orv
