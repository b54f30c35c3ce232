// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <utility>

#include "app/AboutBox.h"
#include "app/AppSettings.h"
#include "app/BackgroundCanvas.h"
#include "app/PlaceholderPage.h"
#include "app/ProgressWindow.h"
#include "app/QtLinkNotices.h"
#include "app/ReconnectDialog.h"
#include "controls/Artwork.h"
#include "controls/BitmapButton.h"
#include "controls/Caption.h"
#include "controls/ControlAccessibility.h"
#include "controls/DialogUnits.h"
#include "controls/MainTabStrip.h"
#include "controls/TimerFrameClock.h"
#include "dsp/TextFields.h"
#include "eqview/EqGraph.h"
#include "eqview/EqInterchangeMenu.h"
#include "eqview/MeasurementWindow.h"
#include "image/ImageLayout.h"
#include "link/BulkTransfer.h"
#include "link/usb/HidapiDevice.h"
#include "pages/OutputPage.h"
#include "pages/SystemPage.h"
#include "pages/channel/DynamicEqPage.h"
#include "pages/channel/MicPage.h"
#include "pages/channel/MusicPage.h"
#include "pages/effects/EffectsPage.h"
#include "presets/AllModesFile.h"

namespace orv {

namespace {

namespace sys = layout::sys;

// The window and its controls, in dialog units.
constexpr int kDialogWidth = 723, kDialogHeight = 373;
constexpr int kIcon = 128;
constexpr int kButtonFace = 152, kButtonFaceChecked = 154;
constexpr QRgb kStatusColour = 0xFFFFFF;
constexpr QRgb kTabBackColour = 0xFFFFFF;
constexpr int kTabDrawMode = 2;
// The pages fill the tab strip's client area less 1 pixel left, right and
// bottom and 21 at the top (the tab row).
constexpr int kPageInset = 1, kPageTop = 21;

struct TabName {
    const char* chinese;
    const char* english;
};
constexpr TabName kTabNames[MainWindow::kTabCount] = {
    {"音乐", "Music"},    {"动态均衡", "DEQ"}, {"话筒", "Mic"},   {"效果", "Effect"},
    {"主输出", "Main"},   {"中置", "Center"},  {"超低音", "SUB"}, {"后置", "Rear"},
    {"环绕", "Surround"}, {"系统", "System"},
};

// The page objects in page order, each made by its factory when it is first
// needed; a page without one shows a placeholder with its name until its
// class is written.
template <class Page>
TabPage* Make(PageOwner& owner, QWidget* parent) {
    return new Page(owner, parent);
}
struct PageRow {
    TabName name;
    TabPage* (*make)(PageOwner&, QWidget*);
};
// clang-format off
constexpr PageRow kPages[MainWindow::kPageCount] = {
    {{"音乐", "Music"}, &Make<MusicPage>},
    {{"动态均衡", "Dynamic EQ"}, &Make<DynamicEqPage>},
    {{"话筒", "Mic"}, &Make<MicPage>},
    {{"效果", "Effect"}, &Make<EffectsPage>},
    {{"输出", "Outputs"}, &Make<OutputPage>},
    {{"系统", "System"}, &Make<SystemPage>},
};
// clang-format on
using enum MainWindow::PageSlot;
// The page of each tab: the five output tabs share the output page.
constexpr MainWindow::PageSlot kPageOfTab[MainWindow::kTabCount] = {
    Music, DynamicEq, Mic, Effects, Output, Output, Output, Output, Output, System,
};
static_assert(kPages[static_cast<std::size_t>(System)].make == &Make<SystemPage>,
              "the main window hands the system page the levels and the system block");

const char* const kTitleChinese = "多功能音频处理器 SV-1.05";
const char* const kTitleEnglish = "QX Muti-Purpose Audio Processor SV-1.05";
const char* const kInitialStatus = "当前程序名称";

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Dialog units to pixels.
QRect Dlu(int x, int y, int w, int h) {
    return DialogUnits::ToPixels(QRect(x, y, w, h));
}
QSize DluSize(int w, int h) {
    return DialogUnits::ToPixels(QSize(w, h));
}

}  // namespace

// ---- Construction ------------------------------------------------------------

MainWindow::MainWindow(ParameterImage& image, CurveModels& models, Options options, QWidget* parent)
    : QWidget(parent), image_(image), models_(models), options_(std::move(options)) {
    if (options_.frameClock) {
        frames_ = options_.frameClock;
    } else {
        ownFrames_ = std::make_unique<TimerFrameClock>();
        frames_ = ownFrames_.get();
    }
    // Screen readers meet the window as the application's frame.
    ControlAccessibility::MarkAsFrame(this);
    // The link: its notices come to this window's thread.
    QtLinkNotices::Receiver receiver;
    receiver.notice = [this](const PostedNotice& notice) { HandleNotice(notice); };
    receiver.message = [this](const LinkMessage& message) {
        ShowMessageBox(message.In(uiChinese_), kLinkMessageCaption);
    };
    receiver.progressArmed = [this](int steps) {
        if (progress_) progress_->ShowProgress(steps);
    };
    receiver.progressStep = [this](int step) {
        if (progress_) progress_->SetProgress(step);
    };
    receiver.progressBusy = [this] {
        if (progress_) progress_->ShowBusy();
    };
    notices_ = std::make_unique<QtLinkNotices>(this, std::move(receiver));
    link_ = std::make_unique<Command>(image_, *notices_);
    if (options_.pacing) link_->pacing = *options_.pacing;
    link_->trace = options_.trace;
    HidDevice* usbDevice = options_.usbDevice;
    if (usbDevice == nullptr) {
        ownUsbDevice_ = std::make_unique<HidapiDevice>();
        usbDevice = ownUsbDevice_.get();
    }
    flow_ =
        std::make_unique<ConnectFlow>(*link_, *usbDevice, *this, std::move(options_.enumerator));
    flow_->SetExtraPorts(options_.extraPorts);
    presetLink_ = std::make_unique<CommandPresetLink>(*link_, *this);

    // The About item is in the context menu and on F1. The icon comes once
    // the window is first painted (eventFilter): its pictures take a few
    // milliseconds to decode, and the desktop shows it beside the window.
    setFont(DialogUnits::Font());
    setFocusPolicy(Qt::ClickFocus);
    auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(about, &QShortcut::activated, this, &MainWindow::ShowAbout);
    // Ctrl+Tab / Ctrl+Page Down and Ctrl+Shift+Tab / Ctrl+Page Up go to the
    // next and the previous tab, round, with the keyboard on the tab strip,
    // from where Tab goes on into the page.
    const auto tabKey = [this](QKeySequence keys, int step) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, step] {
            SelectTab((currentTab_ + step + kTabCount) % kTabCount);
            tabs_->setFocus(Qt::ShortcutFocusReason);
        });
    };
    tabKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    tabKey(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    tabKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    tabKey(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
    history_ = std::make_unique<EditHistory>(image_);
    UndoActions::Owner undoOwner;
    undoOwner.uiChinese = [this] { return uiChinese_; };
    undoOwner.refresh = [this] { RefreshShownPage(); };
    undoOwner.finishSwitch = [this] { compare_->FinishSwitch(); };
    undo_ = std::make_unique<UndoActions>(*history_, link_->linkLock, *this, std::move(undoOwner));
    PresetFileActions::Owner fileOwner;
    fileOwner.uiChinese = [this] { return uiChinese_; };
    fileOwner.linkOpen = [this] { return LinkOpen(); };
    fileOwner.refresh = [this] { RefreshShownPage(); };
    fileOwner.updateStatus = [this] { UpdateStatus(true); };
    fileOwner.message = [this](const QString& text) {
        ShowMessageBox(text.toStdString(), windowTitle().toStdString());
    };
    presetFiles_ =
        std::make_unique<PresetFileActions>(image_, *presetLink_, *history_, options_.presetFolders,
                                            options_.fileDialog, *this, std::move(fileOwner));

    TuningCompare::Owner compareOwner;
    compareOwner.uiChinese = [this] { return uiChinese_; };
    compareOwner.refresh = [this] { RefreshShownPage(); };
    compareOwner.statusChanged = [this] {
        UpdateStatus(true);
        // A tuning switched in stage by stage is one step, however long it takes.
        if (compare_->Slots().Switch().Running()) {
            history_->Hold();
            return;
        }
        history_->Release();
        // The tool's values sent after a reconnect are where the processor
        // now stands: no undo reaches behind them, as after a read-back.
        if (std::exchange(barrierAfterSwitch_, false)) history_->Barrier(HistoryBarrier::ReadBack);
    };
    // Each change of the A/B pair is a step of its own, with the pair before
    // and after it: undo and redo give the labels and the kept tuning back
    // together with the current mode, so neither tuning is lost.
    compareOwner.beginStep = [this](const char* chinese, const char* english) {
        history_->Mark(StepName{chinese, english}, GestureName::Always);
    };
    compareOwner.endStep = [this](const SlotState& before, const SlotState& after) {
        history_->NoteSlots(before, after);
        if (!compare_->Slots().Switch().Running()) history_->Mark();
    };
    compareOwner.chooseModeFile = [this] {
        return presetFiles_->Choose(PresetFileDialog::Kind::Open, false);
    };
    compareOwner.message = [this](const QString& text) {
        ShowMessageBox(text.toStdString(), windowTitle().toStdString());
    };
    compareOwner.compareDialog = options_.compareDialog;
    compare_ = new TuningCompare(*this, *link_, std::move(compareOwner));
    history_->SetSlotRestorer([this](const SlotState& state) {
        compare_->Slots().Restore(state);
        UpdateStatus(true);
    });

    const int rule = options_.languageRule.value_or(AppSettings::LanguageRule());
    const LanguageStart start = LanguageRule(rule, options_.systemLocale);
    uiChinese_ = start.uiChinese;

    BuildControls();
    languageButton_->setVisible(start.buttonVisible);

    // The system page is shown first, and is the only page built before the
    // window is painted; the others are built when they are first asked for.
    systemPage_ = static_cast<SystemPage*>(PageAt(PageSlot::System));
    tabs_->SetCurSel(8);
    currentTab_ = 8;
    SelectTab(kSystemTab);
    tabs_->SetCurSel(kSystemTab);

    ApplyLanguage();

    // Published: the link may post to the window from now on.
    notices_->SetMainWindow(true);
    ProgressWindow::Sources sources;
    sources.uiChinese = [this] { return uiChinese_; };
    sources.bulkBusy = [this] { return link_->state.bulkBusy.load(); };
    sources.deviceSearch = [this] { return flow_->DeviceSearch(); };
    progress_ = new ProgressWindow(this, std::move(sources));
    qApp->installEventFilter(this);
    // Whatever the start-up wrote is no step; the gestures start here.
    history_->Barrier(HistoryBarrier::None);
    qApp->installEventFilter(new GestureMarks(*history_, options_.gestureClock, this));
    if (options_.connectAtStart) notices_->Post({Notice::ConnectToggle});

    // Small screens get the resizable, scrolling window.
    QSize screen = options_.screenSize.value_or(QSize());
    QSize available = screen;
    if (!options_.screenSize) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            screen = s->size();
            available = s->availableGeometry().size();
        }
    }
    if (screen.width() < kFullScreen.width() || screen.height() < kFullScreen.height())
        SetUpSmallScreen(available);
    else
        setFixedSize(canvas_->size());
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    notices_->SetMainWindow(false);
    // The workers end and the devices close before anything they use goes.
    flow_.reset();
    // The pages go before the frame clock their strips and graph reports use.
    for (TabPage*& page : pages_) {
        delete page;
        page = nullptr;
    }
    systemPage_ = nullptr;
}

