// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One exchange of the serial worker's cycle without a thread or a line: the
// next frame (queued packets first, else what NextChange finds) is built,
// handed to the virtual processor, and its answer to ParseReply, so a test
// drives the link core against the processor one step at a time.

#include <cstdint>
#include <span>
#include <vector>

#include "link/Command.h"
#include "link/frame/FrameRecord.h"
#include "link/NextChange.h"
#include "link/ReplyParser.h"
#include "sim/VirtualProcessor.h"

namespace orv::test {

// Whether ParseReply accepted the answer; `code` receives the code of the
// frame written.
inline bool ExchangeInMemory(Command& link, VirtualProcessor& processor,
                             std::uint8_t* code = nullptr) {
    if (!link.queue.IsEmpty())
        link.queue.PopInto(link.buildRecord);
    else
        NextChange(link);
    link.serialRxRecord = FrameRecord{};  // writing a frame clears the receive record
    const FrameRecord& tx = link.buildRecord;
    if (code) *code = tx.Code();
    const std::vector<std::uint8_t> answer =
        processor.Feed(std::span(tx.bytes).first(tx.FrameSize()));
    return ParseReply(link, LinkKind::Serial, answer);
}

}  // namespace orv::test
