// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window stand-in for page tests: the real parameter image with its
// defaults, the real curve models and link object, the language and mode the
// test sets, and counters for what a page asked of the main window.

#include <memory>

#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "link/Command.h"
#include "link/LinkNotices.h"
#include "pages/kit/PageOwner.h"
#include "support/SteppedFrameClock.h"

namespace orv::test {

class PageTestOwner : public PageOwner {
public:
    PageTestOwner() {
        image_.LoadDefaults();
        models_ = std::make_unique<CurveModels>(image_);
        image_.SyncAfterLoad(true);
    }

    ParameterImage& Image() override { return image_; }
    CurveModels& Models() override { return *models_; }
    Command& Link() override { return link_; }
    FrameClock& Frames() override { return frames; }
    bool UiChinese() const override { return chinese; }
    int FullMode() const override { return fullMode; }
    int CurrentTab() const override { return tab; }
    bool LinkOpen() const override { return false; }
    bool SendCommand(std::uint8_t, int) override { return false; }
    void ArmProgress() override {}
    void RefreshShownPage() override {}
    void UpdateStatus(bool) override {}
    void ClampEffectVolume() override {}
    void ClampMicVolume() override {}
    void ClampMusicVolume() override {}
    bool SaveModeFile() override { return false; }
    bool LoadModeFile() override { return false; }
    bool SaveAllModesFile() override { return false; }
    bool LoadAllModesFile() override { return false; }
    bool ExportAllModes() override { return false; }

    bool chinese = false;
    int fullMode = 1;
    int tab = 0;
    // The pages' frames: a drag shows in the strips when the test steps it.
    SteppedFrameClock frames;

private:
    ParameterImage image_;
    std::unique_ptr<CurveModels> models_;
    NullNotices notices_;
    Command link_{image_, notices_};
};

}  // namespace orv::test
