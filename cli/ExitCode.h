// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exit codes of orv-cli. Scripts rely on them, so they never change meaning.

namespace orv::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;   // anything else that went wrong
inline constexpr int kExitNoDevice = 2;  // no processor answered
inline constexpr int kExitFileError =
    3;  // a preset file that is short, unreadable or of an unknown kind
inline constexpr int kExitUsage = 64;  // the command line itself is wrong

}  // namespace orv::cli