void MainWindow::BuildControls() {
    // The background: the top bar above the tab strip, a well behind each
    // master channel and the status display.
    canvas_ = new BackgroundCanvas(Dlu(0, 0, 1, 16).height(),
                                   {Dlu(2, 1, 134, 13), Dlu(141, 1, 134, 13), Dlu(279, 1, 146, 13)},
                                   Dlu(487, 1, 118, 13), this);
    canvas_->setGeometry(QRect(QPoint(0, 0), DluSize(kDialogWidth, kDialogHeight)));

    masterBar_ = std::make_unique<MasterBar>(image_, *canvas_);

    modeSelector_ = new QComboBox(canvas_);
    modeSelector_->setObjectName(QStringLiteral("modeSelector1025"));
    modeSelector_->setGeometry(Dlu(428, 2, 56, 12));
    modeSelector_->addItem(Utf8("简易模式"));
    modeSelector_->addItem(Utf8("全功能模式"));
    connect(modeSelector_, &QComboBox::activated, this, &MainWindow::SelectMode);

    statusBase_ = Utf8(kInitialStatus);
    status_ = new Caption(canvas_, statusBase_, 3830);
    status_->setGeometry(Dlu(490, 3, 113, 9));
    status_->SetTextColor(QColor::fromRgb(kStatusColour));
    status_->SetHeight(13);

    auto textButton = [&](int id, const char* caption, QRect rect) {
        auto* button = new BitmapButton(Utf8(caption), canvas_, id);
        button->SetBitmaps(kButtonFace, kButtonFace, kButtonFace, kButtonFaceChecked,
                           kButtonFaceChecked, kButtonFaceChecked);
        const QColor text = QColor::fromRgb(Artwork::kCaption);
        button->SetTextColours({text, text, text, text, text, text});
        button->setGeometry(rect);
        // Reached by Tab; a click leaves the focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };
    connectButton_ = textButton(3831, "连接", Dlu(608, 1, 50, 14));
    connect(connectButton_, &BitmapButton::clicked, this, &MainWindow::ConnectToggle);
    languageButton_ = textButton(3832, "中英文", Dlu(666, 1, 50, 14));
    connect(languageButton_, &BitmapButton::clicked, this, &MainWindow::ToggleLanguage);

    MainTabStrip::SetStyleBits(true, MainTabStrip::kAllStyles);
    tabs_ = new MainTabStrip(canvas_, 1028);
    tabs_->SetBackColour(QColor::fromRgb(kTabBackColour));
    tabs_->SetDrawMode(kTabDrawMode);
    tabs_->setGeometry(Dlu(2, 16, 720, 358).intersected(canvas_->rect()));
    for (const TabName& name : kTabNames) tabs_->AddTab(Utf8(name.chinese));
    connect(tabs_, &TabStrip::currentChanged, this, &MainWindow::SelectTab);

    // What has reached the processor: at the free right end of the tab row,
    // level with the tab names, ending where the pages end.
    auto* pendingCaption = new Caption(canvas_, QString(), 3833);
    const QRect tabRow(tabs_->geometry().topLeft(), QSize(tabs_->width(), kPageTop));
    // The tab names sit low in their row: the selected tab stands taller.
    constexpr int kTabTextDrop = 5;
    pendingCaption->setGeometry(
        QRect(QPoint(Dlu(487, 0, 0, 0).left(), tabRow.top() + kTabTextDrop),
              QPoint(tabRow.right() - Dlu(0, 0, 4, 0).width(), tabRow.bottom())));
    pendingCaption->SetAlignment(Qt::AlignRight);
    pendingCaption->SetTextColor(QColor::fromRgb(Artwork::kCaption));
    pendingCaption->SetHeight(12);
    pendingCaption->raise();
    pending_ = new PendingStatus(image_, *pendingCaption, this);
}

TabPage* MainWindow::PageAt(PageSlot slot) {
    const auto p = static_cast<std::size_t>(slot);
    if (pages_[p]) return pages_[p];
    const PageRow& entry = kPages[p];
    TabPage* page = entry.make
                        ? entry.make(*this, tabs_)
                        : new PlaceholderPage(*this, entry.name.chinese, entry.name.english, tabs_);
    page->setGeometry(tabs_->rect().adjusted(kPageInset, kPageTop, -kPageInset, -kPageInset));
    page->hide();
    pages_[p] = page;
    page->ApplyLanguage();
    page->ApplyMode();
    return page;
}

bool MainWindow::PageBuilt(int tab) const {
    if (tab < 0 || tab >= kTabCount) return false;
    return pages_[static_cast<std::size_t>(PageOfTab(tab))] != nullptr;
}

void MainWindow::BuildAllPages() {
    for (int tab = 0; tab < kTabCount; ++tab) Page(tab);
}

// ---- Small screens ------------------------------------------------------------

void MainWindow::SetUpSmallScreen(QSize available) {
    smallScreen_ = true;
    // Never larger than the screen's free area: scroll bars off the screen
    // could not be reached.
    resize(available.isValid() ? kSmallScreenWindow.boundedTo(available) : kSmallScreenWindow);
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    connect(vScroll_, &QScrollBar::valueChanged, this,
            [this](int y) { ScrollTo(scrolled_.x(), y); });
    connect(hScroll_, &QScrollBar::valueChanged, this,
            [this](int x) { ScrollTo(x, scrolled_.y()); });
    LayOutScrollBars();
}

void MainWindow::LayOutScrollBars() {
    if (!smallScreen_) return;
    const int barW = vScroll_->sizeHint().width();
    const int barH = hScroll_->sizeHint().height();
    const int clientW = std::max(1, width() - barW);
    const int clientH = std::max(1, height() - barH);
    vScroll_->setGeometry(clientW, 0, barW, clientH);
    hScroll_->setGeometry(0, clientH, clientW, barH);
    // Ranges: page = client height / 100 (width / 50), maximum = 15 (20)
    // pages, and the last reachable position maximum - page + 1; a position
    // moves the contents by that many pixels. Where the contents stick out
    // further than that (a large dialog font), the range reaches their end.
    const int vPage = std::max(1, clientH / 100);
    const int hPage = std::max(1, clientW / 50);
    const int vTravel = std::max(vPage * 14, canvas_->height() - clientH);
    const int hTravel = std::max(hPage * 19, canvas_->width() - clientW);
    vScroll_->setPageStep(vPage);
    hScroll_->setPageStep(hPage);
    vScroll_->setRange(1, 1 + vTravel);
    hScroll_->setRange(1, 1 + hTravel);
    vScroll_->setSingleStep(1);
    hScroll_->setSingleStep(1);
}

void MainWindow::ScrollTo(int x, int y) {
    canvas_->move(canvas_->pos() - QPoint(x - scrolled_.x(), y - scrolled_.y()));
    scrolled_ = QPoint(x, y);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutScrollBars();
}

// ---- Language, mode, tabs -------------------------------------------------

QString MainWindow::Text(const char* chinese, const char* english) const {
    return Utf8(uiChinese_ ? chinese : english);
}

MainWindow::LanguageStart MainWindow::LanguageRule(int rule, const QLocale& systemLocale) {
    switch (rule) {
        case 1:
            return {true, false};
        case 2:
            return {systemLocale.language() == QLocale::Chinese &&
                        systemLocale.territory() == QLocale::China,
                    true};
        default:
            return {false, false};
    }
}

void MainWindow::ApplyLanguage() {
    for (int t = 0; t < kTabCount; ++t)
        tabs_->SetTabText(t, Text(kTabNames[t].chinese, kTabNames[t].english));
    masterBar_->ApplyLanguage(uiChinese_);
    languageButton_->setText(uiChinese_ ? QStringLiteral("English") : Utf8("中文"));
    setWindowTitle(Text(kTitleChinese, kTitleEnglish));
    modeSelector_->clear();
    modeSelector_->addItem(Text("简易模式", "Easy Mode"));
    modeSelector_->addItem(Text("全功能模式", "Full Mode"));
    modeSelector_->setCurrentIndex(fullMode_);
    // Named for its two items: the system page has a list of device modes.
    modeSelector_->setAccessibleName(Text("简易/全功能模式", "Easy / Full Mode"));
    tabs_->setAccessibleName(Text("页面", "Pages"));
    UpdateStatus(false);
    for (TabPage* page : pages_)
        if (page) page->ApplyLanguage();
    update();
}

void MainWindow::ToggleLanguage() {
    uiChinese_ = !uiChinese_;
    ApplyLanguage();
}

void MainWindow::ApplyMode() {
    for (TabPage* page : pages_)
        if (page) page->ApplyMode();
    update();
}

void MainWindow::SelectMode(int mode) {
    if (mode < 0 || mode > 1) return;
    fullMode_ = mode;
    ApplyMode();
}

MainWindow::PageSlot MainWindow::PageOfTab(int tab) {
    return kPageOfTab[static_cast<std::size_t>(tab)];
}

bool MainWindow::focusNextPrevChild(bool next) {
    QWidget* focused = QApplication::focusWidget();
    TabPage* page = tabs_ ? Page(tabs_->GetCurSel()) : nullptr;
    if (focused && page && page->isVisible() && !page->isAncestorOf(focused)) {
        // Where the window's own order would go next.
        QWidget* w = focused;
        for (int guard = 0; guard < 10000; ++guard) {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == focused) break;
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
                !w->focusProxy()) {
                if (page->isAncestorOf(w) && page->FocusEdge(next)) return true;
                break;
            }
        }
    }
    return QWidget::focusNextPrevChild(next);
}

