// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/EditHistory.h"

#include <algorithm>

#include "history/EditStepName.h"
#include "image/ParameterImage.h"

namespace orv {
namespace {

using namespace layout;

// Turns edits already made to the image into undo steps by comparing it with a snapshot. A mark
// records what changed since that snapshot under the previous gesture's name, then keeps the new
// name for the edits that follow. Undo and redo first record pending changes, then move one step
// between the two stacks and write its bytes back. Recording, applying a step and setting a
// barrier each retake the snapshot, so the next comparison starts from the image as it then is.
bool Overlaps(const EditRange& r, ImageBlock area, std::size_t offset, std::size_t length) {
    return r.area == area && r.offset < offset + length && offset < r.offset + r.before.size();
}

// The span is half-open: offset 10 with length 4 meets a range starting at 13 but not one starting
// at 14.
bool StepTouches(const EditStep& step, std::size_t offset, std::size_t length) {
    return std::any_of(step.ranges.begin(), step.ranges.end(), [&](const EditRange& r) {
        return Overlaps(r, ImageBlock::Mode, offset, length);
    });
}

}  // namespace

EditHistory::EditHistory(ParameterImage& image) : EditHistory(image, Limits{}) {}

EditHistory::EditHistory(ParameterImage& image, Limits limits) : image_(image), limits_(limits) {
    start_.Take(image_);
}

void EditHistory::Mark(std::string_view gesture, GestureName how) {
    Mark(StepName{std::string(gesture), std::string(gesture)}, how);
}

void EditHistory::Mark(const StepName& gesture, GestureName how) {
    // While held, marks are dropped, so edits stay in one step until Release, an undo or a redo
    // ends the hold.
    if (held_) return;
    Record();
    gesture_ = gesture;
    how_ = how;
}

// Keeps the first `before` and replaces only `after`: A to B, then B to C, is stored as A to C.
// Going back to A leaves both equal, which Record counts as no slot change.
void EditHistory::NoteSlots(const SlotState& before, const SlotState& after) {
    if (slots_)
        slots_->after = after;
    else
        slots_ = SlotChange{before, after};
}

void EditHistory::Release() {
    if (!held_) return;
    held_ = false;
    Record();
}

void EditHistory::Record() {
    std::vector<EditRange> ranges = ChangedRanges(start_, image_);
    const bool slotsChanged = slots_ && !(slots_->before == slots_->after);
    if (!ranges.empty() || slotsChanged) {
        EditStep step;
        // The name is worked out from the ranges, so this must come before they are moved into the
        // step.
        step.name = how_ == GestureName::Always && !gesture_.Empty()
                        ? gesture_
                        : EditStepName(ranges, gesture_);
        step.ranges = std::move(ranges);
        if (slotsChanged) step.slotChange = std::move(slots_);
        ClearRedo();
        Push(undo_, std::move(step));
        barrier_ = HistoryBarrier::None;
        Trim();
    }
    start_.Take(image_);
    gesture_ = {};
    slots_.reset();
    how_ = GestureName::WhenMany;
}

bool EditHistory::Undo() {
    held_ = false;
    Record();
    if (undo_.empty()) return false;
    EditStep step = std::move(undo_.back());
    undo_.pop_back();
    bytes_ -= step.Bytes();
    Apply(step, false);
    Push(redo_, std::move(step));
    return true;
}

bool EditHistory::Redo() {
    held_ = false;
    // Pending edits become a new step here, which empties the redo stack, so a redo straight after
    // an edit returns false.
    Record();
    if (redo_.empty()) return false;
    EditStep step = std::move(redo_.back());
    redo_.pop_back();
    bytes_ -= step.Bytes();
    Apply(step, true);
    Push(undo_, std::move(step));
    return true;
}

void EditHistory::Barrier(HistoryBarrier reason) {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    // A read-back that follows a recall or store is part of it: keep saying
    // why the history ended.
    if (!(reason == HistoryBarrier::ReadBack && barrier_ != HistoryBarrier::None))
        barrier_ = reason;
    // Without a new snapshot, the next Record would turn the bytes changed before the barrier into
    // an undoable step.
    start_.Take(image_);
    gesture_ = {};
    slots_.reset();
    how_ = GestureName::WhenMany;
}

void EditHistory::Apply(const EditStep& step, bool after) {
    WriteRanges(step.ranges, image_, after);
    if (step.slotChange && restoreSlots_)
        restoreSlots_(after ? step.slotChange->after : step.slotChange->before);
    if (CurveModelHook* hook = image_.GetCurveModelHook())
        for (const EditRange& r : step.ranges)
            if (r.area == ImageBlock::Mode) hook->RebuildRange(r.offset, r.before.size());
    // A linked B / right side: the processor makes the link copy itself from
    // the flag, so what the step wrote there is already in the sent copy, as
    // the pages' link copies leave it; only the unlinked side is sent.
    const ByteArea cur = image_.CurrentMode(), sent = image_.SentMode();
    // The flag is read after the step's bytes are written, so the link state the step restores
    // decides.
    if (cur.Get(mode::kMicLink) != 0 && StepTouches(step, mode::kMicB, mic::kSize))
        sent.CopyFrom(mode::kMicB, cur, mode::kMicB, mic::kSize);
    if (cur.Get(mode::kMusicLink) != 0 && StepTouches(step, mode::kMusicB, music::kSize))
        sent.CopyFrom(mode::kMusicB, cur, mode::kMusicB, music::kSize);
    struct Pair {
        std::size_t flag, right;
    };
    for (const Pair& p :
         {Pair{mode::kLinkFront, 1}, Pair{mode::kLinkRear, 5}, Pair{mode::kLinkSurround, 7}}) {
        if (cur.Get(p.flag) == 0) continue;
        for (std::size_t set = 0; set < output::kSets; ++set) {
            // All but its own mute and delay, which are sent as they are.
            const std::size_t from = mode::OutputChannel(set, p.right) + output::kMute + 1;
            // Covers the bytes strictly between mute and delay: with mute at 0 and delay at 10, it
            // would be bytes 1 to 9.
            const std::size_t length = output::kDelay - output::kMute - 1;
            if (StepTouches(step, from, length)) sent.CopyFrom(from, cur, from, length);
        }
    }
    // Otherwise the next Record would see this step's own writes as a fresh edit and clear the
    // redo stack.
    start_.Take(image_);
    gesture_ = {};
    slots_.reset();
    how_ = GestureName::WhenMany;
}

void EditHistory::Push(std::deque<EditStep>& to, EditStep step) {
    bytes_ += step.Bytes();
    to.push_back(std::move(step));
}

void EditHistory::Trim() {
    // Drops the oldest steps first. A single step larger than maxBytes is dropped too, leaving
    // nothing to undo.
    while (!undo_.empty() &&
           (undo_.size() + redo_.size() > limits_.maxSteps || bytes_ > limits_.maxBytes)) {
        bytes_ -= undo_.front().Bytes();
        undo_.pop_front();
    }
}

void EditHistory::ClearRedo() {
    // bytes_ counts both stacks, so the discarded steps must be subtracted before they go.
    for (const EditStep& s : redo_) bytes_ -= s.Bytes();
    redo_.clear();
}

}  // namespace orv
