// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PendingChanges.h"

#include <algorithm>
#include <array>

#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "image/ParameterEdit.h"

namespace orv {

namespace {

constexpr std::size_t kPayload = 6;  // first payload byte after code and index

void ConfirmChange(ParameterImage& image, const SentChange& change) {
    const ByteArea area = change.block == ImageBlock::System ? image.ConfirmedSystem()
                                                                  : image.ConfirmedMode();
    if (change.mask == 0xFF) {
        for (std::size_t i = 0; i < change.size; ++i) area.Set(change.offset + i, change.bytes[i]);
    } else {
        const std::uint8_t kept = area.Get(change.offset) & static_cast<std::uint8_t>(~change.mask);
        area.Set(change.offset, static_cast<std::uint8_t>(kept | (change.bytes[0] & change.mask)));
    }
    image.ApplyConfirmedLinks();
}

}  // namespace

void ConfirmAnswered(ParameterImage& image, const FrameRecord& sent) {
    if (sent.change.block) {
        ConfirmChange(image, sent.change);
        return;
    }
    // The whole current mode, written from the record's own payload.
    if (sent.Code() == CmdWriteMode && sent.Index() == 0 &&
        sent.Length() >= layout::mode::kSize + 3) {
        const ByteArea mode = image.ConfirmedMode();
        for (std::size_t i = 0; i < layout::mode::kSize; ++i) mode.Set(i, sent.bytes[kPayload + i]);
        return;
    }
    // The whole system block (an all-modes file loaded on-line). The
    // processor keeps its passwords: they change only through the password
    // commands, which check the old one.
    if (sent.Code() == CmdWriteSystem && sent.Length() >= layout::sys::kSize + 3) {
        namespace sys = layout::sys;
        const ByteArea system = image.ConfirmedSystem();
        for (std::size_t i = 0; i < sys::kSize; ++i) {
            const bool password =
                i >= sys::kPanelPassword && i < sys::kSystemPassword + sys::kSystemPasswordSize;
            if (!password) system.Set(i, sent.bytes[kPayload + i]);
        }
    }
}

std::vector<PendingParameter> PendingParameters(const ParameterImage& image) {
    const int inUse = image.EffectiveScene();
    const ByteArea current = image.CurrentMode(), confirmed = image.ConfirmedMode();
    const ByteArea system = image.SystemBlock(), confirmedSystem = image.ConfirmedSystem();
    std::vector<PendingParameter> pending;
    const auto look = [&](int scene, bool outputsOnly) {
        for (const ParameterRow& entry : ParameterTable()) {
            if (outputsOnly && !entry.inOutputSet) continue;
            // A follower of a set link is the processor's copy of its leader
            // and never sent: it has arrived when its leader has, whatever the
            // tool still holds for it from before the link.
            if (const ParameterRow* flag = FollowedBy(entry);
                flag && ReadParameter(*flag, current, scene) != 0)
                continue;
            const bool inSystem = entry.area == ImageBlock::System;
            const ByteArea& now = inSystem ? system : current;
            const ByteArea& acknowledged = inSystem ? confirmedSystem : confirmed;
            if (ReadParameter(entry, now, scene) != ReadParameter(entry, acknowledged, scene))
                pending.push_back({&entry, scene == inUse ? 0 : scene});
        }
    };
    look(inUse, false);
    for (int scene = 1; scene <= static_cast<int>(layout::output::kSets); ++scene)
        if (scene != inUse) look(scene, true);
    return pending;
}

std::size_t PendingInScene(const std::vector<PendingParameter>& pending, int scene) {
    std::size_t count = 0;
    for (const PendingParameter& p : pending) count += p.scene != 0 && p.scene == scene;
    return count;
}

std::string OutputSceneName(int scene, bool chinese) {
    static constexpr std::array<const char*, 3> kChinese = {"唱歌", "热舞", "解码"};
    static constexpr std::array<const char*, 3> kEnglish = {"Sing", "Disco", "Decode"};
    const auto i = static_cast<std::size_t>(std::clamp(scene, 1, 3) - 1);
    return chinese ? kChinese[i] : kEnglish[i];
}

std::string PendingNameList(const std::vector<PendingParameter>& pending, bool chinese,
                            std::size_t shown) {
    std::string list;
    const std::size_t listed = pending.size() < shown ? pending.size() : shown;
    for (std::size_t i = 0; i < listed; ++i) {
        if (i) list += ", ";
        list += pending[i].entry->name;
        if (const int scene = pending[i].scene)
            list += chinese ? "（" + OutputSceneName(scene, true) + "场景）"
                            : " (scene " + OutputSceneName(scene, false) + ")";
    }
    if (pending.size() > listed) {
        const std::string more = std::to_string(pending.size() - listed);
        list += chinese ? "，另有 " + more + " 项" : " and " + more + " more";
    }
    return list;
}

LinkMessage WithChangesNotSent(LinkMessage message, const std::vector<PendingParameter>& pending) {
    if (pending.empty()) return message;
    const std::string count = std::to_string(pending.size());
    message.chinese += "\n" + count + " 项更改未送达处理器：" + PendingNameList(pending, true);
    message.english += "\n" + count + (pending.size() == 1 ? " change" : " changes") +
                       " had not reached the processor: " + PendingNameList(pending, false);
    return message;
}

}  // namespace orv
