// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the system page meets it, for the page tests:
// SendCommand over the real link (so that what a click asks for lands in the
// send queue as packets), the volume clamps noting the maximum they found in
// the image, the file operations counted.

#include <string>
#include <vector>

#include "dsp/TextFields.h"
#include "image/ImageLayout.h"
#include "link/BulkTransfer.h"
#include "link/SendCommandOwner.h"
#include "link/frame/CommandCode.h"
#include "pages/PageTestOwner.h"

namespace orv::test {

class SysOwner : public PageTestOwner, public SendCommandOwner {
public:
    bool LinkOpen() const override { return online; }
    bool SendCommand(std::uint8_t code, int argument) override {
        requests.push_back({code, argument});
        return orv::SendCommand(Link(), code, argument, *this);
    }
    void ClampEffectVolume() override { clamped.push_back(Sys(layout::sys::kEffectMax)); }
    void ClampMicVolume() override { clamped.push_back(Sys(layout::sys::kMicMax)); }
    void ClampMusicVolume() override { clamped.push_back(Sys(layout::sys::kMusicMax)); }
    bool SaveModeFile() override { return ++files.save, true; }
    bool LoadModeFile() override { return ++files.load, true; }
    bool LoadAllModesFile() override { return ++files.loadAll, true; }
    bool ExportAllModes() override { return SendCommand(CmdReadMode, 1); }
    void OpenAllModesSave() override { ++files.saveAll; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    void SetOnline(bool open, std::uint8_t storeRight) {
        online = open;
        Link().state.linkOpen = open;
        Link().state.deviceStatus = storeRight;
    }
    std::vector<std::string> messages;
    int Sys(std::size_t offset) { return Image().SystemBlock().Get(offset); }
    void SetPasswords(const std::string& system, const std::string& panel) {
        TextToField(system, Image().SystemBlock().Sub(layout::sys::kSystemPassword, 6));
        TextToField(panel, Image().SystemBlock().Sub(layout::sys::kPanelPassword, 4));
    }
    void NameStoredModes() {
        for (int k = 1; k <= 21; ++k) {
            TextToField("Mode " + std::to_string(k),
                        Image().StoredMode(k).Sub(layout::mode::kName, layout::mode::kNameSize));
        }
    }
    // The packets queued so far, as frames.
    std::vector<std::vector<std::uint8_t>> Queued() {
        std::vector<std::vector<std::uint8_t>> frames;
        for (std::size_t i = 0; i < Link().queue.Count(); ++i) {
            const FrameRecord& r = Link().queue.At(i).record;
            frames.emplace_back(r.bytes.begin(), r.bytes.begin() + std::ptrdiff_t(r.FrameSize()));
        }
        return frames;
    }

    struct Request {
        int code;
        int argument;
        bool operator==(const Request&) const = default;
    };
    bool online = false;
    std::vector<Request> requests;
    std::vector<int> clamped;
    struct {
        int save = 0, load = 0, loadAll = 0, saveAll = 0;
    } files;
};

}  // namespace orv::test