TabPage* MainWindow::Page(int tab) {
    if (tab < 0 || tab >= kTabCount) return nullptr;
    return PageAt(PageOfTab(tab));
}

void MainWindow::SelectTab(int index) {
    if (index < 0 || index >= kTabCount || index == currentTab_) return;
    currentTab_ = index;
    notices_->SetSystemPageShown(index == kSystemTab);
    tabs_->SetCurSel(index);
    TabPage* shown = Page(index);
    for (TabPage* page : pages_)
        if (page && page != shown) page->hide();
    RefreshShownPage();
}

void MainWindow::RefreshShownPage() {
    TabPage* page = Page(currentTab_);
    page->show();
    page->Refresh();
    masterBar_->Reload();
    modeSelector_->setCurrentIndex(fullMode_);
    ApplyMode();
}

// ---- Status -------------------------------------------------------------------

QString MainWindow::ModeStatusText(std::uint8_t modeNumber, const std::string& name) {
    const QString prefix = modeNumber <= 16 ? QStringLiteral("%1:").arg(modeNumber)
                                            : QStringLiteral("F%1:").arg(modeNumber - 16);
    return prefix + QString::fromUtf8(name);
}

void MainWindow::UpdateStatus(bool fullForm) {
    const bool online = LinkOpen();
    connectButton_->SetChecked(online);
    if (online) {
        connectButton_->setText(Text("断开", "Disconnect"));
        if (fullForm) {
            const std::string name =
                FieldToText(image_.CurrentMode().Sub(layout::mode::kName, layout::mode::kNameSize));
            statusBase_ = ModeStatusText(image_.SystemBlock().Get(sys::kLastMode), name);
        }
    } else {
        connectButton_->setText(Text("联机", "Connect"));
        statusBase_ = Text("脱机", "Off Line");
    }
    // Which of A and B plays, once a B was kept.
    status_->SetText(statusBase_ + (compare_ ? compare_->StatusSuffix() : QString()));
    if (pending_) pending_->Refresh(uiChinese_, online);
}

