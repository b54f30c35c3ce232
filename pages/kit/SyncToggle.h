// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SYNC button of a page with a channel pair: a flag of CurrentMode (the
// processor calls it a link flag) that makes one channel follow the other
// (music B follows A, mic 2 mic 1, an output's right channel its left).
//
// The flag flips under linkLock. When the sync ends, the page's sync copy
// runs under the same lock (ParameterImage::ApplyMusicLink and its like: the
// follower takes the leader's values in CurrentMode and SentMode, as the
// processor held them while linked), so the worker never sees the flag
// without the copy that goes with it.

#include <cstddef>
#include <functional>

namespace orv {

class PageOwner;
class ParameterImage;

// Flips the flag at `syncFlag` of CurrentMode and applies `copy` when the
// sync ends; returns whether the channels are in sync now.
bool ToggleSync(PageOwner& owner, std::size_t syncFlag,
                const std::function<void(ParameterImage&)>& copy);

}  // namespace orv
