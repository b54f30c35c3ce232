// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ReplyParser.h"

#include <mutex>

#include "link/DataReplyHandler.h"
#include "link/PendingChanges.h"
#include "link/frame/FrameBuilder.h"
#include "link/trace/FrameTrace.h"

namespace orv {

namespace {

constexpr std::uint8_t kAckLength = 3;

bool StartsFrame(std::uint8_t b) {
    return b == 0x55 || b == 0xCC;
}
bool HeaderByte(std::uint8_t b) {
    return b == 0xFF || b == 0x03 || StartsFrame(b);
}

// Status 1, 2 and 3 of an acknowledgement are refusals; any other value accepts.
bool Refused(std::uint8_t status) {
    return status >= 1 && status <= 3;
}

enum class Intake { Partial, Complete };

struct Taken {
    Intake intake;
    std::size_t used;  // bytes of the chunk taken in, up to the frame's end
};

// Drops the frame being assembled and starts the search for a header again.
// What belongs to the exchange rather than to the frame stays: the failed
// tries of the frame in flight and that its reply is awaited. Losing the
// count here would let a processor that keeps answering garbage keep the
// same frame going out for ever.
void RestartFrame(FrameRecord& rx) {
    FrameRecord fresh;
    fresh.errorCount = rx.errorCount;
    fresh.awaitingReply = rx.awaitingReply;
    rx = fresh;
}

// Feeds the chunk into the record until a frame completes and says how much of
// the chunk that took. A frame whose length cannot be one (under 3, or longer than the
// frame area) is dropped at once and the search for a header starts again with
// the next byte, so nothing the processor sends is ever stored past the area.
Taken TakeIn(FrameRecord& rx, std::span<const std::uint8_t> chunk) {
    for (std::size_t at = 0; at < chunk.size(); ++at) {
        const std::uint8_t b = chunk[at];
        if (!rx.inFrame) {
            if (!HeaderByte(b)) continue;
            // A run of header bytes without a frame start would otherwise walk
            // off the end of the area; a start byte stored in the last place
            // would leave no room for the byte after it.
            if (std::size_t{rx.rxIndex} + 1 >= kFrameAreaSize) RestartFrame(rx);
            rx.bytes[rx.rxIndex++] = b;
            if (StartsFrame(b)) rx.inFrame = true;
            continue;
        }
        rx.bytes[rx.rxIndex] = b;
        if (rx.rxIndex == 3)
            rx.rxLength = static_cast<std::uint16_t>(rx.bytes[2] | (rx.bytes[3] << 8));
        ++rx.rxIndex;
        if (rx.rxIndex < 4) continue;
        if (rx.rxLength < kAckLength || std::size_t{rx.rxLength} + 4 > kFrameAreaSize) {
            RestartFrame(rx);
            continue;
        }
        if (rx.rxIndex == rx.rxLength + 4) {
            rx.rxChecksum = b;
            ++rx.rxIndex;
            return {Intake::Complete, at + 1};
        }
    }
    return {Intake::Partial, chunk.size()};
}

// Clears the send record from byte 4 on: the frame is answered, its attributes
// (error count, progress step, ...) are spent. Header and length stay.
void ClearAnswered(FrameRecord& tx) {
    const auto head = tx.bytes;
    tx = FrameRecord{};
    for (std::size_t i = 0; i < 4; ++i) tx.bytes[i] = head[i];
}

}  // namespace

FrameRecord* ReceiveRecord(Command& link, LinkKind kind) {
    if (kind == LinkKind::Serial) return &link.serialRxRecord;
    if (kind == LinkKind::Usb) return &link.usbRxRecord;
    return nullptr;
}

FrameRecord* SendRecord(Command& link, LinkKind kind) {
    if (kind == LinkKind::Serial) return &link.buildRecord;
    if (kind == LinkKind::Usb) return &link.usbSendRecord;
    return nullptr;
}

bool ParseReply(Command& link, LinkKind kind, std::span<const std::uint8_t> chunk) {
    std::lock_guard lock(link.linkLock);
    if (kind != link.state.linkKind.load()) return false;
    FrameRecord* rx = ReceiveRecord(link, kind);
    FrameRecord* tx = SendRecord(link, kind);
    if (!rx || !tx) return false;
    // A rejected frame stays until the next write clears the record.
    if (rx->replyError) return false;

    for (;;) {
        const Taken taken = TakeIn(*rx, chunk);
        if (taken.intake != Intake::Complete) return false;
        chunk = chunk.subspan(taken.used);
        // Traced as it came, before it is judged: a frame that fails its check
        // shows in the trace as bad.
        if (link.trace)
            link.trace->Received(
                std::span<const std::uint8_t>(rx->bytes).first(std::size_t{rx->rxLength} + 4));
        const bool checked = SumForChecksum(rx->bytes, rx->rxLength) == rx->rxChecksum;
        // A late answer to an earlier read is dropped; the answer to the read
        // in flight may follow it, in this chunk or a later one. Bytes after
        // any other complete frame are dropped.
        if (checked && AnswersEarlierRead(*rx, *tx)) {
            RestartFrame(*rx);
            continue;
        }
        if (!checked || !AnswersRequest(*rx, *tx)) {
            rx->replyError = 1;
            return false;
        }
        break;
    }
    if (rx->rxLength == kAckLength && rx->Code() == tx->Code()) {
        if (Refused(rx->Index())) {
            rx->replyError = 1;
            return false;
        }
    } else {
        HandleDataReply(link, *rx, *tx);
    }

    ConfirmAnswered(link.image, *tx);
    if (tx->clearsBusy) link.state.bulkBusy = false;
    *rx = FrameRecord{};
    ClearAnswered(*tx);
    return true;
}

}  // namespace orv