QString MainWindow::StatusText() const {
    return status_->Text();
}

// ---- Master volume --------------------------------------------------------

void MainWindow::ClampEffectVolume() {
    masterBar_->Clamp(MasterBar::kEffect);
}
void MainWindow::ClampMicVolume() {
    masterBar_->Clamp(MasterBar::kMic);
}
void MainWindow::ClampMusicVolume() {
    masterBar_->Clamp(MasterBar::kMusic);
}

// ---- Link ----------------------------------------------------------------------

void MainWindow::ConnectToggle() {
    flow_->Toggle();
}

void MainWindow::ReadEverything() {
    flow_->ReadEverything();
}

bool MainWindow::SendCommand(std::uint8_t code, int argument) {
    const bool sent = orv::SendCommand(*link_, code, argument, *this);
    // The processor's mode replaces the tool's: no undo reaches behind it.
    if (code == CmdRecallMode) history_->Barrier(HistoryBarrier::Recall);
    if (code == CmdStoreMode) history_->Barrier(HistoryBarrier::Store);
    return sent;
}

void MainWindow::ArmProgress() {
    orv::ArmProgress(*link_);
}

void MainWindow::ShowLookup() {
    progress_->ShowLookup();
}

void MainWindow::LinkClosed() {
    // Nobody can answer for a link that is gone: the tool keeps its values.
    if (reconnectDialog_) reconnectDialog_->reject();
    compare_->LinkClosed();
    progress_->HideBusy();
    UpdateStatus(true);
    if (currentTab_ == kSystemTab) systemPage_->Refresh();
}

