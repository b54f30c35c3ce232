// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ParameterEdit.h"

#include <algorithm>
#include <optional>

#include "image/ImageLayout.h"

namespace orv {
namespace {

namespace L = layout;

// Names the linked pair a rule belongs to, so that EditParameter can pass the match it found to
// ApplyCopy, which picks the image's copy for it.
enum class Pair { Mic, Music, Front, Rear, Surround };

// Size tells the two kinds of rule apart: non-zero means leader and follower are byte offsets of
// blocks in the mode, 0 means they are channel numbers.
struct PairRule {
    Pair pair;
    std::string_view flagName;
    std::size_t flagOffset;
    std::size_t leader;    // block A, or output channel 0 / 4 / 6
    std::size_t follower;  // block B, or output channel 1 / 5 / 7
    std::size_t size;      // block size; 0 for an output pair
};

// The output channel numbers must agree with PairChannels in ParameterImage.cpp, which does the
// copying. If they differed, an edit would set off the copy of the wrong pair.
constexpr PairRule kRules[] = {
    {Pair::Mic, "link.mic", L::mode::kMicLink, L::mode::kMicA, L::mode::kMicB, L::mic::kSize},
    {Pair::Music, "link.music", L::mode::kMusicLink, L::mode::kMusicA, L::mode::kMusicB,
     L::music::kSize},
    {Pair::Front, "link.front", L::mode::kLinkFront, 0, 1, 0},
    {Pair::Rear, "link.rear", L::mode::kLinkRear, 4, 5, 0},
    {Pair::Surround, "link.surround", L::mode::kLinkSurround, 6, 7, 0},
};

bool InModeBlock(const ParameterRow& e, std::size_t start, std::size_t size) {
    return e.area == ImageBlock::Mode && !e.inOutputSet && e.offset >= start &&
           e.offset < start + size;
}

// Output entries carry their offset in the set of scene 1.
std::size_t OutputChannelOf(const ParameterRow& e) {
    // Holds only for entries in an output set; callers test inOutputSet first, since an offset
    // below kOutputs would wrap around in the unsigned subtraction.
    return (e.offset - L::mode::kOutputs) / L::output::kSize;
}
std::size_t OutputFieldOf(const ParameterRow& e) {
    return (e.offset - L::mode::kOutputs) % L::output::kSize;
}

// For an output pair each field of the left channel matches, mute and delay too. Editing those
// runs the copy as well, which is harmless because it skips both bytes on the right.
const PairRule* LeaderRule(const ParameterRow& e) {
    for (const PairRule& r : kRules) {
        if (r.size != 0 ? InModeBlock(e, r.leader, r.size)
                        : e.inOutputSet && OutputChannelOf(e) == r.leader)
            return &r;
    }
    return nullptr;
}

// The copy of an output pair leaves the right channel its own mute and delay.
const PairRule* FollowerRule(const ParameterRow& e) {
    for (const PairRule& r : kRules) {
        if (r.size != 0) {
            if (InModeBlock(e, r.follower, r.size)) return &r;
            continue;
        }
        if (!e.inOutputSet || OutputChannelOf(e) != r.follower) continue;
        const std::size_t field = OutputFieldOf(e);
        if (field != L::output::kMute && field != L::output::kDelay) return &r;
    }
    return nullptr;
}

// Finds the rule whose own flag byte the entry is, so that EditParameter can notice a link being
// switched off.
const PairRule* FlagRule(const ParameterRow& e) {
    for (const PairRule& r : kRules)
        if (e.area == ImageBlock::Mode && !e.inOutputSet && e.offset == r.flagOffset)
            return &r;
    return nullptr;
}

void ApplyCopy(ParameterImage& image, Pair pair) {
    switch (pair) {
        case Pair::Mic:
            image.ApplyMicLink();
            break;
        case Pair::Music:
            image.ApplyMusicLink();
            break;
        case Pair::Front:
            image.ApplyOutputLink(OutputPair::Front);
            break;
        case Pair::Rear:
            image.ApplyOutputLink(OutputPair::Rear);
            break;
        case Pair::Surround:
            image.ApplyOutputLink(OutputPair::Surround);
            break;
    }
}

// A level set as the master bar's slider sets it: at most the maximum, unmuted.
void SetLevel(const ParameterRow& level, const ByteArea& area, int raw) {
    WriteParameter(level, area, 1, raw);
    // The mute entry is found by name, the level's name plus ".mute". A level without such an
    // entry is written alone.
    if (const ParameterRow* mute = FindParameter(level.name + ".mute"))
        WriteParameter(*mute, area, 1, 0);
}

}  // namespace

ByteArea AreaOf(const ParameterImage& image, const ParameterRow& entry) {
    return entry.area == ImageBlock::System ? image.SystemBlock() : image.CurrentMode();
}

// Judges by the field's position alone and does not read the flag, so the caller must check
// whether the link is ON in the tuning it works with.
const ParameterRow* FollowedBy(const ParameterRow& entry) {
    const PairRule* rule = FollowerRule(entry);
    return rule ? FindParameter(rule->flagName) : nullptr;
}

int EditParameter(ParameterImage& image, const ParameterRow& entry, int raw,
                  std::recursive_mutex* lock) {
    // Without a lock the guard stays empty and the edit runs unguarded. The mutex is recursive, so
    // a caller that already holds it may pass it in.
    std::unique_lock<std::recursive_mutex> guard;
    if (lock) guard = std::unique_lock(*lock);
    const ByteArea area = AreaOf(image, entry);
    const ByteArea mode = image.CurrentMode();
    const int scene = image.EffectiveScene();

    const PairRule* flag = FlagRule(entry);
    // Must be read before the write below: area and mode look at the same bytes, so afterwards the
    // old state of the flag would be gone.
    const bool linkWasOn = flag && mode.Get(flag->flagOffset) != 0;

    if (!entry.limitedBy.empty()) {
        const ParameterRow* maximum = FindParameter(entry.limitedBy);
        // With a maximum of 70, a request for 80 is stored as 70; a request for 60 stays 60.
        if (maximum) raw = std::min(raw, ReadParameter(*maximum, area, scene));
        SetLevel(entry, area, raw);
    } else {
        WriteParameter(entry, area, scene, raw);
    }
    // A lowered maximum pulls its master volume down with it.
    for (const ParameterRow& level : ParameterTable())
        if (level.limitedBy == entry.name && ReadParameter(level, area, scene) > raw)
            SetLevel(level, area, raw);

    // Runs after the write so that the copy carries the new value to the B side.
    if (const PairRule* leader = LeaderRule(entry); leader && mode.Get(leader->flagOffset) != 0)
        ApplyCopy(image, leader->pair);
    // Only a change from ON to OFF copies here. Writing 0 to a flag that was already 0 leaves the
    // B side's own values alone.
    if (flag && linkWasOn && mode.Get(flag->flagOffset) == 0) ApplyCopy(image, flag->pair);
    // Reads the field back instead of returning raw, so the caller sees what the image really
    // holds.
    return ReadParameter(entry, area, scene);
}

}  // namespace orv
