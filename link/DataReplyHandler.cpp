// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/DataReplyHandler.h"

#include <span>

#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"

namespace orv {

namespace {

using namespace layout;

// Length field of each data reply. A reply of a known code whose length does
// not match carries either less than its block (copying would take bytes that
// never arrived: stale bytes of the record) or something else altogether; it is
// treated like a reply of an unknown code: accepted, nothing changed.
constexpr std::uint16_t kLevelReplyLength = 14;
constexpr std::uint16_t kNameReplyLength = 23;
constexpr std::uint16_t kSystemReplyLength = 68;
constexpr std::uint16_t kModeReplyLength = 2715;
constexpr std::uint16_t kHandshakeMinLength = 4;  // the device status is byte 6

constexpr std::size_t kLevelCount = 12;
constexpr std::size_t kReplyIndex = 5;
constexpr std::size_t kNamePayload = 6;
constexpr std::size_t kSystemPayload = 5;
constexpr std::size_t kModePayload = 6;

std::span<const std::uint8_t> Bytes(const FrameRecord& r, std::size_t from, std::size_t count) {
    return std::span<const std::uint8_t>(r.bytes).subspan(from, count);
}

void Levels(Command& link, const FrameRecord& reply, std::size_t at, int replyCode) {
    if (reply.Length() != kLevelReplyLength) return;
    link.image.LevelReply().Write(at, Bytes(reply, kReplyIndex, kLevelCount));
    ParameterImage& image = link.image;
    if (!link.notices->SystemPageShown() || !image.levelArmed.load()) return;
    image.levelArmed = false;
    if (link.notices->HasMainWindow()) link.notices->Post(PostedNotice::LevelsReceived(replyCode));
}

void Handshake(Command& link, const FrameRecord& reply) {
    if (reply.Length() < kHandshakeMinLength) return;
    link.state.deviceStatus = reply.bytes[6];
    link.notices->Post({Notice::ProcessorAnswered});
}

void Name(Command& link, const FrameRecord& reply) {
    if (reply.Length() != kNameReplyLength) return;
    const int k = reply.Index();
    // Byte 5 comes from the processor: a mode number past 21 names no mode.
    if (k > static_cast<int>(kStoredModeCount)) return;
    const auto name = Bytes(reply, kNamePayload, mode::kNameSize);
    if (k == 0 && link.held.Armed()) {
        link.held.NameArrived(name);
        return;
    }
    const ByteArea target = k == 0 ? link.image.CurrentMode() : link.image.StoredMode(k);
    target.Write(mode::kName, name);
}

void System(Command& link, const FrameRecord& reply) {
    if (reply.Length() != kSystemReplyLength) return;
    const auto bytes = Bytes(reply, kSystemPayload, sys::kSize);
    link.arrived.SystemArrived();
    if (link.held.Armed()) {
        // What the processor has is known now, whatever the user chooses.
        link.held.SystemArrived(bytes);
        link.image.ConfirmedSystem().Write(0, bytes);
        return;
    }
    TakeSystemBlock(link, bytes);
}

// The current mode of a read-back (not of a recall: that is the user's own
// request and is never held).
void ReadBackModeArrived(Command& link, const FrameRecord& reply) {
    const auto bytes = Bytes(reply, kModePayload, mode::kSize);
    link.arrived.CurrentModeArrived();
    if (link.held.Armed()) {
        link.held.ModeArrived(bytes);
        link.image.ConfirmedMode().Write(0, bytes);
        if (link.held.Complete() && link.notices->HasMainWindow())
            link.notices->Post({Notice::ReadBackHeld});
        return;
    }
    TakeCurrentMode(link, bytes);
}

void Mode(Command& link, const FrameRecord& reply, const FrameRecord& sent) {
    if (reply.Length() != kModeReplyLength) return;
    const int k = reply.Index();
    if (k > static_cast<int>(kStoredModeCount)) return;
    if (k == 0) {
        ReadBackModeArrived(link, reply);
        return;
    }
    // A stored mode is kept only as the answer to its own request: under
    // another number it would be one mode's values saved as another's.
    if (k != sent.Index() || sent.Code() != CmdReadMode) return;
    link.image.StoredMode(k).Write(0, Bytes(reply, kModePayload, mode::kSize));
    link.arrived.StoredModeArrived(k);
    if (k == static_cast<int>(kStoredModeCount) && link.notices->HasMainWindow())
        link.notices->Post({Notice::AllModesReceived});
}

void Recall(Command& link, const FrameRecord& reply) {
    if (reply.Length() != kModeReplyLength) return;
    link.arrived.CurrentModeArrived();
    TakeCurrentMode(link, Bytes(reply, kModePayload, mode::kSize));
}

bool NamesStoredMode(int k) {
    return k >= 1 && k <= static_cast<int>(kStoredModeCount);
}

}  // namespace

void ShowSystemPassword(ParameterImage& image) {
    const ByteArea entry = image.PasswordEntry();
    entry.CopyFrom(8, image.SystemBlock(), sys::kSystemPassword, 4);
    for (std::size_t i = 14; i < 18; ++i) entry.Set(i, ' ');
    entry.Set(20, 0);
}

void TakeSystemBlock(Command& link, std::span<const std::uint8_t> system) {
    ParameterImage& image = link.image;
    const ByteArea sys = image.SystemBlock();
    sys.Write(0, system.first(sys::kSize));
    image.SentSystem().CopyFrom(sys);
    image.ConfirmedSystem().CopyFrom(sys);
    ShowSystemPassword(image);
    link.notices->Post({Notice::SystemReceived});
}

void TakeCurrentMode(Command& link, std::span<const std::uint8_t> mode) {
    link.image.CurrentMode().Write(0, mode.first(mode::kSize));
    link.image.ConfirmedMode().CopyFrom(link.image.CurrentMode());
    link.image.SyncAfterLoad(false);
    if (link.notices->HasMainWindow()) link.notices->Post({Notice::RefreshAll});
}

bool AnswersRequest(const FrameRecord& reply, const FrameRecord& sent) {
    const int requested = sent.Index();
    switch (sent.Code()) {
        case CmdReadName:
            return reply.Code() == CmdReadName && reply.Length() == kNameReplyLength &&
                   reply.Index() == requested;
        case CmdReadSystem:
            return reply.Code() == CmdReadSystem && reply.Length() == kSystemReplyLength;
        case CmdReadMode:
            return reply.Code() == CmdReadMode && reply.Length() == kModeReplyLength &&
                   reply.Index() == requested &&
                   (requested == 0 || NamesStoredMode(requested));
        default:
            return true;
    }
}

bool AnswersEarlierRead(const FrameRecord& reply, const FrameRecord& sent) {
    // Only an index the tool reads can answer one of its earlier reads.
    if (reply.Code() != sent.Code() || reply.Index() == sent.Index() ||
        reply.Index() > kStoredModeCount)
        return false;
    switch (sent.Code()) {
        case CmdReadName:
            return reply.Length() == kNameReplyLength;
        case CmdReadMode:
            return reply.Length() == kModeReplyLength;
        default:
            return false;
    }
}

void HandleDataReply(Command& link, const FrameRecord& reply, const FrameRecord& sent) {
    switch (reply.Code()) {
        case CmdPollA:
            Levels(link, reply, 0, CmdPollA);
            break;
        case CmdPollB:
            Levels(link, reply, kLevelCount, CmdPollB);
            break;
        case CmdHandshake:
            Handshake(link, reply);
            break;
        case CmdReadName:
            Name(link, reply);
            break;
        case CmdReadSystem:
            System(link, reply);
            break;
        case CmdReadMode:
            Mode(link, reply, sent);
            break;
        case CmdRecallMode:
            Recall(link, reply);
            break;
        default:
            break;  // codes the tool does not know: accepted, nothing changed
    }
}

}  // namespace orv