void MainWindow::HandleNotice(const PostedNotice& notice) {
    ++noticeCounts_[notice.notice];
    switch (notice.notice) {
        case Notice::ConnectToggle:
            // A window on its way to the screen is painted first: the lookup
            // display the connect opens belongs over a window that shows. A
            // window the desktop keeps hidden (minimised, on another
            // workspace) is not waited for long.
            if (isVisible() && !painted_) {
                connectWhenPainted_ = true;
                QTimer::singleShot(options_.connectPaintWait, this, [this] {
                    if (std::exchange(connectWhenPainted_, false)) ConnectToggle();
                });
                break;
            }
            ConnectToggle();
            break;
        case Notice::LinkFailed:
        case Notice::ProcessorAnswered:
            flow_->HandleNotice(notice);
            break;
        case Notice::SystemReceived:
            history_->Barrier(HistoryBarrier::ReadBack);
            if (currentTab_ == kSystemTab) systemPage_->RefreshSystemValues();
            masterBar_->Reload();
            break;
        case Notice::RefreshAll:
            history_->Barrier(HistoryBarrier::ReadBack);
            models_.ApplyPending();
            RefreshShownPage();
            UpdateStatus(true);
            // An A/B switch the link broke off goes on from what was read back.
            compare_->ReadBackArrived();
            emit modeShown();
            break;
        case Notice::AllModesReceived:
            // The export saves only modes the processor sent on this link;
            // a wrong answer to any read has ended the link before this.
            if (link_->arrived.MissingForAllModesFile()) break;
            AllModesFile::AllModesReceived(image_, *presetLink_);
            SaveAllModesFile();
            break;
        case Notice::LevelsReceived:
            systemPage_->ShowLevels(notice.replyCode);
            image_.levelArmed = true;
            break;
        case Notice::ReadBackHeld:
            AskAboutHeldReadBack();
            break;
        default:
            break;
    }
}

