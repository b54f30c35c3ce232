// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the tab strip with the ten tabs over six page objects (the
// five output tabs share one), the master-volume bar (music, mic and effect
// level with their mute buttons), the easy / full mode selector, the status
// label, the connect and language buttons. It owns the link object, the
// connect flow with both transports, the progress window and the pages, and
// it is the one receiver of the link's notices, all handled on its thread.
//
// Keyboard: Enter and Escape never close anything here; they move the focus
// to the window itself, so that an edit with the focus commits its value.
// The About box is in the window's context menu and on F1 (the window system
// menu is not ours on every desktop).

#include <QLocale>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GestureMarks.h"
#include "app/MasterBar.h"
#include "app/PendingStatus.h"
#include "app/PresetFileActions.h"
#include "app/PresetFileDialog.h"
#include "app/PresetFolders.h"
#include "app/TuningCompare.h"
#include "app/UndoActions.h"
#include "history/EditHistory.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "link/Command.h"
#include "link/serial/PortEnumerator.h"
#include "link/usb/HidDevice.h"
#include "pages/kit/PageOwner.h"
#include "pages/kit/TabPage.h"
#include "session/CommandPresetLink.h"
#include "session/ConnectFlow.h"
#include "session/ConnectFlowOwner.h"
#include "session/ReconnectChoice.h"

class QComboBox;
class QMenu;
class QScrollBar;

namespace orv {

class BitmapButton;
class BitmapSlider;
class ValueLabel;
class MainTabStrip;
class Caption;
class ProgressWindow;
class SystemPage;
class EqInterchangeMenu;
class MeasurementWindow;
class QtLinkNotices;
class FrameClock;
class TimerFrameClock;

class MainWindow : public QWidget, public PageOwner, public ConnectFlowOwner {
    Q_OBJECT

public:
    static constexpr int kTabCount = 10;
    static constexpr int kSystemTab = 9;
    static constexpr std::size_t kPageCount = 6;
    // The page objects, in page order; tabs 4..8 share the output page.
    enum class PageSlot { Music, DynamicEq, Mic, Effects, Output, System };
    // Screens smaller than this get the resizable, scrolling window.
    static constexpr QSize kFullScreen{1366, 768};
    static constexpr QSize kSmallScreenWindow{1290, 740};

    struct Options {
        // Serial ports tried before the system's (pseudo-terminals and the like).
        std::vector<std::string> extraPorts;
        // The system's serial ports; the default lists them through libserialport.
        PortEnumerator enumerator;
        // The HID device of the USB bridges (not owned); null: the machine's,
        // through hidapi.
        HidDevice* usbDevice = nullptr;
        // Start-up language rule 0, 1 or 2; unset: the setting (AppSettings).
        std::optional<int> languageRule;
        // The system's default locale, read once at start: Chinese in China
        // starts the language rule 2 in Chinese.
        QLocale systemLocale{QLocale::C};
        // The screen the small-screen rule looks at; unset: the window's screen.
        std::optional<QSize> screenSize;
        // Where message boxes go; unset: a message box with an OK button.
        std::function<void(const QString& text, const QString& caption)> messageBox;
        // Post Notice::ConnectToggle at the end of the start-up (the connect flow
        // then runs as soon as the event loop does, or, for a window being
        // shown, once it is painted, but after `connectPaintWait` at the latest).
        bool connectAtStart = true;
        std::chrono::milliseconds connectPaintWait{500};
        // The link's delays (tests scale them down).
        std::optional<Pacing> pacing;
        // Where the link notes every frame sent and received (orv --trace; not
        // owned, outlives the window); null: no trace.
        FrameTrace* trace = nullptr;
        // Where the preset-file dialogs start.
        PresetFolders presetFolders;
        // Answers the preset-file dialogs with the chosen path (empty: cancelled);
        // unset: the standard file dialogs (PresetFileDialog::Run).
        std::function<QString(const PresetFileDialog::Request&)> fileDialog;
        // Answers the compare table (TuningCompare); unset: the real dialog.
        TuningCompare::CompareDialogFunction compareDialog;
        // Answers the reconnect question (nothing: disconnect, as Escape does);
        // unset: ReconnectDialog, modal over the window.
        std::function<std::optional<ReconnectChoice>(const ReconnectQuestion&)> reconnectQuestion;
        // The real question opens with its differences listed (for a picture of it).
        bool openDifferences = false;
        // The clock that ends a key or wheel burst; unset: the steady clock.
        GestureMarks::Clock gestureClock;
        // The frames at which the pages show what a drag changed (not owned,
        // outlives the window); null: a timer of one display frame.
        FrameClock* frameClock = nullptr;
    };

