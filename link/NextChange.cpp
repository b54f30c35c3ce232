// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/NextChange.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "link/frame/CommandCode.h"
#include "link/frame/FrameBuilder.h"
#include "image/ImageLayout.h"

namespace orv {

namespace {

using namespace layout;
using Kind = ChangeItem::Kind;

constexpr std::size_t kLargestItem = dyneq::kSize;

static_assert(kLargestItem <= SentChange::kLargest, "a sent change holds the largest item");

// Keeps the bytes the frame carries with it, for its acknowledgement.
void NoteChange(FrameRecord& record, const ChangeItem& item, std::size_t at,
                std::span<const std::uint8_t> value, std::uint8_t mask) {
    SentChange& change = record.change;
    change.block = item.block;
    change.offset = static_cast<std::uint16_t>(at);
    change.size = static_cast<std::uint8_t>(value.size());
    change.mask = mask;
    std::copy(value.begin(), value.end(), change.bytes.begin());
}

// Builds the frame of one differing item and updates the sent copy; false when
// the item does not differ.
bool SendIfChanged(const ChangeItem& item, const ByteArea& edited, const ByteArea& sent,
                   std::size_t at, FrameRecord& record) {
    switch (item.kind) {
        case Kind::Whole: {
            if (edited.Equal(at, sent, item.size)) return false;
            std::array<std::uint8_t, kLargestItem> bytes{};
            const std::span<std::uint8_t> value(bytes.data(), item.size);
            edited.Read(at, value);
            BuildFrame(record, item.code, item.index, value);
            sent.Write(at, value);
            NoteChange(record, item, at, value, 0xFF);
            return true;
        }
        case Kind::LowNibble: {
            const std::uint8_t now = edited.Get(at), was = sent.Get(at);
            if (((now ^ was) & 0x0F) == 0) return false;
            const std::uint8_t low = now & 0x0F;
            BuildFrame(record, item.code, item.index, std::span<const std::uint8_t>(&low, 1));
            sent.Set(at, static_cast<std::uint8_t>((was & 0xF0) | low));
            NoteChange(record, item, at, std::span<const std::uint8_t>(&low, 1), 0x0F);
            return true;
        }
        case Kind::HighNibble: {
            const std::uint8_t now = edited.Get(at), was = sent.Get(at);
            if (((now ^ was) & 0xF0) == 0) return false;
            BuildFrame(record, item.code, static_cast<std::uint8_t>(now >> 4));
            sent.Set(at, static_cast<std::uint8_t>((was & 0x0F) | (now & 0xF0)));
            const std::uint8_t high = now & 0xF0;
            NoteChange(record, item, at, std::span<const std::uint8_t>(&high, 1), 0xF0);
            return true;
        }
        case Kind::ValueInIndex: {
            const std::uint8_t now = edited.Get(at);
            if (now == sent.Get(at)) return false;
            BuildFrame(record, item.code, now);
            sent.Set(at, now);
            NoteChange(record, item, at, std::span<const std::uint8_t>(&now, 1), 0xFF);
            return true;
        }
    }
    return false;
}

}  // namespace

bool NextChange(Command& link) {
    std::lock_guard lock(link.linkLock);
    ParameterImage& image = link.image;
    const ByteArea current = image.CurrentMode();
    const ByteArea sentMode = image.SentMode();
    const ByteArea system = image.SystemBlock();
    const ByteArea sentSystem = image.SentSystem();
    const std::size_t outputSet =
        mode::kOutputs + static_cast<std::size_t>(image.EffectiveScene() - 1) * output::kSetSize;
    // The record is reused: a poll must not carry the change of an earlier
    // (refused) frame into its own acknowledgement.
    link.buildRecord.change = {};

    // The processor applies output frames to the set of its own scene, so a
    // scene change goes before the first output frame that follows it; the
    // set compared is already that of the new scene. Everything else keeps
    // its place in the order.
    const std::span<const ChangeItem> order = ChangeOrder();
    const ChangeItem& sceneItem = order.back();
    for (const ChangeItem& item : order) {
        const bool isSystem = item.block == ImageBlock::System;
        const bool isOutput = item.inOutputSet;
        const std::size_t at = item.offset + (isOutput ? outputSet : 0);
        const ByteArea& edited = isSystem ? system : current;
        const ByteArea& sent = isSystem ? sentSystem : sentMode;
        if (isOutput && !edited.Equal(at, sent, item.size) &&
            SendIfChanged(sceneItem, current, sentMode, sceneItem.offset, link.buildRecord))
            return true;
        if (SendIfChanged(item, edited, sent, at, link.buildRecord)) return true;
    }

    // Nothing differs: poll the levels, the two halves in turn.
    const std::uint8_t scene = current.Get(mode::kOutputScene);
    const bool pollB = image.levelToggle.load();
    image.levelToggle = !pollB;
    BuildFrame(link.buildRecord, pollB ? CmdPollB : CmdPollA, scene);
    return true;
}

}  // namespace orv