void MainWindow::AskAboutHeldReadBack() {
    const std::optional<ReconnectQuestion> question = HeldQuestion(*link_);
    if (!question) return;  // the link closed before the notice came
    // Changes that reached the processor after all (only their answers were
    // lost) leave nothing to choose between.
    std::optional<ReconnectChoice> choice = ReconnectChoice::UseProcessor;
    if (!question->differences.empty()) {
        // On-line now, with the tool's values still shown behind the question.
        UpdateStatus(true);
        choice = AskReconnectQuestion(*question);
    }
    if (!choice) {
        // Neither: back off-line with the tool's values, still pending.
        if (LinkOpen()) flow_->Disconnect();
        return;
    }
    TuningSwitch& switcher = compare_->Slots().Switch();
    // False when the link closed while the question was open.
    if (!ResolveHeldReadBack(*link_, *choice, switcher)) return;
    if (*choice == ReconnectChoice::UseProcessor) return;  // the read-back's notices follow
    history_->Barrier(HistoryBarrier::ReadBack);
    barrierAfterSwitch_ = switcher.Running();
    models_.ApplyPending();
    // Refreshes the page and the status, and moves the switch on.
    compare_->SwitchStarted();
    emit modeShown();
}

std::optional<ReconnectChoice> MainWindow::AskReconnectQuestion(const ReconnectQuestion& question) {
    if (options_.reconnectQuestion) return options_.reconnectQuestion(question);
    ReconnectDialog dialog(question, uiChinese_, this);
    if (options_.openDifferences) dialog.ShowDifferences();
    reconnectDialog_ = &dialog;
    dialog.exec();
    reconnectDialog_ = nullptr;
    return dialog.Choice();
}

