// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system page's sequences for the processor's 21 device modes, for every
// caller that recalls or stores one (the system page, orv-cli):
//
// - recall of mode k (1..21): the recall is queued, SystemBlock byte 0 becomes
//   k, and the system block is read back; the processor answers the recall
//   with the mode, which becomes current. Off-line with all modes in the image
//   the stored mode is taken from there instead.
// - store as mode k (1..16 only; 17..21 are the processor's fixed modes): the
//   current system password goes out as both old and new password, which
//   unlocks storing; the name is written into the current mode and stored
//   mode k; the store is queued and SystemBlock byte 0 becomes k. Whether the
//   processor grants the store right (deviceStatus) is the caller's to check.
//
// Both take linkLock around the whole sequence, so the worker never sends a
// part of it between other packets. A packet is queued by SendCommand, or by
// the caller's own queueing (the window's notes an undo barrier with it).

#include <cstdint>
#include <functional>
#include <string_view>

#include "link/Command.h"
#include "link/SendCommandOwner.h"

namespace orv {

inline constexpr int kFirstDeviceMode = 1;
inline constexpr int kLastDeviceMode = 21;
inline constexpr int kLastStorableMode = 16;

// Queues the packet of a command (SendCommand's code and argument).
using QueueCommand = std::function<bool(std::uint8_t code, int argument)>;

// False when k is not 1..21 or nothing was queued or done.
bool RecallDeviceMode(Command& link, int k, SendCommandOwner& owner);
bool RecallDeviceMode(Command& link, int k, const QueueCommand& queue);

// False when k is not 1..16 or the link is closed (nothing happens then).
// `name` is cut to the 20 bytes of a mode name at a whole UTF-8 character.
bool StoreDeviceMode(Command& link, int k, std::string_view name, SendCommandOwner& owner);
bool StoreDeviceMode(Command& link, int k, std::string_view name, const QueueCommand& queue);

}  // namespace orv
