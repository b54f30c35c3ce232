// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The processor's parameter image: one object for the whole run, shared by the
// pages (window thread) and the link worker. All bytes are reached through
// ByteArea views, whose accesses are atomic (relaxed), so the two threads never
// race in the C++ sense and the pages never wait for the link.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/ByteArea.h"
#include "image/CurveModelHook.h"
#include "image/ImageDefaults.h"
#include "image/ImageLayout.h"

namespace orv {

class ParameterImage {
public:
    ParameterImage();
    ParameterImage(const ParameterImage&) = delete;
    ParameterImage& operator=(const ParameterImage&) = delete;
    ~ParameterImage();

    // The areas. Views stay valid for the life of the image.
    ByteArea CurrentMode() const;
    ByteArea SentMode() const;
    ByteArea SystemBlock() const;
    ByteArea SentSystem() const;
    // What the processor has acknowledged: the values it sent in a read-back
    // and those of every change frame it accepted. Where CurrentMode or
    // SystemBlock differ from these, a change is still on its way (or was
    // refused, or was made off-line). Before any link they hold the start-up
    // values.
    ByteArea ConfirmedMode() const;
    ByteArea ConfirmedSystem() const;
    ByteArea AllModes() const;         // AllModesImage, 57019 bytes
    ByteArea StoredMode(int k) const;  // k = 1..21, a view into AllModes()
    ByteArea PasswordEntry() const;    // 21 bytes
    ByteArea LevelReply() const;       // 24 bytes

    std::atomic<bool> levelArmed{true};    // forward the next level reply to the system page
    std::atomic<bool> levelToggle{false};  // false: CmdPollA comes next, true: CmdPollB

    // The curve models register here; null means nothing to rebuild.
    void SetCurveModelHook(CurveModelHook* hook) { hook_ = hook; }
    CurveModelHook* GetCurveModelHook() const { return hook_; }

    // Fills every area with its start-up values.
    void LoadDefaults(const ImageDefaults& defaults = {});

    // The output scene 1..3 whose set the pages show and the link compares:
    // outputScene when it is 1..3, otherwise the remembered scene.
    int EffectiveScene() const;
    // 0 stores 0 and keeps the remembered scene; 1..3 stores and remembers it;
    // anything else changes nothing.
    void SetOutputScene(int scene);
    int RememberedScene() const { return rememberedScene_.load(std::memory_order_relaxed); }

    // After a whole-block replacement: SentMode = CurrentMode; with withSystem
    // also SentSystem = SystemBlock (and nothing more), otherwise every curve
    // model is rebuilt from CurrentMode.
    void SyncAfterLoad(bool withSystem);

    // Resets the bands of one EQ section (peak type) and rebuilds its model.
    // A section is the EQ of a curve kind (an output kind: its channel in the
    // set of EffectiveScene). The reverb's shadow and any number outside the
    // kinds change nothing.
    void ResetEqSection(CurveKind section);

    // Link copies: the B / right side follows the A / left side, written into
    // both CurrentMode and SentMode, because the processor applies the link
    // itself from the link flag and must not be sent the copy.
    void ApplyMicLink();
    void ApplyMusicLink();
    // In all three output sets the right channel takes the left channel's
    // record except its own mute and delay.
    void ApplyOutputLink(OutputPair pair);
    // Every link whose flag is set in CurrentMode.
    void ApplyModeLinks();
    // Each stored mode's own links inside that mode; no model, no SentMode.
    void ApplyStoredModeLinks();
    // The processor copies a linked channel itself, so what it has for the
    // follower is its leader's acknowledged value.
    void ApplyConfirmedLinks();

private:
    struct Storage;
    std::unique_ptr<Storage> storage_;
    CurveModelHook* hook_ = nullptr;
    std::atomic<int> rememberedScene_{1};
};

}  // namespace orv