int MainWindow::NoticesHandled(Notice notice) const {
    auto it = noticeCounts_.find(notice);
    return it == noticeCounts_.end() ? 0 : it->second;
}

void MainWindow::ShowMessage(const std::string& text) {
    ShowMessageBox(text, windowTitle().toStdString());
}

void MainWindow::ShowMessageBox(const std::string& text, const std::string& caption) {
    const QString t = QString::fromUtf8(text), c = QString::fromUtf8(caption);
    if (options_.messageBox) {
        options_.messageBox(t, c);
        return;
    }
    QMessageBox box(QMessageBox::Information, c, t, QMessageBox::NoButton, this);
    box.addButton(Text("确定", "OK"), QMessageBox::AcceptRole);
    box.exec();
}

// ---- Preset files ------------------------------------------------------------

bool MainWindow::SaveModeFile() {
    return presetFiles_->SaveModeFile();
}
bool MainWindow::LoadModeFile() {
    return presetFiles_->LoadModeFile();
}
bool MainWindow::SaveAllModesFile() {
    return presetFiles_->SaveAllModesFile();
}
bool MainWindow::LoadAllModesFile() {
    return presetFiles_->LoadAllModesFile();
}
bool MainWindow::ExportAllModes() {
    return presetFiles_->ExportAllModes();
}

