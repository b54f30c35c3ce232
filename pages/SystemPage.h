// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system page, the first page a user sees: the settings of the system
// block that belong to no mode (maximum volumes, music input, analogue input
// sensitivity, input gains, rear-mic phantom power, infra-red remote), the
// processor's two passwords and the store right they grant, the 21 device
// modes (recall, store under a name, the preset files) and twelve level
// meters fed by the level polls, dark whenever the link is closed.
//
// The page never sends: settings go into SystemBlock for the change
// detection, and recall, store, the password frames and the read of all modes
// are the main window's SendCommand.
//
// Passwords: typed into masked single-byte edits and compared there; the
// characters go into PasswordEntry for the password frames and nowhere else.
// The page keeps the processor's passwords as they were at the last Refresh
// only to enable the next step of a change; it never logs or shows them.

#include <memory>
#include <string>

#include "controls/SystemArtwork.h"
#include "pages/kit/FieldBinder.h"
#include "pages/kit/ControlTablePage.h"
#include "session/DeviceModeSequences.h"

namespace orv {

class AsciiEdit;
class LevelMeter;

class SystemPage : public ControlTablePage {
public:
    static constexpr QSize kDialogSize{715, 420};

    // Meters 3900 .. 3911: music L, R, mic A, B, main L, R, centre, sub,
    // rear L, R, surround L, R.
    static constexpr int kFirstMeter = 3900;

    // The four group boxes.
    static constexpr int kStoreRightBox = 1365;
    static constexpr int kPasswordBox = 1368;
    static constexpr int kSettingsBox = 1362;
    static constexpr int kModeBox = 1367;

    // The store right.
    static constexpr int kVerifyEdit = 1023;
    static constexpr int kVerifyButton = 1361;
    static constexpr int kStoreRightText = 1412;
    // System password: old, new, confirmation, modify.
    static constexpr int kSystemOld = 2612;
    static constexpr int kSystemNew = 2613;
    static constexpr int kSystemConfirm = 1024;
    static constexpr int kSystemModify = 1065;
    // Panel password: old, new, confirmation, modify.
    static constexpr int kPanelOld = 2610;
    static constexpr int kPanelNew = 2611;
    static constexpr int kPanelConfirm = 1369;
    static constexpr int kPanelModify = 1064;
    // Settings: sliders and the value labels over them.
    static constexpr int kEffectMaxSlider = 2570;
    static constexpr int kEffectMaxLabel = 2550;
    static constexpr int kMicMaxSlider = 2571;
    static constexpr int kMicMaxLabel = 2551;
    static constexpr int kMusicMaxSlider = 2572;
    static constexpr int kMusicMaxLabel = 2552;
    static constexpr int kFirstGainSlider = 2573;  // .. 2576: VOD, BGM, COAX, OPTI
    static constexpr int kFirstGainLabel = 2553;   // .. 2556
    // The music pitch: present, never shown.
    static constexpr int kPitchCaption = 2511;
    static constexpr int kPitchSlider = 2577;
    static constexpr int kPitchLabel = 2557;
    // Lists.
    static constexpr int kPhantomCaption = 2503;
    static constexpr int kPhantomList = 2600;
    static constexpr int kSensitivityList = 2601;
    static constexpr int kRemoteList = 2602;
    static constexpr int kInputList = 2603;
    // Device modes.
    static constexpr int kModeList = 2604;
    static constexpr int kNameEdit = 2614;
    static constexpr int kRecallButton = 1066;
    static constexpr int kStoreButton = 1067;
    static constexpr int kExportButton = 1069;
    static constexpr int kImportButton = 1384;
    static constexpr int kExportAllButton = 1388;
    static constexpr int kImportAllButton = 1389;

    // The highest mode a store may write; 17 .. 21 are the factory modes.
    static constexpr int kLastStorableMode = orv::kLastStorableMode;

    explicit SystemPage(PageOwner& owner, QWidget* parent = nullptr);
    ~SystemPage() override;

    void Refresh() override;
    void ApplyLanguage() override;
    // Called by the main window, not through TabPage: the levels of a level
    // reply (code 12 or 24), and the values of a system block that arrived.
    void ShowLevels(int replyCode);
    void RefreshSystemValues() { Refresh(); }

    // The mode chosen in the list (1 .. 21), 0 while none is.
    int ModeNumber() const;

    LevelMeter* Meter(int index) const;
    AsciiEdit* TextEdit(int id) const;

    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldRow> FieldTable();

protected:
    void SliderMoved(int id, int pos) override;
    void ListChosen(int id, int index) override;
    void ButtonClicked(int id) override;
    void TextEdited(int id) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The mode list with its names and the enabling of the mode controls.
    void FillModeList();
    // The store-right text and the controls it decides.
    void ShowStoreRight();
    void ShowStoreRightText();
    // The meters' accessible names, as the panel picture labels them.
    void NameMeters();
    // Every segment and lamp of the twelve meters dark.
    void ClearMeters();
    // Empties both password groups and enables only their first edits.
    void ResetPasswordGroups();

    // A message in the user's language (through the owner's message box).
    void Tell(const char* chinese, const char* english) const;
    // Why a password change was not made: the first link of the chain that
    // does not hold (old password, length of the new one, confirmation).
    void TellWhyNot(bool oldMatches, bool longEnough, std::size_t length) const;
    void Recall();
    void Store();
    // The page's way of queueing a packet: through its owner, which notes the
    // undo barrier of a recall or store.
    QueueCommand OwnerQueue();
    void Verify();
    // One of the two password groups (the system and the panel password):
    // its controls, where its password lives and how a change goes out.
    struct PasswordGroup;
    static const PasswordGroup kPasswordGroups[2];
    void ResetPasswordGroup(const PasswordGroup& group);
    void ChangePassword(const PasswordGroup& group);
    // What typing into `id` enables, when `id` is an edit of a password group.
    bool PasswordTyped(int id, const std::string& text);
    std::string StoredPassword(const PasswordGroup& group) const;

    bool AllModesValid() const;
    bool StoreRight() const;
    std::string SystemPassword() const;
    std::string Typed(int id) const;
    void Enable(int id, bool enable) const;

    // The meter panel of the page's language and the logo, drawn on worker
    // threads while the page and the window are built (the first paint
    // would otherwise draw them); declared first, so it is made first.
    std::unique_ptr<SystemArtwork::DrawingAhead> drawingAhead_;
    FieldBinder binder_;
    // The panel password as the last Refresh found it (the old-password
    // check of the panel group compares with it).
    std::string panelPasswordCopy_;
    std::string systemPasswordCopy_;
};

}  // namespace orv
