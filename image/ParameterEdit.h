// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A named parameter edited the way the GUI's control for it edits it, for
// tools that change the image by name (orv-cli get/set/volume/mute):
//
// - a master volume is a slider move: a level above the channel's maximum
//   becomes the maximum, and moving the slider unmutes (bit 7 cleared);
// - a maximum volume lowered below its master volume lowers the master volume
//   to it and unmutes it, as the master bar's clamp does;
// - an edit of the A side of a linked pair (music A, mic A, outputs 0, 4, 6)
//   while its link flag is set is copied to the B side in the image and its
//   sent copy (the processor follows the flag itself), and switching a link
//   off copies the A side over once, as the sync buttons do.
//
// The B side of a set link is not edited at all: the GUI shows only the A side
// then, and the next copy would overwrite it. FollowedBy names the flag that
// forbids it.

#include <mutex>

#include "image/ParameterImage.h"
#include "image/ParameterNames.h"

namespace orv {

// The link flag entry ("link.music", "link.front", ...) whose copy overwrites
// this field while it is ON (a field of music B, mic B, or output channel 1, 5
// or 7 other than its mute and delay), or null.
const ParameterRow* FollowedBy(const ParameterRow& entry);

// Writes `raw` (a value ParseParameterValue accepted) into the image with the
// rules above, under linkLock when `lock` is given, so the link never sees a
// half-copied channel. Returns the value the field holds afterwards (a
// clamped master volume holds less than it was given).
int EditParameter(ParameterImage& image, const ParameterRow& entry, int raw,
                  std::recursive_mutex* lock = nullptr);

// The area of the image a parameter lives in (CurrentMode or SystemBlock).
ByteArea AreaOf(const ParameterImage& image, const ParameterRow& entry);

}  // namespace orv
