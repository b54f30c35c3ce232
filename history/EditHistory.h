// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit history behind undo and redo. A gesture is what the user did once
// (a drag from press to release, a typed value, a list choice, a click, a
// wheel or key burst on one control, a file loaded): whoever sees gestures
// begin calls Mark at each beginning, and the history records what changed in
// CurrentMode and SystemBlock since the previous mark as one step, named by
// the parameters it changed (EditStepName). No page describes its own writes;
// a change made between marks lands in the step of the gesture that was open.
//
// Undo writes a step's old bytes back into the image, redo its new ones; the
// curve models over the bytes are rebuilt, and the bytes of a linked B / right
// side go into SentMode as well (the processor copies that side itself from the
// link flag), so the change detection sends exactly what takes the processor
// back. Call Mark, Undo, Redo and Barrier under
// linkLock, on the window thread.
//
// A barrier (a read-back, a mode recall or store) drops every step: what the
// processor holds then is its own, and no undo crosses it. The history keeps
// the reason, so the menu can say why there is nothing to undo.
//
// Bounded: at most maxSteps steps and maxBytes of memory; the oldest go first.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "history/EditStep.h"

namespace orv {

enum class HistoryBarrier { None, ReadBack, Recall, Store };

// When a gesture's text names its step: only when the step changed more than
// one record (a button's text), or always (a file loaded, named by the file).
enum class GestureName { WhenMany, Always };

class EditHistory {
public:
    struct Limits {
        std::size_t maxSteps = 1000;
        std::size_t maxBytes = 4u << 20;
    };

    explicit EditHistory(ParameterImage& image);
    EditHistory(ParameterImage& image, Limits limits);

    // Ends the gesture that is open (recording what changed since it began)
    // and begins the next; gesture says what it is ("EQ Reset", a button's
    // text), used when the step changes more than one record.
    void Mark(std::string_view gesture = {}, GestureName how = GestureName::WhenMany);
    void Mark(const StepName& gesture, GestureName how);
    // The open gesture changed the A/B pair (TuningSlots) from `before` to
    // `after`: its step keeps both, and undo and redo hand them back to the
    // restorer along with the bytes, so the labels and the kept tuning always
    // agree with the current mode. A gesture that changed only the pair is a
    // step too.
    void NoteSlots(const SlotState& before, const SlotState& after);
    void SetSlotRestorer(std::function<void(const SlotState&)> restorer) {
        restoreSlots_ = std::move(restorer);
    }
    // A gesture whose writes go on after the user's next action (a tuning
    // switched in stage by stage): while held, marks do not end it; Release
    // records it as one step. Undo and redo release it first.
    void Hold() { held_ = true; }
    void Release();
    bool Held() const { return held_; }

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The names of the steps undo and redo would take back; empty when none.
    std::string UndoName(bool uiChinese = false) const {
        return undo_.empty() ? std::string() : undo_.back().name.In(uiChinese);
    }
    std::string RedoName(bool uiChinese = false) const {
        return redo_.empty() ? std::string() : redo_.back().name.In(uiChinese);
    }
    // Why there is nothing to undo: the last barrier since which no step was
    // recorded, None when there never was one.
    HistoryBarrier EmptyBecause() const { return barrier_; }

    // Ends the open gesture, then takes back the last step (false: none).
    bool Undo();
    bool Redo();

    // Drops every step; the image as it is now is the new start.
    void Barrier(HistoryBarrier reason);

    std::size_t Steps() const { return undo_.size() + redo_.size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    void Record();
    void Apply(const EditStep& step, bool after);
    void Push(std::deque<EditStep>& to, EditStep step);
    void Trim();
    void ClearRedo();

    ParameterImage& image_;
    Limits limits_;
    ImageCopy start_;                  // the image when the open gesture began
    StepName gesture_;                 // what the open gesture is
    std::optional<SlotChange> slots_;  // what the open gesture did to the A/B pair
    std::function<void(const SlotState&)> restoreSlots_;
    GestureName how_ = GestureName::WhenMany;
    std::deque<EditStep> undo_;
    std::deque<EditStep> redo_;
    std::size_t bytes_ = 0;
    HistoryBarrier barrier_ = HistoryBarrier::None;
    bool held_ = false;
};

}  // namespace orv
