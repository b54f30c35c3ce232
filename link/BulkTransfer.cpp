// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/BulkTransfer.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "image/ImageLayout.h"
#include "link/frame/FrameBuilder.h"

namespace orv {

namespace {

using namespace layout;

constexpr int kModes = static_cast<int>(kStoredModeCount);

struct Attributes {
    bool isProbe = false;
    bool longWait = false;
    bool settleAfterWrite = false;
    bool clearsBusy = false;
};

void Queue(Command& link, std::uint8_t code, int index, std::span<const std::uint8_t> item = {},
           Attributes a = {}) {
    auto packet = std::make_unique<SendData>();
    FrameRecord& r = packet->record;
    if (!BuildFrame(r, code, static_cast<std::uint8_t>(index), item)) return;
    r.isProbe = a.isProbe;
    r.longWait = a.longWait;
    r.settleAfterWrite = a.settleAfterWrite;
    r.clearsBusy = a.clearsBusy;
    link.queue.Append(std::move(packet));
}

std::vector<std::uint8_t> ReadAll(const ByteArea& area, std::size_t offset, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    area.Read(offset, bytes);
    return bytes;
}

// Current and new password side by side; the new one becomes the current one
// in SystemBlock straight away, as the processor will hold it.
void QueuePassword(Command& link, std::uint8_t code, std::size_t current, std::size_t fresh,
                   std::size_t size) {
    const ByteArea sys = link.image.SystemBlock();
    std::vector<std::uint8_t> item = ReadAll(sys, current, size);
    const std::vector<std::uint8_t> newChars = ReadAll(link.image.PasswordEntry(), fresh, size);
    item.insert(item.end(), newChars.begin(), newChars.end());
    Queue(link, code, 0, item);
    sys.Write(current, newChars);
}

void QueueStore(Command& link, int k) {
    // Mode 0 is the current mode, as everywhere in the protocol; there is no
    // stored mode past 21 to take a name from.
    if (k < 0 || k > kModes) return;
    const ByteArea from = k == 0 ? link.image.CurrentMode() : link.image.StoredMode(k);
    Queue(link, CmdStoreMode, k, ReadAll(from, mode::kName, mode::kNameSize),
          {.clearsBusy = k != 0});
    if (k != 0) link.state.bulkBusy = true;
}

bool AllModesValid(const ParameterImage& image) {
    return image.AllModes().Get(kAllModesValid) != 0;
}

bool SendClosed(Command& link, std::uint8_t code, int argument, SendCommandOwner& owner) {
    ParameterImage& image = link.image;
    if (!AllModesValid(image)) return false;
    if (code == CmdRecallMode) {
        if (argument < 1 || argument > kModes) return false;
        image.CurrentMode().CopyFrom(image.StoredMode(argument));
        image.SystemBlock().Set(sys::kLastMode, static_cast<std::uint8_t>(argument));
        image.SyncAfterLoad(false);
        return true;
    }
    if (code == CmdReadMode && argument != 0) {
        image.AllModes().CopyFrom(kAllModesSystem, image.SystemBlock(), 0, sys::kSize);
        owner.OpenAllModesSave();
        return true;
    }
    return false;
}

}  // namespace

void BuildBulk(Command& link, std::uint8_t code, int argument) {
    std::lock_guard lock(link.linkLock);
    ParameterImage& image = link.image;
    switch (code) {
        case CmdHandshake:
            Queue(link, code, 0, {}, {.isProbe = true});
            break;
        case CmdReadName:
            for (int k = 0; k <= kModes; ++k) Queue(link, code, k);
            break;
        case CmdReadSystem:
            Queue(link, code, 0);
            break;
        case CmdReadMode:
            if (argument == 0) {
                Queue(link, code, 0);
                break;
            }
            for (int k = 1; k <= kModes; ++k) Queue(link, code, k, {}, {.longWait = true});
            break;
        case CmdWriteSystem:
            Queue(link, code, argument, ReadAll(image.AllModes(), kAllModesSystem, sys::kSize),
                  {.settleAfterWrite = true});
            break;
        case CmdWriteMode:
            if (argument == 0) {
                Queue(link, code, 0, ReadAll(image.CurrentMode(), 0, mode::kSize),
                      {.settleAfterWrite = true, .clearsBusy = true});
                link.state.bulkBusy = true;
                break;
            }
            for (int k = 1; k <= kModes; ++k)
                Queue(link, code, k, ReadAll(image.StoredMode(k), 0, mode::kSize),
                      {.longWait = true});
            break;
        case CmdRecallMode:
            Queue(link, code, argument, {},
                  {.settleAfterWrite = argument != 0, .clearsBusy = argument != 0});
            if (argument != 0) link.state.bulkBusy = true;
            break;
        case CmdStoreMode:
            QueueStore(link, argument);
            break;
        case CmdSystemPassword:
            QueuePassword(link, code, sys::kSystemPassword, password::kNewSystem,
                          sys::kSystemPasswordSize);
            break;
        case CmdPanelPassword:
            QueuePassword(link, code, sys::kPanelPassword, password::kNewPanel,
                          sys::kPanelPasswordSize);
            break;
        default:
            break;  // no packets for this code
    }
}

bool SendCommand(Command& link, std::uint8_t code, int argument, SendCommandOwner& owner) {
    std::lock_guard lock(link.linkLock);
    if (!link.state.linkOpen) return SendClosed(link, code, argument, owner);

    const std::size_t queuedBefore = link.queue.Count();
    BuildBulk(link, code, argument);
    const ByteArea sys = link.image.SystemBlock();
    if (code == CmdRecallMode) sys.Set(sys::kLastMode, static_cast<std::uint8_t>(argument));
    if (code == CmdStoreMode && argument != 0) {
        sys.Set(sys::kLastMode, static_cast<std::uint8_t>(argument));
        owner.RefreshModeDisplay();
    }
    if (code == CmdReadMode && argument != 0) ArmProgress(link);
    if (link.state.bulkBusy) link.notices->ProgressBusy();
    return link.queue.Count() > queuedBefore;
}

void ArmProgress(Command& link) {
    std::lock_guard lock(link.linkLock);
    const std::size_t count = link.queue.Count();
    for (std::size_t i = 0; i < count; ++i)
        link.queue.At(i).record.progressStep =
            static_cast<std::uint8_t>(std::min<std::size_t>(i + 1, 255));
    link.notices->ProgressArmed(static_cast<int>(count));
}

void QueueReadBack(Command& link, SendCommandOwner& owner, ReadBackBlocks blocks) {
    if (blocks == ReadBackBlocks::Nothing()) return;
    std::lock_guard lock(link.linkLock);
    if (blocks.modeNames) BuildBulk(link, CmdReadName, 0);
    if (blocks.system) SendCommand(link, CmdReadSystem, 0, owner);
    if (blocks.currentMode) SendCommand(link, CmdReadMode, 0, owner);
    ArmProgress(link);
}

void QueueReadEverything(Command& link, SendCommandOwner& owner) {
    QueueReadBack(link, owner, ReadBackBlocks::Everything());
}

}  // namespace orv
