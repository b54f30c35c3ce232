// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Faults the virtual processor can be told to commit, so that every failure path
// of the link can be driven on purpose: a silent processor, a corrupt or refused
// answer, answers cut up, doubled, delayed, preceded by noise or too long for
// any frame buffer, and a line that goes dead.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

enum class Fault {
    None,
    NoReply,        // the frame is not applied and nothing is answered
    WrongChecksum,  // the answer's checksum byte is off by one
    Refusal,        // an acknowledgement with the refusal status instead of the answer
    SplitReply,     // the answer goes out in many small chunks
    DoubleReply,    // the answer goes out twice in one chunk
    NoiseFirst,     // bytes of line noise go out before the answer's header
    DelayedReply,   // the answer goes out after a delay
    OverlongReply,  // an answer whose length field exceeds every frame buffer
    ClosedLine,     // the processor drops the line: nothing more is read or sent
    // Wrong answers to the read requests (names, system block, modes); every
    // other frame is answered as usual.
    AckRead,    // a bare acknowledgement in place of the data
    WrongCode,  // the data under the code of the neighbouring read (128 <-> 129, 130 -> 131)
    ShortRead,  // the data one byte short, its length field and checksum to match
};

// The faults that hit only read requests.
bool HitsReadsOnly(Fault fault);

struct FaultPlan {
    Fault fault = Fault::None;
    int after = 0;  // frames answered normally before the fault starts
    int times = 0;  // frames the fault hits; 0 = every one from then on
    int code = -1;  // only frames with this command code (-1: any code)
    std::uint8_t refusalStatus = 2;
    std::size_t chunkSize = 3;              // SplitReply: bytes per chunk
    std::chrono::milliseconds chunkGap{1};  // SplitReply: time between chunks
    std::chrono::milliseconds delay{300};   // DelayedReply
    int breakAfter = -1;  // after this many frames nothing more is answered (-1: never)
};

// The names used on orv-sim's command line: "none", "no-reply", "bad-checksum",
// "refuse", "split", "double", "noise", "delay", "overlong", "close",
// "ack-read", "wrong-code", "short-read".
std::optional<Fault> FaultFromName(std::string_view name);
std::string_view FaultName(Fault fault);

}  // namespace orv
