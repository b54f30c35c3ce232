// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's A/B comparison and its compare table, in its context
// menu and on keys:
//   F5  "Keep as B"             a copy of the current mode becomes B
//   F6  "A ⇄ B"                 the processor plays the other tuning
//       "Copy A to B" / "Copy B to A"
//   F7  "Compare with a file…"  the differences to a mode file, to check and apply
//       "Compare with B…"       the same against the kept tuning
// Whatever changes the current mode goes through the TuningSwitch, so the
// processor is sent only the differing frames; while they go out the status
// display says where it is switching to and for how long, afterwards which
// of A and B plays. Nothing is sent before the user has chosen (the menu
// item, or "Apply selected" in the table).

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "image/ParameterDifference.h"
#include "link/Command.h"
#include "session/TuningSlots.h"

class QMenu;
class QWidget;

namespace orv {

class TuningCompare : public QObject {
    Q_OBJECT

public:
    // What the table answers: the checked parameters, or nothing (cancelled).
    using CompareAnswer = std::optional<std::vector<ParameterChoice>>;
    using CompareDialogFunction = std::function<CompareAnswer(
        const std::vector<ParameterDifference>&, const QString& otherName)>;

    struct Owner {
        std::function<bool()> uiChinese;
        // The image changed: refresh the shown page and the master bar.
        std::function<void()> refresh;
        // The status display's text changed (StatusSuffix).
        std::function<void()> statusChanged;
        // The open dialog of a mode file; empty when cancelled.
        std::function<QString()> chooseModeFile;
        std::function<void(const QString& text)> message;
        // Around each change of the A/B pair (Keep as B, the swap, the
        // copies): a step named so begins, and ends with the pair as it was
        // and as it is now. Either may be unset.
        std::function<void(const char* chinese, const char* english)> beginStep;
        std::function<void(const SlotState& before, const SlotState& after)> endStep;
        // The compare table; unset: CompareDialog, modal over the window.
        CompareDialogFunction compareDialog;
    };

    TuningCompare(QWidget& window, Command& link, Owner owner);

    void AddMenuItems(QMenu& menu);

    void KeepAsB();
    void Swap();
    void CopyAToB();
    void CopyBToA();
    // The table against a mode file / the kept tuning, then the checked
    // parameters into the current mode. False when nothing was applied.
    bool CompareWithFile();
    bool CompareWithKept();

    // " · A", " · B", or while switching " → B 0.4 s"; empty before Keep as B.
    QString StatusSuffix() const;
    // From the window: the link closed; the read-back of a new link arrived.
    void LinkClosed();
    void ReadBackArrived();
    // A switch under way is written into the image at once and ends (an undo
    // or redo is about to take the image elsewhere).
    void FinishSwitch();
    // A switch started on Slots().Switch() from outside (the tool's values
    // sent after a reconnect): moved on and shown like the menu's own.
    void SwitchStarted() { Switched(); }

    TuningSlots& Slots() { return slots_; }

private:
    QString Text(const char* chinese, const char* english) const;
    // Starts the timer that moves the switch on, and shows the change.
    void Switched();
    // Runs one change of the A/B pair as a step of the history.
    void ChangeSlots(const char* chinese, const char* english, void (TuningSlots::*change)());
    void Tick();
    bool Compare(const ParameterSource& other, const QString& otherName);

    QWidget& window_;
    Command& link_;
    Owner owner_;
    TuningSlots slots_;
    QTimer timer_;
};

}  // namespace orv
