// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/NextChange.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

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

// True when the item differs from its sent copy, in the bits it carries.
bool Differs(const ChangeItem& item, const ByteArea& edited, const ByteArea& sent,
             std::size_t at) {
    switch (item.kind) {
        case Kind::Whole: return !edited.Equal(at, sent, item.size);
        case Kind::LowNibble: return ((edited.Get(at) ^ sent.Get(at)) & 0x0F) != 0;
        case Kind::HighNibble: return ((edited.Get(at) ^ sent.Get(at)) & 0xF0) != 0;
        case Kind::ValueInIndex: return edited.Get(at) != sent.Get(at);
    }
    return false;
}

// Builds the frame of an item found to differ and updates the sent copy.
void Send(const ChangeItem& item, const ByteArea& edited, const ByteArea& sent, std::size_t at,
          FrameRecord& record) {
    switch (item.kind) {
        case Kind::Whole: {
            std::array<std::uint8_t, kLargestItem> bytes{};
            const std::span<std::uint8_t> value(bytes.data(), item.size);
            edited.Read(at, value);
            BuildFrame(record, item.code, item.index, value);
            sent.Write(at, value);
            NoteChange(record, item, at, value, 0xFF);
            return;
        }
        case Kind::LowNibble: {
            const std::uint8_t now = edited.Get(at), was = sent.Get(at);
            const std::uint8_t low = now & 0x0F;
            BuildFrame(record, item.code, item.index, std::span<const std::uint8_t>(&low, 1));
            sent.Set(at, static_cast<std::uint8_t>((was & 0xF0) | low));
            NoteChange(record, item, at, std::span<const std::uint8_t>(&low, 1), 0x0F);
            return;
        }
        case Kind::HighNibble: {
            const std::uint8_t now = edited.Get(at), was = sent.Get(at);
            BuildFrame(record, item.code, static_cast<std::uint8_t>(now >> 4));
            sent.Set(at, static_cast<std::uint8_t>((was & 0x0F) | (now & 0xF0)));
            const std::uint8_t high = now & 0xF0;
            NoteChange(record, item, at, std::span<const std::uint8_t>(&high, 1), 0xF0);
            return;
        }
        case Kind::ValueInIndex: {
            const std::uint8_t now = edited.Get(at);
            BuildFrame(record, item.code, now);
            sent.Set(at, now);
            NoteChange(record, item, at, std::span<const std::uint8_t>(&now, 1), 0xFF);
            return;
        }
    }
}

// Consecutive items of the order that are whole records of one size, evenly
// spaced in one area (the bands of a channel, a channel's mix levels), are
// compared as one run: a tight loop over their bytes instead of one dispatch
// per item. A run meets its items in order, so the first differing byte names
// the first differing item, and every byte is still compared once.
struct Run {
    ImageBlock block;
    bool inOutputSet;
    Kind kind;
    std::uint16_t offset;  // of the first item
    std::uint16_t stride;  // from one item to the next
    std::uint8_t size;     // of each item
    std::uint16_t count;
    std::uint16_t first;   // place of the first item in the order
};

std::vector<Run> BuildRuns(std::span<const ChangeItem> order) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ChangeItem& item = order[i];
        if (!runs.empty()) {
            Run& run = runs.back();
            const ChangeItem& last = order[i - 1];
            const bool joins = run.kind == Kind::Whole && item.kind == Kind::Whole &&
                               item.block == run.block && item.inOutputSet == run.inOutputSet && item.size == run.size &&
                               item.offset > last.offset &&
                               (run.count == 1 || item.offset - last.offset == run.stride);
            if (joins) {
                run.stride = static_cast<std::uint16_t>(item.offset - last.offset);
                ++run.count;
                continue;
            }
        }
        runs.push_back(Run{item.block, item.inOutputSet, item.kind, item.offset, item.size, item.size, 1,
                           static_cast<std::uint16_t>(i)});
    }
    return runs;
}

const std::vector<Run>& Runs() {
    static const std::vector<Run> runs = BuildRuns(ChangeOrder());
    return runs;
}

constexpr std::size_t kSame = static_cast<std::size_t>(-1);

// The place in the run of the first item that differs, or kSame.
std::size_t FirstDifference(const Run& run, const ByteArea& edited, const ByteArea& sent,
                            std::size_t at, std::span<const ChangeItem> order) {
    if (run.kind != Kind::Whole) return Differs(order[run.first], edited, sent, at) ? 0 : kSame;
    if (run.stride == run.size) {
        const std::size_t length = std::size_t{run.size} * run.count;
        for (std::size_t i = 0; i < length; ++i)
            if (edited.Get(at + i) != sent.Get(at + i)) return i / run.size;
        return kSame;
    }
    for (std::size_t k = 0; k < run.count; ++k, at += run.stride)
        if (!edited.Equal(at, sent, run.size)) return k;
    return kSame;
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
    for (const Run& run : Runs()) {
        const bool isSystem = run.block == ImageBlock::System;
        const bool isOutput = run.inOutputSet;
        const std::size_t at = run.offset + (isOutput ? outputSet : 0);
        const ByteArea& edited = isSystem ? system : current;
        const ByteArea& sent = isSystem ? sentSystem : sentMode;
        const std::size_t k = FirstDifference(run, edited, sent, at, order);
        if (k == kSame) continue;
        // A differing output item first lets a pending scene change go, and
        // is found again on the next call.
        if (isOutput && Differs(sceneItem, current, sentMode, sceneItem.offset)) {
            Send(sceneItem, current, sentMode, sceneItem.offset, link.buildRecord);
            return true;
        }
        Send(order[run.first + k], edited, sent, at + k * run.stride, link.buildRecord);
        return true;
    }

    // Nothing differs: poll the levels, the two halves in turn.
    const std::uint8_t scene = current.Get(mode::kOutputScene);
    const bool pollB = image.levelToggle.load();
    image.levelToggle = !pollB;
    BuildFrame(link.buildRecord, pollB ? CmdPollB : CmdPollA, scene);
    return true;
}

}  // namespace orv
