// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ReconnectChoice.h"

#include <array>
#include <cstdint>
#include <mutex>

#include "image/ImageLayout.h"
#include "link/DataReplyHandler.h"
#include "link/NextChange.h"
#include "link/PendingChanges.h"

namespace orv {
namespace {

namespace M = layout::mode;
namespace S = layout::sys;

// The bits of each byte that some change frame carries: the outputs' items
// in every set (a set goes out when its scene is chosen).
struct SentBits {
    std::array<std::uint8_t, M::kSize> mode{};
    std::array<std::uint8_t, S::kSize> system{};
};

std::uint8_t BitsOf(ChangeItem::Kind kind) {
    switch (kind) {
        case ChangeItem::Kind::LowNibble:
            return 0x0F;
        case ChangeItem::Kind::HighNibble:
            return 0xF0;
        case ChangeItem::Kind::Whole:
        case ChangeItem::Kind::ValueInIndex:
            break;
    }
    return 0xFF;
}

const SentBits& Sent() {
    static const SentBits bits = [] {
        SentBits b;
        for (const ChangeItem& item : ChangeOrder()) {
            const std::uint8_t mask = BitsOf(item.kind);
            const auto mark = [&](auto& area, std::size_t at) {
                for (std::size_t i = 0; i < item.size; ++i) area[at + i] |= mask;
            };
            if (item.block == ImageBlock::System) {
                mark(b.system, item.offset);
            } else if (!item.inOutputSet) {
                mark(b.mode, item.offset);
            } else {
                for (std::size_t set = 0; set < layout::output::kSets; ++set)
                    mark(b.mode, M::kOutputs + set * layout::output::kSetSize + item.offset);
            }
        }
        return b;
    }();
    return bits;
}

// The tool's bits where a frame can carry them, the processor's elsewhere.
template <std::size_t N>
std::array<std::uint8_t, N> Merge(const ByteArea& tool, const ByteArea& processor,
                                  const std::array<std::uint8_t, N>& sent) {
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = static_cast<std::uint8_t>(
            (tool.Get(i) & sent[i]) | (processor.Get(i) & static_cast<std::uint8_t>(~sent[i])));
    return out;
}

ParameterSource ProcessorSide(Command& link) {
    return ParameterSource::OfMode(link.held.Mode(), link.held.System(),
                                   link.image.RememberedScene());
}

// Under linkLock.
void SendMine(Command& link, TuningSwitch& switcher) {
    ParameterImage& image = link.image;
    HeldReadBack& held = link.held;
    const auto tuning = Merge(image.CurrentMode(), held.Mode(), Sent().mode);
    const auto system = Merge(image.SystemBlock(), held.System(), Sent().system);
    // The system settings go out through the change detection, against what
    // the processor has.
    image.SystemBlock().Write(0, system);
    image.SentSystem().CopyFrom(held.System());
    ShowSystemPassword(image);
    // The mode starts as the processor's, so the switch can send the links
    // and the scene before the channels that depend on them.
    image.CurrentMode().CopyFrom(held.Mode());
    image.SyncAfterLoad(false);
    held.Clear();
    switcher.Start(tuning);
}

}  // namespace

bool HoldReadBackIfUnsent(Command& link) {
    std::lock_guard lock(link.linkLock);
    std::vector<PendingParameter> unsent = PendingParameters(link.image);
    if (unsent.empty()) return false;
    link.held.Arm(std::move(unsent));
    return true;
}

std::optional<ReconnectQuestion> HeldQuestion(Command& link) {
    std::lock_guard lock(link.linkLock);
    if (!link.held.Complete()) return std::nullopt;
    ReconnectQuestion question;
    question.unsent = link.held.Unsent();
    question.differences =
        DifferencesBetween(ParameterSource::Of(link.image), ProcessorSide(link), OutputSets::All);
    question.sceneInUse = link.image.EffectiveScene();
    return question;
}

bool ResolveHeldReadBack(Command& link, ReconnectChoice choice, TuningSwitch& switcher) {
    std::lock_guard lock(link.linkLock);
    if (!link.held.Complete()) return false;
    if (choice == ReconnectChoice::SendMine) {
        SendMine(link, switcher);
        return true;
    }
    switcher.Forget();
    TakeSystemBlock(link, link.held.SystemBytes());
    TakeCurrentMode(link, link.held.ModeBytes());
    link.held.Clear();
    return true;
}

}  // namespace orv
