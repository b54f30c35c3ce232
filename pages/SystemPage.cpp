// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/SystemPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>

#include "controls/Artwork.h"
#include "controls/AsciiEdit.h"
#include "controls/BitmapButton.h"
#include "controls/DialogUnits.h"
#include "controls/LevelMeter.h"
#include "controls/SystemArtwork.h"
#include "controls/ValueLabel.h"
#include "dsp/DisplayKinds.h"
#include "dsp/TextFields.h"
#include "link/Command.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "pages/kit/PageLists.h"

namespace orv {

namespace {

using namespace row;
namespace L = layout;

// ---- The control table ----------------------------------------------------------

// The fields of the system block (image/ParameterTable.h). The input gains'
// labels show plain numbers beside captions that name the unit.
namespace F = param::sys;
constexpr ValueFormat kGain = format::WithoutUnit(format::kInputGain);
constexpr ValueFormat kPitch = F::kPitch.format;

constexpr TextRules kNameRules{20, false, false};
// The two Digits rules differ from their partners only in the last flag. The confirmation edits
// use the variant without it, which does not widen what can be sent: ChangePassword demands that
// the confirmation equal the new password, and that one is typed under the Digits rules.
constexpr TextRules kSystemRules{6, true, false};
constexpr TextRules kSystemDigits{6, true, true};
constexpr TextRules kPanelRules{4, true, false};
constexpr TextRules kPanelDigits{4, true, true};

constexpr int kDisabledFace = 158;

constexpr UiText kOldText{"旧密码", "Old password"};
constexpr UiText kNewText{"新密码", "New password"};
constexpr UiText kConfirmText{"确认密码", "Confirm password"};
constexpr UiText kModifyText{"修改", "Modify"};


// Each slot has its own x and width, while top and height are shared by the whole row. The calls
// stand in a constexpr table, so an index beyond the slots fails to compile instead of reading
// past them.
constexpr DialogRect MeterRect(int index) {
    const SystemArtwork::MeterSlot& slot = SystemArtwork::kMeters[static_cast<std::size_t>(index)];
    return {slot.x, SystemArtwork::kMeterTop, slot.width, SystemArtwork::kMeterHeight};
}

// Columns of the settings group and of the password group.
constexpr int kSetLeft = 479;
constexpr int kSetRight = 592;
constexpr int kSystemColumn = 480;
constexpr int kPanelColumn = 607;
// Caption, a gap of one unit and the edit make 56 + 1 + 37 = 94, the width of the group heading
// above them. Changing one of these widths means changing the + 57 offsets in the table too.
constexpr int kCaptionWidth = 56;  // password captions; the edit follows
constexpr int kEditWidth = 37;
// The six mode buttons, one under another.
constexpr int kModeButtonX = 279;
constexpr int kModeButtonWidth = 180;
constexpr int kModeButtonTop = 237;
// The last button, row 5, starts at 237 + 5 * 17 = 322 and ends at 336, just inside the Mode box,
// whose lower edge is at 187 + 153 = 340.
constexpr int kModeButtonStep = 17;

// The input gains, VOD, BGM, COAX, OPTI.
constexpr int GainSlider(int n) {
    // Slider and label ids of the four gains run consecutively, and n is also the index into
    // F::kInputGain, so the same n must be used for all three in a row of kFields.
    return SystemPage::kFirstGainSlider + n;
}
constexpr int GainLabel(int n) {
    return SystemPage::kFirstGainLabel + n;
}

constexpr DialogRect ModeButton(int row) {
    return {kModeButtonX, kModeButtonTop + row * kModeButtonStep, kModeButtonWidth, 14};
}

// The meter ids must stay consecutive and in the order of the slots, because Meter(index) finds a
// meter by adding the index to kFirstMeter. Two rows are deliberately incomplete: the mode list
// has no item source, since FillModeList fills it, and the store-right text is empty, since
// ShowStoreRightText words it according to link and status.
constexpr ControlRow kControls[] = {
    // Groups first, so that their frames lie under their controls.
    Group(SystemPage::kStoreRightBox, {470, 7, 241, 33},
          {"保存权限管理", "Save authority management "}),
    Group(SystemPage::kPasswordBox, {470, 46, 241, 102}, {"密码修改", "Password modification "}),
    Group(SystemPage::kSettingsBox, {471, 174, 241, 167}, {"设置", "Setting"}),
    Group(SystemPage::kModeBox, {270, 187, 196, 153}, {"模式", "Mode"}),

    // Level meters.
    Meter(3900, MeterRect(0)),
    Meter(3901, MeterRect(1)),
    Meter(3902, MeterRect(2)),
    Meter(3903, MeterRect(3)),
    Meter(3904, MeterRect(4)),
    Meter(3905, MeterRect(5)),
    Meter(3906, MeterRect(6)),
    Meter(3907, MeterRect(7)),
    Meter(3908, MeterRect(8)),
    Meter(3909, MeterRect(9)),
    Meter(3910, MeterRect(10)),
    Meter(3911, MeterRect(11)),

    // The store right.
    Left(1366, {478, 20, 90}, {"系统密码验证", "System password verification"}),
    TextEdit(SystemPage::kVerifyEdit, {570, 19, 40, 12}, kSystemRules),
    Button(SystemPage::kVerifyButton, {614, 18, 28, 14}, {"确定", "OK"}),
    Left(SystemPage::kStoreRightText, {646, 20, 62}, {}),

    // System password.
    Centred(2513, {kSystemColumn, 59, 94}, {"系统密码修改", "System password modify"}),
    Left(2592, {kSystemColumn, 74, kCaptionWidth}, kOldText),
    TextEdit(SystemPage::kSystemOld, {kSystemColumn + 57, 73, kEditWidth, 12}, kSystemDigits),
    Left(2593, {kSystemColumn, 90, kCaptionWidth}, kNewText),
    TextEdit(SystemPage::kSystemNew, {kSystemColumn + 57, 89, kEditWidth, 12}, kSystemDigits),
    Left(1370, {kSystemColumn, 106, kCaptionWidth}, kConfirmText),
    TextEdit(SystemPage::kSystemConfirm, {kSystemColumn + 57, 105, kEditWidth, 12}, kSystemRules),
    Button(SystemPage::kSystemModify, {kSystemColumn + 22, 125}, kModifyText),

    // Panel password.
    Centred(2512, {kPanelColumn, 59, 94}, {"面板密码锁修改", "Panel password modify"}),
    Left(2590, {kPanelColumn, 74, kCaptionWidth}, kOldText),
    TextEdit(SystemPage::kPanelOld, {kPanelColumn + 57, 73, kEditWidth, 12}, kPanelRules),
    Left(2591, {kPanelColumn, 90, kCaptionWidth}, kNewText),
    TextEdit(SystemPage::kPanelNew, {kPanelColumn + 57, 89, kEditWidth, 12}, kPanelDigits),
    Left(1371, {kPanelColumn, 106, kCaptionWidth}, kConfirmText),
    TextEdit(SystemPage::kPanelConfirm, {kPanelColumn + 57, 105, kEditWidth, 12}, kPanelRules),
    Button(SystemPage::kPanelModify, {kPanelColumn + 22, 125}, kModifyText),

    // Settings, left column: maximum volumes, phantom power, remote.
    Left(2500, {kSetLeft, 188, 80}, {"效果最大音量", "Effect max volume"}),
    Label(SystemPage::kEffectMaxLabel, {kSetLeft + 80, 188, 25}, F::kEffectMax.format),
    Slider(SystemPage::kEffectMaxSlider, {kSetLeft, 199}, F::kEffectMax.format),
    Left(2501, {kSetLeft, 214, 80}, {"话筒最大音量", "Mic max volume"}),
    Label(SystemPage::kMicMaxLabel, {kSetLeft + 80, 214, 25}, F::kMicMax.format),
    Slider(SystemPage::kMicMaxSlider, {kSetLeft, 225}, F::kMicMax.format),
    Left(2502, {kSetLeft, 240, 80}, {"音乐最大音量", "Music max volume"}),
    Label(SystemPage::kMusicMaxLabel, {kSetLeft + 80, 240, 25}, F::kMusicMax.format),
    Slider(SystemPage::kMusicMaxSlider, {kSetLeft, 251}, F::kMusicMax.format),
    Left(SystemPage::kPhantomCaption, {kSetLeft, 272, 58}, {"后话筒幻像电源", "RearMic Phantom"}),
    EasyOff(List(SystemPage::kPhantomList, {kSetLeft + 60, 270, 46}, PageLists::Of<F::kPhantom>)),
    Left(2504, {kSetLeft, 292, 58}, {"红外遥控", "IR Control"}),
    EasyOff(List(SystemPage::kRemoteList, {kSetLeft + 60, 290, 46}, PageLists::Of<F::kRemote>)),

    // Settings, right column: input selection, sensitivity, input gains.
    Left(2505, {kSetRight, 188, 60}, {"输入选择", "Music Input"}),
    List(SystemPage::kInputList, {kSetRight + 60, 186, 46}, PageLists::Of<F::kInput>),
    Left(2506, {kSetRight, 206, 60}, {"模拟输入灵敏度", "VOD/BGM Sen"}),
    List(SystemPage::kSensitivityList, {kSetRight + 60, 204, 46}, PageLists::Of<F::kSensitivity>),
    Left(2507, {kSetRight, 226, 95}, {"VOD 输入增益", "VOD input gain"}),
    EasyOff(Label(GainLabel(0), {kSetRight + 99, 226, 17}, kGain)),
    EasyOff(Slider(GainSlider(0), {kSetRight, 237}, kGain)),
    Left(2508, {kSetRight, 252, 95}, {"BGM 输入增益", "BGM input gain"}),
    EasyOff(Label(GainLabel(1), {kSetRight + 99, 252, 17}, kGain)),
    EasyOff(Slider(GainSlider(1), {kSetRight, 263}, kGain)),
    Left(2509, {kSetRight, 278, 95}, {"COAX 输入增益", "COAX input gain"}),
    EasyOff(Label(GainLabel(2), {kSetRight + 99, 278, 17}, kGain)),
    EasyOff(Slider(GainSlider(2), {kSetRight, 289}, kGain)),
    Left(2510, {kSetRight, 304, 95}, {"OPTI/HDMI1~3/ARC 输入增益", "OPTI/HDMI1~3/ARC input gain"}),
    EasyOff(Label(GainLabel(3), {kSetRight + 99, 304, 17}, kGain)),
    EasyOff(Slider(GainSlider(3), {kSetRight, 315}, kGain)),

    // The music pitch: kept in the image, never shown on this page.
    Left(SystemPage::kPitchCaption, {kSetLeft, 306, 58}, {"音乐变调", nullptr}),
    Label(SystemPage::kPitchLabel, {kSetLeft + 80, 306, 25}, kPitch),
    Slider(SystemPage::kPitchSlider, {kSetLeft, 317}, kPitch),

    // Device modes.
    Left(2514, {279, 202, 28}, {"模式", "Mode"}),
    List(SystemPage::kModeList, {309, 200, 150}, nullptr),
    Left(2515, {279, 219, 28}, {"名称", "Name"}),
    TextEdit(SystemPage::kNameEdit, {309, 218, 150, 12}, kNameRules),
    Button(SystemPage::kRecallButton, ModeButton(0), {"调用设备模式", "Recall Mode"}),
    Button(SystemPage::kStoreButton, ModeButton(1), {"保存设备模式", "Store Mode"}),
    Button(SystemPage::kExportButton, ModeButton(2), {"导出", "Export"}),
    Button(SystemPage::kImportButton, ModeButton(3), {"导入", "Import"}),
    Button(SystemPage::kExportAllButton, ModeButton(4), {"导出所有", "Export all"}),
    Button(SystemPage::kImportAllButton, ModeButton(5), {"导入所有", "Import all"}),
};

// What the settings write into SystemBlock (the only area of this page).
constexpr int kSys = 0;
// Lists have no value label, hence the 0 in the second place. The mode list and the name edit are
// not bound here: choosing a mode or typing a name changes nothing in the image until Recall or
// Store is clicked.
constexpr FieldRow kFields[] = {
    bind::To(SystemPage::kEffectMaxSlider, SystemPage::kEffectMaxLabel, kSys, 0, F::kEffectMax),
    bind::To(SystemPage::kMicMaxSlider, SystemPage::kMicMaxLabel, kSys, 0, F::kMicMax),
    bind::To(SystemPage::kMusicMaxSlider, SystemPage::kMusicMaxLabel, kSys, 0, F::kMusicMax),
    bind::To(SystemPage::kPhantomList, 0, kSys, 0, F::kPhantom),
    bind::To(SystemPage::kInputList, 0, kSys, 0, F::kInput),
    bind::To(SystemPage::kSensitivityList, 0, kSys, 0, F::kSensitivity),
    bind::To(SystemPage::kPitchSlider, SystemPage::kPitchLabel, kSys, 0, F::kPitch),
    bind::To(GainSlider(0), GainLabel(0), kSys, 0, F::kInputGain[0]),
    bind::To(GainSlider(1), GainLabel(1), kSys, 0, F::kInputGain[1]),
    bind::To(GainSlider(2), GainLabel(2), kSys, 0, F::kInputGain[2]),
    bind::To(GainSlider(3), GainLabel(3), kSys, 0, F::kInputGain[3]),
    bind::To(SystemPage::kRemoteList, 0, kSys, 0, F::kRemote),
};

// Value labels that stand right-aligned over the end of their slider.
constexpr int kRightAligned[] = {SystemPage::kEffectMaxLabel,
                                 SystemPage::kMicMaxLabel,
                                 SystemPage::kMusicMaxLabel,
                                 GainLabel(0),
                                 GainLabel(1),
                                 GainLabel(2),
                                 GainLabel(3),
                                 SystemPage::kPitchLabel};

// Present and kept in step with the image, never shown.
constexpr int kHidden[] = {SystemPage::kPitchCaption, SystemPage::kPitchLabel,
                           SystemPage::kPitchSlider};

// Overwrites a copy of a password before it is let go.
void Wipe(std::string& text) {
    // The order matters: clear() sets the length to zero but need not touch the characters in the
    // buffer, so they are overwritten first, while begin() and end() still span them.
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

}  // namespace

// What tells the panel password from the system password, so that resetting, typing and changing
// run the same code for both. The copy is a pointer to member because the table is constant and
// shared, while the string belongs to one page: this->*group.copy picks the field of the page at
// work.
struct SystemPage::PasswordGroup {
    int oldEdit, newEdit, confirmEdit, modifyButton;
    std::size_t stored, size;  // the password in the system block
    std::size_t entry;         // where the new one goes in PasswordEntry
    std::uint8_t command;
    UiText changed;
    // The copy of the group's password that Refresh and every change take.
    std::string SystemPage::*copy;
    // The old-password edit compares with the password stored now (system)
    // or with the copy (panel).
    bool oldAgainstStored;
};

// Entries are found by comparing control ids, so their order carries no meaning; the ids of the
// two groups must not overlap.
const SystemPage::PasswordGroup SystemPage::kPasswordGroups[2] = {
    {SystemPage::kPanelOld,
     SystemPage::kPanelNew,
     SystemPage::kPanelConfirm,
     SystemPage::kPanelModify,
     L::sys::kPanelPassword,
     L::sys::kPanelPasswordSize,
     L::password::kNewPanel,
     CmdPanelPassword,
     {"面板密码已修改", "Panel password changed"},
     &SystemPage::panelPasswordCopy_,
     false},
    {SystemPage::kSystemOld,
     SystemPage::kSystemNew,
     SystemPage::kSystemConfirm,
     SystemPage::kSystemModify,
     L::sys::kSystemPassword,
     L::sys::kSystemPasswordSize,
     L::password::kNewSystem,
     CmdSystemPassword,
     {"系统密码已修改", "System password changed"},
     &SystemPage::systemPasswordCopy_,
     true},
};

namespace {

// Storable modes are numbered from 1, the ones after them restart as F1: with 16 storable modes, 3
// gives "3-" and 17 gives "F1-". The name is appended after arg() has run, so a "%1" inside a name
// is left as it is.
QString ModeItem(int k, const std::string& name) {
    const QString prefix = k <= SystemPage::kLastStorableMode
                               ? QStringLiteral("%1-").arg(k)
                               : QStringLiteral("F%1-").arg(k - SystemPage::kLastStorableMode);
    return prefix + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

std::span<const ControlRow> SystemPage::ControlTable() {
    return kControls;
}
std::span<const FieldRow> SystemPage::FieldTable() {
    return kFields;
}

// The two pictures drawn ahead are the ones paintEvent needs first, the panel of the current
// language and the logo. The binder gets a function instead of a record, so the system block is
// looked up anew whenever it asks. The page has no crossovers, hence the empty table and the null
// curve model.
SystemPage::SystemPage(PageOwner& owner, QWidget* parent)
    : ControlTablePage(owner, kDialogSize, parent),
      drawingAhead_(std::make_unique<SystemArtwork::DrawingAhead>(
          std::initializer_list<int>{
              owner.UiChinese() ? SystemArtwork::kPanelChinese : SystemArtwork::kPanelEnglish,
              SystemArtwork::kLogo},
          qApp->devicePixelRatio())),
      binder_(
          Controls(), kFields, {}, [this](int) { return Owner().Image().SystemBlock(); },
          [] { return nullptr; }) {
    // Everything below looks controls up by id and uses the result unchecked, so the table must be
    // built first.
    Build(kControls);
    for (int id : kHidden) Controls().Control(id)->hide();
    for (int id : kRightAligned) Controls().Label(id)->SetAlignment(Qt::AlignRight);
    // A disabled button keeps a face of the panel (flat, its caption greyed).
    for (const ControlRow& row : kControls) {
        if (row.kind == ControlKind::Button) {
            Controls().Button(row.id)->SetDisabledBitmaps(kDisabledFace, kDisabledFace);
        }
    }
    // The base puts the table's texts on the controls; Refresh then fills in what depends on image
    // and link, including the store-right text that has no wording in the table.
    ControlTablePage::ApplyLanguage();
    Refresh();
}

// The copies are overwritten here because the strings' own destructors, which run after this body,
// release the memory without clearing it.
SystemPage::~SystemPage() {
    Wipe(panelPasswordCopy_);
    Wipe(systemPasswordCopy_);
}

LevelMeter* SystemPage::Meter(int index) const {
    return Controls().Meter(kFirstMeter + index);
}

AsciiEdit* SystemPage::TextEdit(int id) const {
    return Controls().TextEdit(id);
}

// ---- The image ------------------------------------------------------------------

bool SystemPage::AllModesValid() const {
    // Matters mainly off-line, where FillModeList shows mode names and enables Recall and Export
    // all only if this byte is not zero.
    return Owner().Image().AllModes().Get(L::kAllModesValid) != 0;
}

bool SystemPage::StoreRight() const {
    // The status lives in the link's state, not on the page, and says nothing about the link being
    // open. The callers here test LinkOpen as well, so a status left over from a closed link
    // grants nothing.
    return Owner().Link().state.deviceStatus.load() != 0;
}

std::string SystemPage::SystemPassword() const {
    return FieldToText(
        Owner().Image().SystemBlock().Sub(L::sys::kSystemPassword, L::sys::kSystemPasswordSize));
}

// Reads the password as it is in the image now. The group's copy can be older: it is renewed by
// ResetPasswordGroup and ChangePassword only.
std::string SystemPage::StoredPassword(const PasswordGroup& group) const {
    return FieldToText(Owner().Image().SystemBlock().Sub(group.stored, group.size));
}

// Gives a plain copy of what may be a password; each caller here passes it to Wipe when done. A
// missing edit counts as empty text.
std::string SystemPage::Typed(int id) const {
    const AsciiEdit* edit = TextEdit(id);
    return edit ? edit->text().toStdString() : std::string();
}

void SystemPage::Enable(int id, bool enable) const {
    if (QWidget* control = Controls().Control(id)) control->setEnabled(enable);
}

// Turns the list's zero-based index into a mode number: the first item is mode 1, and 0 stands for
// no selection. Tests of the form mode >= 1 therefore also reject an empty choice.
int SystemPage::ModeNumber() const {
    const QComboBox* list = Controls().List(kModeList);
    return list && list->currentIndex() >= 0 ? list->currentIndex() + 1 : 0;
}

// ---- Refresh and language -------------------------------------------------------

void SystemPage::Refresh() {
    // The mode list comes before the store right, because ShowStoreRight asks ModeNumber for the
    // selected mode and then overrides some of the enabling done here. Resetting the password
    // groups discards whatever was being typed in them, so a Refresh in the middle of a password
    // change starts it over.
    FillModeList();
    ShowStoreRight();
    binder_.Refresh();
    ResetPasswordGroups();
    // Off-line the meters have nothing to show: the last levels of a closed
    // or broken link would read as a live signal.
    if (!Owner().LinkOpen()) ClearMeters();
}

void SystemPage::ClearMeters() {
    for (int i = 0; i < SystemArtwork::kMeterCount; ++i) Meter(i)->Clear();
}

// The base runs first, since the table has no wording for the store-right text; the line after it
// writes the right one. The repaint is needed because the captions under the meters are part of
// the panel picture, which exists once per language.
void SystemPage::ApplyLanguage() {
    ControlTablePage::ApplyLanguage();
    ShowStoreRightText();
    NameMeters();
    update();
}

// The captions are pixels of the picture, so without these names a screen reader would have
// nothing to announce for a meter.
void SystemPage::NameMeters() {
    // The captions the panel picture writes under the meters.
    struct Name {
        const char* chinese;
        const char* english;
    };
    // In the order of the meter ids, the inputs first: the scale below is chosen by comparing the
    // index with kInputMeters.
    static constexpr Name kNames[SystemArtwork::kMeterCount] = {
        {"音乐 L", "Music L"}, {"音乐 R", "Music R"},    {"话筒 A", "Mic A"},
        {"话筒 B", "Mic B"},   {"主输出 L", "Main L"},   {"主输出 R", "Main R"},
        {"中置", "Center"},    {"超低", "SUB"},          {"后置 L", "REAR L"},
        {"后置 R", "REAR R"},  {"环绕 L", "Surround L"}, {"环绕 R", "Surround R"},
    };
    for (int i = 0; i < SystemArtwork::kMeterCount; ++i) {
        const Name& name = kNames[static_cast<std::size_t>(i)];
        Meter(i)->setAccessibleName(
            QString::fromUtf8(Owner().UiChinese() ? name.chinese : name.english));
        // The scale the panel draws beside the meters: inputs top at 0 dB,
        // outputs at +12 dBv.
        const bool input = i < SystemArtwork::kInputMeters;
        Meter(i)->SetScale(input ? 0 : 12, input ? QStringLiteral("dB") : QStringLiteral("dBv"));
    }
}

// Rebuilds the list from the image, selects the last mode used, shows its name and sets the mode
// controls for the present link state. It also runs after a successful Store, so that the new name
// appears in the list.
void SystemPage::FillModeList() {
    const ParameterImage& image = Owner().Image();
    const ByteArea sys = image.SystemBlock();
    const bool online = Owner().LinkOpen();
    // Without a link and without valid stored modes the items keep their numbers but have no
    // names, such as "3-".
    const bool named = online || AllModesValid();
    // Enables everything first, because the branches below set only part of it: on-line neither of
    // them touches Recall or Export all, which owe their state to this loop.
    for (int id : {kModeList, kNameEdit, kRecallButton, kStoreButton, kImportButton,
                   kExportAllButton, kImportAllButton}) {
        Enable(id, true);
    }

    QComboBox* list = Controls().List(kModeList);
    {
        // Clearing and adding items moves the combo box's current index, and it emits signals for
        // that. They are held back so that filling the list is not taken for a choice by the user;
        // the block ends with this scope, before the selection is set.
        const QSignalBlocker quiet(list);
        list->clear();
        for (int k = 1; k <= static_cast<int>(L::kStoredModeCount); ++k) {
            const std::string name =
                named ? FieldToText(image.StoredMode(k).Sub(L::mode::kName, L::mode::kNameSize))
                      : std::string();
            list->addItem(ModeItem(k, name));
        }
    }

    // Zero means that no mode has been noted yet. Once names are at hand mode 1 is assumed and
    // also written into the system block, so this method can change the image, not just show it.
    int last = sys.Get(L::sys::kLastMode);
    if (named && last == 0) {
        last = 1;
        sys.Set(L::sys::kLastMode, 1);
    }
    // A mode number past 21 (from a file or a processor) names no stored mode.
    const bool known = last >= 1 && last <= static_cast<int>(L::kStoredModeCount);
    // List positions count from 0, so mode 5 selects item 4. An unknown number selects nothing,
    // and the name shown below is then that of the current mode: with 25 the list gets -1 and the
    // edit the name in CurrentMode.
    Controls().SetListIndex(kModeList, known ? last - 1 : -1);
    const ByteArea shown = named && known ? image.StoredMode(last) : image.CurrentMode();
    TextEdit(kNameEdit)->setText(
        QString::fromStdString(FieldToText(shown.Sub(L::mode::kName, L::mode::kNameSize))));

    const bool storable = known && last <= kLastStorableMode;
    if (online) {
        // On-line, changing modes takes the store right. Name and Store also need a storable mode,
        // while the two imports depend on the right alone.
        const bool right = StoreRight();
        Enable(kNameEdit, right && storable);
        Enable(kStoreButton, right && storable);
        Enable(kImportButton, right);
        Enable(kImportAllButton, right);
    } else {
        // Off-line there is no processor to store into, so naming and storing are shut whatever
        // the mode. Recall and Export all need valid stored modes; the imports stay open, as they
        // are what can bring modes in.
        Enable(kExportAllButton, AllModesValid());
        Enable(kRecallButton, AllModesValid());
        Enable(kNameEdit, false);
        Enable(kStoreButton, false);
        Enable(kImportButton, true);
        Enable(kImportAllButton, true);
    }
    Enable(kExportButton, true);
}

// Kept apart from ShowStoreRight so that a language change can reword the text without touching
// which controls are enabled.
void SystemPage::ShowStoreRightText() {
    const bool allowed = Owner().LinkOpen() && StoreRight();
    QLabel* text = Controls().Text(kStoreRightText);
    if (!text) return;
    if (Owner().UiChinese()) {
        text->setText(QString::fromUtf8(allowed ? "有保存权限" : "无保存权限"));
    } else {
        text->setText(allowed ? QStringLiteral("Store Allow") : QStringLiteral("No Store Allow"));
    }
}

// Brings text and controls in line with one of three states: no link, right granted, right not
// granted. Off-line it shuts the password check and leaves the mode controls as FillModeList set
// them.
void SystemPage::ShowStoreRight() {
    ShowStoreRightText();
    if (!Owner().LinkOpen()) {
        Enable(kVerifyEdit, false);
        Enable(kVerifyButton, false);
        return;
    }
    if (StoreRight()) {
        // The selected mode decides, so that a factory mode chosen before the
        // right was granted cannot be stored into.
        const int mode = ModeNumber();
        const bool storable = mode >= 1 && mode <= kLastStorableMode;
        Enable(kNameEdit, storable);
        Enable(kStoreButton, storable);
        Enable(kImportButton, true);
        Enable(kImportAllButton, true);
        Enable(kVerifyEdit, false);
        Enable(kVerifyButton, false);
        return;
    }
    // Without the right the password edit is the one way on. Its button stays disabled until
    // TextEdited finds that the typed text matches.
    Enable(kVerifyButton, false);
    Enable(kNameEdit, false);
    Enable(kStoreButton, false);
    Enable(kImportButton, false);
    Enable(kImportAllButton, false);
    Enable(kVerifyEdit, true);
}

void SystemPage::ResetPasswordGroups() {
    for (const PasswordGroup& group : kPasswordGroups) ResetPasswordGroup(group);
}

// Puts a group back to its start: a fresh copy of the stored password, empty edits, and the
// old-password edit as the sole one that may be open, and only with a link. The edits are cleared
// before the enabling is set, so that nothing a cleared edit triggers can leave a later step of
// the group enabled.
void SystemPage::ResetPasswordGroup(const PasswordGroup& group) {
    std::string& copy = this->*group.copy;
    // Wiped before the assignment, which may switch to another buffer or overwrite just part of
    // the old text.
    Wipe(copy);
    copy = StoredPassword(group);
    for (int id : {group.oldEdit, group.newEdit, group.confirmEdit}) TextEdit(id)->clear();
    Enable(group.oldEdit, Owner().LinkOpen());
    Enable(group.newEdit, false);
    Enable(group.confirmEdit, false);
    Enable(group.modifyButton, false);
}

// ---- Levels ---------------------------------------------------------------------

void SystemPage::ShowLevels(int replyCode) {
    // One reply area serves two kinds of poll. Its first twelve bytes are the levels and the next
    // twelve the limits, so meter 3 reads byte 3 or byte 12 + 3 = 15. Every code other than
    // CmdPollA is taken as a limit reply, so callers must pass level polls only.
    const ByteArea levels = Owner().Image().LevelReply();
    const bool online = Owner().LinkOpen();
    for (int i = 0; i < SystemArtwork::kMeterCount; ++i) {
        LevelMeter* meter = Meter(i);
        if (!online) {
            meter->Clear();
        } else if (replyCode == CmdPollA) {
            meter->SetLevel(levels.Get(static_cast<std::size_t>(i)));
        } else {
            meter->SetLimit(levels.Get(static_cast<std::size_t>(SystemArtwork::kMeterCount + i)));
        }
    }
}

// ---- Settings ---------------------------------------------------------------------

void SystemPage::SliderMoved(int id, int) {
    // The binder handles the new maximum first, so that the owner clamps the volume afterwards,
    // against the new limit and not the previous one. The other sliders end at the default case.
    if (!binder_.Changed(id)) return;
    switch (id) {
        case kEffectMaxSlider:
            Owner().ClampEffectVolume();
            break;
        case kMicMaxSlider:
            Owner().ClampMicVolume();
            break;
        case kMusicMaxSlider:
            Owner().ClampMusicVolume();
            break;
        default:
            break;
    }
}

void SystemPage::ListChosen(int id, int index) {
    if (id != kModeList) {
        binder_.Changed(id);
        return;
    }
    // An index of -1 gives mode 0: naming and storing are disabled and the old name stays in the
    // edit. Item 16 gives mode 17, whose name is shown although it cannot be stored into. The
    // choice is not written to the image.
    const int mode = index + 1;
    const bool storable =
        mode >= 1 && mode <= kLastStorableMode && Owner().LinkOpen() && StoreRight();
    Enable(kNameEdit, storable);
    Enable(kStoreButton, storable);
    if (mode < 1 || mode > static_cast<int>(L::kStoredModeCount)) return;
    const ByteArea name = Owner().Image().StoredMode(mode).Sub(L::mode::kName, L::mode::kNameSize);
    TextEdit(kNameEdit)->setText(QString::fromStdString(FieldToText(name)));
}

// ---- Buttons ------------------------------------------------------------------------

void SystemPage::ButtonClicked(int id) {
    // The two Modify buttons are recognised through the group table, so they have no case in the
    // switch below.
    for (const PasswordGroup& group : kPasswordGroups) {
        if (id != group.modifyButton) continue;
        ChangePassword(group);
        return;
    }
    switch (id) {
        case kRecallButton:
            Recall();
            break;
        case kStoreButton:
            Store();
            break;
        case kExportButton:
            Owner().SaveModeFile();
            break;
        case kImportButton:
            Owner().LoadModeFile();
            break;
        case kExportAllButton:
            Owner().ExportAllModes();
            break;
        case kImportAllButton:
            Owner().LoadAllModesFile();
            break;
        case kVerifyButton:
            Verify();
            break;
        default:
            break;
    }
}

// Wraps the owner's SendCommand as the function that the device-mode calls expect, passing its
// result back. It captures the page, so it must not be kept beyond the page's life.
QueueCommand SystemPage::OwnerQueue() {
    return [this](std::uint8_t code, int argument) { return Owner().SendCommand(code, argument); };
}

// No link test stands here, because the button is also enabled off-line when the stored modes are
// valid.
void SystemPage::Recall() {
    RecallDeviceMode(Owner().Link(), ModeNumber(), OwnerQueue());
}

void SystemPage::Store() {
    // Number and name are read before anything else, since FillModeList later resets both the
    // selection and the edit.
    const int mode = ModeNumber();
    const std::string name = TextEdit(kNameEdit)->text().toStdString();
    if (!Owner().LinkOpen()) return;
    // Only modes 1..16 are the user's, and only with the store right.
    if (mode < 1 || mode > kLastStorableMode || !StoreRight()) return;

    // On failure the list and the edit stay as the user left them, and no message is shown.
    if (!StoreDeviceMode(Owner().Link(), mode, name, OwnerQueue())) return;
    ParameterImage& image = Owner().Image();
    FillModeList();
    // The name as the mode list shows it, blanks trimmed.
    const std::string stored =
        FieldToText(image.StoredMode(mode).Sub(L::mode::kName, L::mode::kNameSize));
    // The joined strings are temporaries that live until the end of this statement, so Tell may
    // use the pointers during the call but must not be made to keep them.
    Tell(("已保存到 " + std::to_string(mode) + ": " + stored).c_str(),
         ("Stored to " + std::to_string(mode) + ": " + stored).c_str());
}

void SystemPage::Tell(const char* chinese, const char* english) const {
    Owner().ShowMessage(Owner().UiChinese() ? chinese : english);
}

// Names one reason, the first that fails in the order the edits are filled in: with a wrong old
// password and a short new one, just the old password is mentioned. Reached only when some test
// failed, so the last branch can be nothing but the confirmation. It takes results instead of
// texts because those are wiped by then.
void SystemPage::TellWhyNot(bool oldMatches, bool longEnough, std::size_t length) const {
    const std::string n = std::to_string(length);
    if (!oldMatches) {
        Tell("密码未修改：旧密码不正确", "Password not changed: the old password is wrong");
    } else if (!longEnough) {
        Tell(("密码未修改：新密码须为 " + n + " 个字符").c_str(),
             ("Password not changed: the new password must have " + n + " characters").c_str());
    } else {
        Tell("密码未修改：确认密码与新密码不同",
             "Password not changed: the confirmation differs from the new password");
    }
}

void SystemPage::Verify() {
    std::string typed = Typed(kVerifyEdit);
    // Compared again at the click, since the button's state reflects the last edit and the stored
    // password may have changed since. A mismatch ends without a message.
    const bool matches = typed == SystemPassword();
    Wipe(typed);
    if (!matches) return;
    // The typed password equals the current one: it goes out as old and new.
    ParameterImage& image = Owner().Image();
    image.PasswordEntry().CopyFrom(L::password::kNewSystem, image.SystemBlock(),
                                   L::sys::kSystemPassword, L::sys::kSystemPasswordSize);
    Owner().SendCommand(CmdSystemPassword, 0);
    // The status is set only for an open link, and before ShowStoreRight, which reads it back
    // through StoreRight to open the mode controls and close the password check.
    if (!Owner().LinkOpen()) return;
    Owner().Link().state.deviceStatus.store(1);
    ShowStoreRight();
}

void SystemPage::ChangePassword(const PasswordGroup& group) {
    std::string& copy = this->*group.copy;
    // The copy is taken anew, so the old password is judged against the one stored now, even in
    // the panel group, where typing is compared with the earlier copy.
    Wipe(copy);
    copy = StoredPassword(group);
    std::string old = Typed(group.oldEdit);
    std::string fresh = Typed(group.newEdit);
    std::string confirm = Typed(group.confirmEdit);
    // The whole chain is checked again: an edit changed after the button was
    // enabled must not slip through.
    const bool oldMatches = old == copy;
    // The length must match exactly, not merely stay within the limit. size() counts UTF-8 bytes,
    // which equals the number of characters for ASCII text.
    const bool longEnough = fresh.size() == group.size;
    const bool ready = oldMatches && longEnough && confirm == fresh;
    if (ready) {
        // The command is sent with a code and a 0 only, so the new password has to be in its
        // PasswordEntry field before the call.
        TextToField(fresh, Owner().Image().PasswordEntry().Sub(group.entry, group.size));
        Owner().SendCommand(group.command, 0);
    }
    Wipe(old);
    Wipe(fresh);
    Wipe(confirm);
    // Told once the typed texts are wiped and the groups start again.
    if (ready) {
        // Resets both groups, so text half typed in the other one is lost as well. After a failed
        // attempt nothing is reset, and the user can correct the edit concerned.
        ResetPasswordGroups();
        Tell(group.changed.chinese, group.changed.english);
    } else {
        TellWhyNot(oldMatches, longEnough, group.size);
    }
}

// ---- Typing ---------------------------------------------------------------------------

bool SystemPage::PasswordTyped(int id, const std::string& text) {
    // Opens a group step by step: a matching old password enables the new one, a new one of the
    // right length enables the confirmation, and an equal confirmation enables the button. Each
    // edit sets the control after it and no other, so changing an earlier edit does not close
    // later steps; ChangePassword repeats the tests for that reason. Returns whether the id
    // belongs to a password group.
    for (const PasswordGroup& group : kPasswordGroups) {
        if (id == group.oldEdit) {
            // For the system password a change in the image counts at once; for the panel password
            // the text is held against the copy until that is renewed.
            const bool matches =
                group.oldAgainstStored ? text == StoredPassword(group) : text == this->*group.copy;
            Enable(group.newEdit, matches);
        } else if (id == group.newEdit) {
            Enable(group.confirmEdit, text.size() == group.size);
        } else if (id == group.confirmEdit) {
            std::string fresh = Typed(group.newEdit);
            Enable(group.modifyButton, text == fresh);
            Wipe(fresh);
        } else {
            continue;
        }
        return true;
    }
    return false;
}

void SystemPage::TextEdited(int id) {
    // Taken once and wiped on both ways out, as it may be a password. The name edit falls through
    // to the default, since Store reads the name itself.
    std::string text = Typed(id);
    if (PasswordTyped(id, text)) {
        Wipe(text);
        return;
    }
    switch (id) {
        case kVerifyEdit:
            Enable(kVerifyButton, text == SystemPassword());
            break;
        default:
            break;
    }
    Wipe(text);
}

// ---- Painting -------------------------------------------------------------------------

void SystemPage::paintEvent(QPaintEvent*) {
    // The panel is drawn first and the logo over it; the controls are child widgets, which Qt
    // paints on top of both. The bitmaps are asked for at the widget's own pixel ratio, so they
    // follow a move to a screen with another scale.
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const int panel =
        Owner().UiChinese() ? SystemArtwork::kPanelChinese : SystemArtwork::kPanelEnglish;
    painter.drawPixmap(SystemArtwork::kPanelOrigin, Artwork::Bitmap(panel, ratio));
    // Only the corner of the converted rectangle is used, which is why its size is given as 0 by
    // 0.
    painter.drawPixmap(DialogUnits::ToPixels(QRect(70, 198, 0, 0)).topLeft(),
                       Artwork::Bitmap(SystemArtwork::kLogo, ratio));
}

}  // namespace orv
