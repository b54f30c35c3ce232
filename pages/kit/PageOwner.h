// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a tab page may ask of the main window. Pages never talk to each other
// and never send: they change bytes of the image (the link's change detection
// sends what differs) and call these operations for everything else. The main
// window implements them; every call comes from the window thread.

#include <cstdint>
#include <string>

namespace orv {

class Command;
class CurveModels;
class FrameClock;
class ParameterImage;

class PageOwner {
public:
    virtual ~PageOwner() = default;

    // The parameter image, the curve models bound to it, and the link (its
    // state, linkLock, the level replies in the image).
    virtual ParameterImage& Image() = 0;
    virtual CurveModels& Models() = 0;
    virtual Command& Link() = 0;
    // The window's frames: what a drag changes on every move is shown once
    // per frame (GraphReports, the band strips' sliders).
    virtual FrameClock& Frames() = 0;

    // User-interface state: every text is chosen by UiChinese when it is
    // shown; FullMode 0 easy, 1 full; CurrentTab 0..9 (the output page reads
    // it, 4..8, to know which channel group it shows).
    virtual bool UiChinese() const = 0;
    virtual int FullMode() const = 0;
    virtual int CurrentTab() const = 0;
    virtual bool LinkOpen() const = 0;

    // Bulk work (a CommandCode and its argument) and the progress count of
    // what was queued; false when nothing was queued or done.
    virtual bool SendCommand(std::uint8_t code, int argument) = 0;
    virtual void ArmProgress() = 0;

    // Reload the shown page, the master-volume bar and the mode selector.
    virtual void RefreshShownPage() = 0;
    // The status label and the connect button; the short form leaves the
    // status label alone while on-line.
    virtual void UpdateStatus(bool fullForm) = 0;
    // After a maximum volume changed: a level above it comes down to it.
    virtual void ClampEffectVolume() = 0;
    virtual void ClampMicVolume() = 0;
    virtual void ClampMusicVolume() = 0;

    // A confirmation or a reason why something was not done, already in the
    // user's language, in a message box with an OK button. Hosts without a
    // window show nothing.
    virtual void ShowMessage(const std::string& text) { (void)text; }

    // The preset files; each returns whether it completed.
    virtual bool SaveModeFile() = 0;
    virtual bool LoadModeFile() = 0;
    virtual bool SaveAllModesFile() = 0;
    virtual bool LoadAllModesFile() = 0;
    virtual bool ExportAllModes() = 0;
};

}  // namespace orv
