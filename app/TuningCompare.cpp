// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TuningCompare.h"

#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QWidget>
#include <filesystem>
#include <mutex>

#include "app/CompareDialog.h"
#include "image/ImageLayout.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

// Turns keys and menu entries into changes of the A/B pair and into a table of differences, and
// carries the resulting switch to its end. A change runs on slots_; Switched then shows it and
// starts the timer if a switch is running, and Tick advances that switch until it reports Idle.
// Both comparisons build a ParameterSource and meet in Compare, which feeds the checked mode
// parameters into the same switch. Of the owner's callbacks only beginStep, endStep and
// compareDialog are tested before the call, so the others must be set.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString LabelText(TuningSlots::Label label) {
    return label == TuningSlots::Label::A ? QStringLiteral("A") : QStringLiteral("B");
}

TuningSlots::Label Other(TuningSlots::Label label) {
    return label == TuningSlots::Label::A ? TuningSlots::Label::B : TuningSlots::Label::A;
}

// The pause between two looks at whether the processor has everything.
constexpr int kSwitchLookMs = 50;

}  // namespace

TuningCompare::TuningCompare(QWidget& window, Command& link, Owner owner)
    : QObject(&window), window_(window), link_(link), owner_(std::move(owner)), slots_(link) {
    timer_.setInterval(kSwitchLookMs);
    connect(&timer_, &QTimer::timeout, this, &TuningCompare::Tick);
    auto key = [this](Qt::Key k, void (TuningCompare::*action)()) {
        auto* shortcut = new QShortcut(QKeySequence(k), &window_);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    key(Qt::Key_F5, &TuningCompare::KeepAsB);
    key(Qt::Key_F6, &TuningCompare::Swap);
    // F7 needs a lambda: CompareWithFile returns bool and does not fit the void member pointer
    // that key takes.
    auto* compare = new QShortcut(QKeySequence(Qt::Key_F7), &window_);
    connect(compare, &QShortcut::activated, this, [this] { CompareWithFile(); });
}

QString TuningCompare::Text(const char* chinese, const char* english) const {
    return Utf8(owner_.uiChinese() ? chinese : english);
}

// The enabled states and the letter in the compare entry are fixed as the entries are added, so a
// menu kept across a change of the pair would show old ones.
void TuningCompare::AddMenuItems(QMenu& menu) {
    const bool kept = slots_.HasKept();
    // The part after the tab is only shown in the shortcut column. The key itself belongs to the
    // QShortcut of the constructor; giving the action the same key would make it ambiguous.
    menu.addAction(Text("保存为 B", "Keep as B") + QStringLiteral("\tF5"), this,
                   &TuningCompare::KeepAsB);
    QAction* swap = menu.addAction(Utf8("A ⇄ B\tF6"), this, &TuningCompare::Swap);
    QAction* aToB =
        menu.addAction(Text("复制 A 到 B", "Copy A to B"), this, &TuningCompare::CopyAToB);
    QAction* bToA =
        menu.addAction(Text("复制 B 到 A", "Copy B to A"), this, &TuningCompare::CopyBToA);
    for (QAction* a : {swap, aToB, bToA}) a->setEnabled(kept);
    menu.addSeparator();
    menu.addAction(Text("与文件比较…", "Compare with a file…") + QStringLiteral("\tF7"), this,
                   [this] { CompareWithFile(); });
    QAction* withKept = menu.addAction(
        Text("与 %1 比较…", "Compare with %1…").arg(LabelText(Other(slots_.Playing()))), this,
        [this] { CompareWithKept(); });
    withKept->setEnabled(kept);
}

void TuningCompare::ChangeSlots(const char* chinese, const char* english,
                                void (TuningSlots::*change)()) {
    if (owner_.beginStep) owner_.beginStep(chinese, english);
    // Taken after beginStep and before the change, so endStep receives the pair on both sides of
    // this one change. The switch that the change started may still be running when endStep is
    // called.
    const SlotState before = slots_.State();
    (slots_.*change)();
    Switched();
    if (owner_.endStep) owner_.endStep(before, slots_.State());
}

void TuningCompare::KeepAsB() {
    ChangeSlots("保存为 B", "Keep as B", &TuningSlots::KeepAsB);
}

void TuningCompare::Swap() {
    // The disabled menu entry does not stop F6, so the test for a kept tuning is needed here too.
    if (!slots_.HasKept()) return;
    ChangeSlots("A ⇄ B", "A ⇄ B", &TuningSlots::Swap);
}

void TuningCompare::CopyAToB() {
    if (!slots_.HasKept()) return;
    ChangeSlots("复制 A 到 B", "Copy A to B", &TuningSlots::CopyAToB);
}

void TuningCompare::CopyBToA() {
    if (!slots_.HasKept()) return;
    ChangeSlots("复制 B 到 A", "Copy B to A", &TuningSlots::CopyBToA);
}

void TuningCompare::FinishSwitch() {
    if (!slots_.Switch().Running()) return;
    slots_.Switch().Finish();
    timer_.stop();
    owner_.refresh();
    owner_.statusChanged();
}

// Also serves changes that need no switch: the display is refreshed and the timer stays off.
// Starting a timer that is already active restarts its interval, so the next Tick comes a full
// kSwitchLookMs later.
void TuningCompare::Switched() {
    owner_.refresh();
    owner_.statusChanged();
    if (slots_.Switch().Running()) timer_.start();
}

void TuningCompare::Tick() {
    // Read before Advance, which may move the stage on; comparing the two shows the one tick that
    // leaves Settings.
    const TuningSwitch::Stage before = slots_.Switch().Current();
    const TuningSwitch::Stage now = slots_.Switch().Advance();
    // The channels were written into the image at this step.
    if (before == TuningSwitch::Stage::Settings && now != before) owner_.refresh();
    if (now == TuningSwitch::Stage::Idle) timer_.stop();
    // Called on each tick, even when the stage stays the same, because the suffix shows the
    // elapsed time.
    owner_.statusChanged();
}

QString TuningCompare::StatusSuffix() const {
    if (!slots_.HasKept()) return {};
    const TuningSwitch& s = slots_.Switch();
    // With B as the target and 420 ms elapsed, 420 / 1000.0 gives 0.42 and the text reads " → B
    // 0.4 s".
    if (s.Running())
        return QStringLiteral(" → %1 %2 s")
            .arg(LabelText(slots_.Playing()))
            .arg(static_cast<double>(s.Elapsed().count()) / 1000.0, 0, 'f', 1);
    return QStringLiteral(" · ") + LabelText(slots_.Playing());
}

void TuningCompare::LinkClosed() {
    if (!slots_.Switch().Running()) return;
    slots_.Switch().LinkClosed();
    // No Tick may advance the switch while the link is down; ReadBackArrived starts the timer
    // again through Switched if Resume agrees.
    timer_.stop();
    owner_.refresh();
    owner_.statusChanged();
}

void TuningCompare::ReadBackArrived() {
    if (!slots_.Switch().Resume()) return;
    Switched();
}

bool TuningCompare::CompareWithFile() {
    const QString chosen = owner_.chooseModeFile();
    if (chosen.isEmpty()) return false;
    ModeFile::Bytes file{};
    const std::filesystem::path path(QFile::encodeName(chosen).toStdString());
    if (const PresetError error = ModeFile::Read(path, file); error != PresetError::None) {
        const PresetMessage message = MessageFor(error);
        owner_.message(
            QString::fromUtf8(message.In(owner_.uiChinese()).data(),
                              static_cast<qsizetype>(message.In(owner_.uiChinese()).size())));
        return false;
    }
    // The buffer behind these areas lives until Compare has returned, past both the table and the
    // applying of the choices.
    const ByteArea bytes(file.data(), file.size());
    const ParameterSource source = ParameterSource::OfMode(
        bytes.Sub(ModeFile::kModeOffset, layout::mode::kSize),
        bytes.Sub(ModeFile::kSystemOffset, layout::sys::kSize), link_.image.RememberedScene());
    return Compare(source, QFileInfo(chosen).fileName());
}

bool TuningCompare::CompareWithKept() {
    if (!slots_.HasKept()) return false;
    std::vector<std::uint8_t> kept(slots_.Kept().begin(), slots_.Kept().end());
    // The kept tuning is compared as a mode alone: an empty area goes where CompareWithFile passes
    // the system block.
    const ByteArea none;
    const ParameterSource source = ParameterSource::OfMode(ByteArea(kept.data(), kept.size()), none,
                                                           link_.image.RememberedScene());
    return Compare(source, LabelText(Other(slots_.Playing())));
}

bool TuningCompare::Compare(const ParameterSource& other, const QString& otherName) {
    ParameterImage& image = link_.image;
    std::vector<ParameterDifference> differences;
    {
        // Held only while the differences are gathered. The dialog below runs its own event loop
        // for as long as the user likes, and the lock must not be held through that.
        std::lock_guard lock(link_.linkLock);
        differences = DifferencesBetween(ParameterSource::Of(image), other, OutputSets::All);
    }
    if (differences.empty()) {
        owner_.message(Text("当前模式与 %1 没有差别。", "The current mode and %1 do not differ.")
                           .arg(otherName));
        return false;
    }
    CompareAnswer answer;
    if (owner_.compareDialog) {
        answer = owner_.compareDialog(differences, otherName);
    } else {
        CompareDialog dialog(differences, otherName, owner_.uiChinese(), image.EffectiveScene(),
                             &window_);
        if (dialog.exec() == QDialog::Accepted) answer = dialog.Checked();
    }
    // A cancelled table gives no answer, and one accepted with nothing checked gives an empty
    // list; both leave the image untouched.
    if (!answer || answer->empty()) return false;

    std::vector<ParameterChoice> modeEntries, systemEntries;
    for (const ParameterChoice& c : *answer)
        (c.entry->area == ImageBlock::System ? systemEntries : modeEntries).push_back(c);
    // The system settings are edited in place; the mode's edits are made on
    // a copy of the current mode, the same way, and switched in as a whole,
    // so links and scene reach the processor before the channels.
    ApplyChoices(image, other, systemEntries, &link_.linkLock);
    if (!modeEntries.empty()) {
        ParameterImage scratch;
        {
            // Both blocks are copied under one lock, so the scratch image holds a mode and system
            // settings of the same moment.
            std::lock_guard lock(link_.linkLock);
            scratch.CurrentMode().CopyFrom(image.CurrentMode());
            scratch.SystemBlock().CopyFrom(image.SystemBlock());
        }
        scratch.SetOutputScene(image.RememberedScene());
        // Set after SetOutputScene, so that the scratch mode ends up with the current mode's own
        // scene value.
        scratch.CurrentMode().Set(layout::mode::kOutputScene,
                                  image.CurrentMode().Get(layout::mode::kOutputScene));
        // Takes no lock, as the scratch image is local to this call.
        ApplyChoices(scratch, other, modeEntries);
        std::vector<std::uint8_t> tuning(layout::mode::kSize);
        scratch.CurrentMode().Read(0, tuning);
        slots_.Switch().Start(tuning);
    }
    // Reached for system choices alone as well: no switch was started then, but the page still has
    // to show the new values.
    Switched();
    return true;
}

}  // namespace orv
