// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The differences between two tunings by parameter name, and bringing a
// chosen set of parameters from one tuning into the image.
//
// A tuning is a mode block, a system block or both, as bytes (a mode file, a
// stored mode of an all-modes file, the image the GUI edits, a kept copy).
// Each differing parameter is listed once, with both values as the GUI shows
// them, in section order and within a section in the order of the name table.
// Output channels are those of each side's effective scene, as the output
// pages show them. Bytes that no control edits (the mode name, reserved
// bytes, the other scenes' output sets) are not compared.
//
// Applying edits the target image field by field through EditParameter, the
// path of the GUI's controls and of orv-cli set, so clamps and link copies
// hold and the change detection sends exactly the fields that changed.

#include <mutex>
#include <string>
#include <vector>

#include "dsp/ByteArea.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"
#include "image/ParameterSection.h"

namespace orv {

struct ParameterSource {
    ByteArea mode;    // a ModeBlock; invalid when the tuning has none
    ByteArea system;  // a SystemBlock; invalid when the tuning has none
    int effectiveScene = 1;

    // CurrentMode and SystemBlock of the image, at its effective scene.
    static ParameterSource Of(const ParameterImage& image);
    // A mode on its own (a file, a kept copy): the outputs of its scene, and
    // for "Auto" those of `rememberedScene`.
    static ParameterSource OfMode(const ByteArea& mode, const ByteArea& system,
                                  int rememberedScene = 1);

    // True when the tuning holds the area the entry lives in.
    bool Holds(const ParameterEntry& entry) const;
    int Read(const ParameterEntry& entry) const;
};

struct ParameterDifference {
    const ParameterEntry* entry = nullptr;
    ParameterSection section = ParameterSection::System;
    int rawA = 0;
    int rawB = 0;
    std::string valueA;  // as the GUI shows it, without the unit; "raw:N" otherwise
    std::string valueB;
};

// Every named parameter whose value differs, over the areas both sides hold;
// not a follower of a link set on both sides, which plays its leader there.
std::vector<ParameterDifference> DifferencesBetween(const ParameterSource& a,
                                                    const ParameterSource& b);

struct AppliedParameter {
    const ParameterEntry* entry = nullptr;
    int before = 0;  // the target's value before
    int wanted = 0;  // the source's value
    int after = 0;   // the target's value afterwards (a clamp may hold it lower)
    // Set when the field follows its linked channel in the target (this link
    // flag is ON there), so it was not edited on its own: it took its
    // leader's value instead.
    const ParameterEntry* followedBy = nullptr;

    bool Changed() const { return before != after; }
};

// Writes the source's value of each entry into CurrentMode / SystemBlock of
// `target`, under `lock` when given (the link never compares half of it).
// Entries of an area the source does not hold are left out. The order is
// the one that lets every value land: link flags and maximum volumes first,
// then the rest in table order (the scene before the outputs it selects, a
// level before its mute). Returns one record per entry written, in that
// order.
std::vector<AppliedParameter> ApplyParameters(ParameterImage& target, const ParameterSource& source,
                                              const std::vector<const ParameterEntry*>& entries,
                                              std::recursive_mutex* lock = nullptr);

// The entries of a list of differences.
std::vector<const ParameterEntry*> DifferingEntries(
    const std::vector<ParameterDifference>& differences);

}  // namespace orv