// ---- Keyboard, About ---------------------------------------------------------

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!painted_ && watched == canvas_ && event->type() == QEvent::Paint) {
        painted_ = true;
        // On a timer rather than posted: what was posted while the window was
        // painted goes first, and none of this holds up the paint.
        QTimer::singleShot(std::chrono::milliseconds(1), this, [this] {
            setWindowIcon(Artwork::Icon(kIcon));
            if (std::exchange(connectWhenPainted_, false)) ConnectToggle();
        });
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    setFocus(Qt::OtherFocusReason);
    return true;
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    FillContextMenu(menu);
    menu.exec(event->globalPos());
}

void MainWindow::FillContextMenu(QMenu& menu) {
    undo_->AddMenuItems(menu);
    menu.addSeparator();
    // The measurements of the curve the shown page's graph draws.
    EqInterchangeMenu* graphMenu = ShownGraphMenu();
    QAction* measurement = menu.addAction(Text("测量…", "Measurement…"), this, [graphMenu] {
        if (graphMenu) graphMenu->OpenMeasurements();
    });
    measurement->setEnabled(graphMenu != nullptr);
    menu.addSeparator();
    compare_->AddMenuItems(menu);
    menu.addSeparator();
    menu.addAction(Text("关于(&A)...", "&About..."), this, &MainWindow::ShowAbout);
}

EqInterchangeMenu* MainWindow::ShownGraphMenu() {
    TabPage* page = PageBuilt(currentTab_) ? Page(currentTab_) : nullptr;
    if (!page) return nullptr;
    for (EqGraph* graph : page->findChildren<EqGraph*>())
        if (graph->isVisible() && graph->Model())
            if (auto* m = graph->findChild<EqInterchangeMenu*>(QString(), Qt::FindDirectChildrenOnly))
                return m;
    return nullptr;
}

MeasurementWindow* MainWindow::OpenMeasurements(const QStringList& files) {
    EqInterchangeMenu* graphMenu = ShownGraphMenu();
    MeasurementWindow* shown = graphMenu ? graphMenu->OpenMeasurements() : nullptr;
    if (shown)
        for (const QString& file : files) shown->AddFile(file);
    return shown;
}

// ---- Undo and redo ----------------------------------------------------------

bool MainWindow::Undo() {
    return undo_->Undo();
}
bool MainWindow::Redo() {
    return undo_->Redo();
}
QString MainWindow::UndoText() {
    return undo_->UndoText();
}
QString MainWindow::RedoText() {
    return undo_->RedoText();
}

void MainWindow::ShowAbout() {
    AboutBox about(uiChinese_, this);
    about.exec();
}

}  // namespace orv
