// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkSettled.h"

#include <mutex>

#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "link/NextChange.h"
#include "link/ReplyParser.h"

namespace orv {
namespace {

using Kind = ChangeItem::Kind;

bool Differs(const ChangeItem& item, const ByteArea& edited, const ByteArea& sent, std::size_t at) {
    switch (item.kind) {
        case Kind::Whole:
            return !edited.Equal(at, sent, item.size);
        case Kind::LowNibble:
            return ((edited.Get(at) ^ sent.Get(at)) & 0x0F) != 0;
        case Kind::HighNibble:
            return ((edited.Get(at) ^ sent.Get(at)) & 0xF0) != 0;
        case Kind::ValueInIndex:
            return edited.Get(at) != sent.Get(at);
    }
    return false;
}

}  // namespace

bool HasUnsentChange(Command& link) {
    std::lock_guard lock(link.linkLock);
    const ParameterImage& image = link.image;
    const ByteArea current = image.CurrentMode();
    const ByteArea sentMode = image.SentMode();
    const ByteArea system = image.SystemBlock();
    const ByteArea sentSystem = image.SentSystem();
    const std::size_t outputSet =
        layout::mode::kOutputs +
        static_cast<std::size_t>(image.EffectiveScene() - 1) * layout::output::kSetSize;
    for (const ChangeItem& item : ChangeOrder()) {
        const bool isSystem = item.block == ImageBlock::System;
        const std::size_t at = item.offset + (item.inOutputSet ? outputSet : 0);
        if (Differs(item, isSystem ? system : current, isSystem ? sentSystem : sentMode, at))
            return true;
    }
    return false;
}

bool LinkSettled(Command& link) {
    std::lock_guard lock(link.linkLock);
    if (!link.state.linkOpen) return false;
    const FrameRecord* send = SendRecord(link, link.state.linkKind.load());
    if (send == nullptr || !link.queue.IsEmpty()) return false;
    // An accepted reply clears the send record from the code on; a poll in
    // the record means the frame before it was answered, as exchanges never
    // overlap.
    const std::uint8_t code = send->Code();
    if (code != 0 && code != CmdPollA && code != CmdPollB) return false;
    return !HasUnsentChange(link);
}

}  // namespace orv
