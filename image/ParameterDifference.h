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
// pages show them, or (OutputSets::All, the window's compare table and
// reconnect question) every output set scene by scene, so that a difference
// in a scene not in use is shown and can be applied. Bytes that no control
// edits (the mode name, reserved bytes) are not compared.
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
    bool Holds(const ParameterRow& entry) const;
    int Read(const ParameterRow& entry) const;
    // The field in the output set of `scene` (1..3); 0: the effective scene's.
    int ReadAt(const ParameterRow& entry, int scene) const;
};

// One parameter of a comparison: its entry and, for a field of an output
// channel, the scene (1..3) whose output set it lies in; 0 for every other
// field and for the effective scene's set.
struct ParameterChoice {
    const ParameterRow* entry = nullptr;
    int scene = 0;

    bool operator==(const ParameterChoice&) const = default;
};

enum class OutputSets { Effective, All };

struct ParameterDifference {
    const ParameterRow* entry = nullptr;
    ParameterSection section = ParameterSection::System;
    int rawA = 0;
    int rawB = 0;
    std::string valueA;  // as the GUI shows it, without the unit; "raw:N" otherwise
    std::string valueB;
    // The output set the field lies in (OutputSets::All), else 0.
    int scene = 0;
    // The values as the pages' controls show them (ShownParameterValue).
    std::string shownA;
    std::string shownB;

    ParameterChoice Choice() const { return {entry, scene}; }
};

// Every named parameter whose value differs, over the areas both sides hold
// (not a follower of a link set on both sides, which plays its leader there):
// in section order, and with OutputSets::All the output channels' fields of
// scene 1, then 2, then 3, each in section order.
std::vector<ParameterDifference> DifferencesBetween(const ParameterSource& a,
                                                    const ParameterSource& b,
                                                    OutputSets sets = OutputSets::Effective);

struct AppliedParameter {
    const ParameterRow* entry = nullptr;
    int before = 0;  // the target's value before
    int wanted = 0;  // the source's value
    int after = 0;   // the target's value afterwards (a clamp may hold it lower)
    int scene = 0;   // the output set edited (ParameterChoice), 0: the effective one
    // Set when the field follows its linked channel in the target (this link
    // flag is ON there), so it was not edited on its own: it took its
    // leader's value instead.
    const ParameterRow* followedBy = nullptr;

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
                                              const std::vector<const ParameterRow*>& entries,
                                              std::recursive_mutex* lock = nullptr);
// The same for choices that may name an output set: such a field is read from
// that set of the source and edited in that set of the target (as the output
// page edits it with that scene chosen); the target's scene stays as it was.
std::vector<AppliedParameter> ApplyChoices(ParameterImage& target, const ParameterSource& source,
                                           const std::vector<ParameterChoice>& choices,
                                           std::recursive_mutex* lock = nullptr);

// The entries of a list of differences.
std::vector<const ParameterRow*> DifferingEntries(
    const std::vector<ParameterDifference>& differences);

}  // namespace orv
