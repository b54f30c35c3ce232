// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the room agent does with one command from the broker, on the
// processor of an open session. A command is a JSON object
//   {"id": "...", "op": "get" | "set" | "recall" | "store" | "push" | "pull"
//                       | "diff" | "apply", ...}
// and the answer {"id": ..., "ok": true, ...} or {"id": ..., "ok": false,
// "error": "..."}. Everything a command names is checked before anything is
// written: malformed JSON, an unknown op or parameter, a value out of range
// change nothing.
//
//   get     "names": [NAME...]                    -> "values": {NAME: state}
//   set     "values": {NAME: VALUE...}             -> "values": {NAME: state}
//   recall  "mode": 1..21 | "F1".."F5" | "3:Name"  -> "mode": "3:Name"
//   store   "mode": 1..16, "name": "..."           -> "mode"
//   push    "file": base64 of a .dia or .dat       -> "bytes": N
//   pull    "kind": "dia" | "dat"                  -> "kind", "file": base64
//   diff    "file": base64 of a .dia               -> "same", "differences"
//   apply   "file": base64 of a .dia, "only": [PATTERN...] -> "changed"
//
// A state is {"value": ..., "raw": N} (ParameterStates). A VALUE is a JSON
// number or a text as orv-cli set takes it ("-3.0", "ON", "raw:12").
//
// The processor's passwords never leave the agent: files pulled through the
// broker hold zeros where the system block keeps them, and an all-modes file
// pushed through it keeps each processor's own passwords.

#include <string>

#include "cli/JsonOutput.h"

namespace orv::cli {

class ProcessorSession;

// The id of a command, when the payload is an object with a usable "id"
// (RoomTopics' plain name); empty otherwise.
std::string CommandId(const Json& command);

// Carries out one parsed command; the reply without its id.
Json RunRoomCommand(ProcessorSession& session, const Json& command);

// The reply to a payload that is not a JSON object with a usable id.
Json MalformedCommandReply(const std::string& payload);

}  // namespace orv::cli