    MainWindow(ParameterImage& image, CurveModels& models, Options options,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- PageOwner ----------------------------------------------------------
    ParameterImage& Image() override { return image_; }
    CurveModels& Models() override { return models_; }
    Command& Link() override { return *link_; }
    FrameClock& Frames() override { return *frames_; }
    bool UiChinese() const override { return uiChinese_; }
    int FullMode() const override { return fullMode_; }
    int CurrentTab() const override { return currentTab_; }
    bool LinkOpen() const override { return link_->state.linkOpen.load(); }
    bool SendCommand(std::uint8_t code, int argument) override;
    void ArmProgress() override;
    void RefreshShownPage() override;
    void UpdateStatus(bool fullForm) override;
    void ClampEffectVolume() override;
    void ClampMicVolume() override;
    void ClampMusicVolume() override;
    // The preset files: a file dialog, then the file operation on the image.
    // Loads go to the processor when the link is open; a failure is shown in
    // a message box. ExportAllModes reads all stored modes from the processor
    // first (the save follows Notice::AllModesReceived); off-line it saves the
    // modes already in the image, and does nothing when there are none.
    // SaveAllModesFile saves only an image that holds all modes.
    bool SaveModeFile() override;
    bool LoadModeFile() override;
    bool SaveAllModesFile() override;
    bool LoadAllModesFile() override;
    bool ExportAllModes() override;
    void ShowMessage(const std::string& text) override;

    // ---- Main-window operations ------------------------------------------
    void ApplyLanguage();
    void ApplyMode();
    // Shows page `index` (0..9) and refreshes it; nothing when it is shown.
    void SelectTab(int index);
    // The read-back after the handshake: names, system block, current mode.
    void ReadEverything();
    // The connect button (and Notice::ConnectToggle).
    void ConnectToggle();
    // The language button: the other language.
    void ToggleLanguage();
    // The mode selector: 0 easy, 1 full.
    void SelectMode(int mode);
    // A notice of the link, on the window thread.
    void HandleNotice(const PostedNotice& notice);
    void ShowAbout();
    // Ctrl+Z / Ctrl+Shift+Z, Ctrl+Y and the context menu: the last gesture
    // taken back or made again, the shown page refreshed; false when there
    // was nothing to take back.
    bool Undo();
    bool Redo();
    EditHistory& History() { return *history_; }
    // The context menu's entries: "Undo music-a.eq.3.gain", or why there is
    // nothing to undo; "Redo …", or that there is nothing to redo. Asking ends
    // the gesture going on (the menu's own press has done so already).
    QString UndoText();
    // The context menu's entries, in the language shown: undo, redo, the
    // A/B comparison, About.
    void FillContextMenu(QMenu& menu);
    QString RedoText();
    // A/B and the compare table (context menu, F5, F6, F7).
    TuningCompare& Compare() { return *compare_; }

    // ---- ConnectFlowOwner ---------------------------------------------------
    void ShowLookup() override;
    void LinkClosed() override;
    bool AsksAboutUnsentChanges() const override { return true; }
    // SendCommandOwner
    void RefreshModeDisplay() override { UpdateStatus(true); }
    void OpenAllModesSave() override { SaveAllModesFile(); }

    // ---- Parts, for the program and its tests ------------------------------
    ConnectFlow& Flow() { return *flow_; }
    ProgressWindow& Progress() { return *progress_; }
    // The page of tab 0..9 (null outside), built first if its tab was never
    // chosen: a page not shown is built when it is first asked for.
    TabPage* Page(int tab);
    // Whether the page of tab 0..9 exists yet.
    bool PageBuilt(int tab) const;
    // The measurement window of the curve the shown page's graph draws, with
    // `files` loaded into it; null when the page shown has no graph.
    MeasurementWindow* OpenMeasurements(const QStringList& files = {});
    // Builds every page not built yet, as a first choice of its tab would.
    void BuildAllPages();
    MainTabStrip& Tabs() const { return *tabs_; }
    BitmapSlider& MasterSlider(int channel) const { return masterBar_->Slider(channel); }
    ValueLabel& MasterValue(int channel) const { return masterBar_->Value(channel); }
    BitmapButton& MasterMute(int channel) const { return masterBar_->Mute(channel); }
    Caption& MasterCaption(int channel) const { return masterBar_->CaptionOf(channel); }
    QString StatusText() const;
    PendingStatus& Pending() const { return *pending_; }
    BitmapButton& ConnectButton() const { return *connectButton_; }
    BitmapButton& LanguageButton() const { return *languageButton_; }
    QComboBox& ModeSelector() const { return *modeSelector_; }
    QScrollBar* VerticalScroll() const { return vScroll_; }
    QScrollBar* HorizontalScroll() const { return hScroll_; }
    QWidget& Canvas() const { return *canvas_; }
    bool SmallScreen() const { return smallScreen_; }
    // Notices handled so far, by message (tests and the screenshot wait for them).
    int NoticesHandled(Notice notice) const;

    // Master-volume channels in bar order: music, mic, effect.
    static constexpr MasterBar::Channel kMusic = MasterBar::kMusic, kMic = MasterBar::kMic,
                                        kEffect = MasterBar::kEffect;
    // The text of the status label on-line: the mode prefix ("16:", "F1:")
    // and the current mode's name without blanks at either end.
    static QString ModeStatusText(std::uint8_t modeNumber, const std::string& name);
    // The start-up language rule: uiChinese and whether the language button shows.
    struct LanguageStart {
        bool uiChinese = false;
        bool buttonVisible = false;
    };
    static LanguageStart LanguageRule(int rule, const QLocale& systemLocale);

signals:
    // The current mode arrived and the window shows it (Notice::RefreshAll handled).
    void modeShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab from the window's own controls into the page shown enters it at its
    // first stop (Shift+Tab at its last), then follows the page's order.
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The page object of tab 0..9.
    static PageSlot PageOfTab(int tab);
    // The graph menu of the curve the shown page draws; null when none.
    EqInterchangeMenu* ShownGraphMenu();
    void BuildControls();
    // The page object `slot`, built on its first use; a page built late gets
    // the language and mode shown, and is refreshed when it is shown.
    TabPage* PageAt(PageSlot slot);
    void SetUpSmallScreen(QSize screen);
    void LayOutScrollBars();
    void ScrollTo(int x, int y);
    void ShowMessageBox(const std::string& text, const std::string& caption);
    // Notice::ReadBackHeld: asks whose values count and carries out the answer.
    void AskAboutHeldReadBack();
    std::optional<ReconnectChoice> AskReconnectQuestion(const ReconnectQuestion& question);
    QString Text(const char* chinese, const char* english) const;

    ParameterImage& image_;
    CurveModels& models_;
    Options options_;
    std::unique_ptr<HidDevice> ownUsbDevice_;
    std::unique_ptr<TimerFrameClock> ownFrames_;
    FrameClock* frames_ = nullptr;
    std::unique_ptr<QtLinkNotices> notices_;
    std::unique_ptr<Command> link_;
    std::unique_ptr<ConnectFlow> flow_;
    std::unique_ptr<CommandPresetLink> presetLink_;
    std::unique_ptr<EditHistory> history_;
    std::unique_ptr<UndoActions> undo_;
    std::unique_ptr<PresetFileActions> presetFiles_;
    std::unique_ptr<MasterBar> masterBar_;

    bool uiChinese_ = false;
    int fullMode_ = 0;
    int currentTab_ = 8;
    bool smallScreen_ = false;
    // The first paint: the icon and a connect asked for before it follow it.
    bool painted_ = false;
    bool connectWhenPainted_ = false;
    std::map<Notice, int> noticeCounts_;

    QWidget* canvas_ = nullptr;
    MainTabStrip* tabs_ = nullptr;
    std::array<TabPage*, kPageCount> pages_{};  // null until built
    SystemPage* systemPage_ = nullptr;
    QComboBox* modeSelector_ = nullptr;
    Caption* status_ = nullptr;
    PendingStatus* pending_ = nullptr;
    BitmapButton* connectButton_ = nullptr;
    BitmapButton* languageButton_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QPoint scrolled_{1, 1};  // the bars' last positions
    ProgressWindow* progress_ = nullptr;
    TuningCompare* compare_ = nullptr;
    QString statusBase_;  // the status text before the A/B suffix
    // The reconnect question while it is open (closed when the link breaks).
    QDialog* reconnectDialog_ = nullptr;
    // The tool's values are being sent after a reconnect: when the switch
    // ends, the history starts again from there, as after a read-back.
    bool barrierAfterSwitch_ = false;
};

}  // namespace orv
