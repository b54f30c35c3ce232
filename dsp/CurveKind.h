// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How pages, the EQ graph, the band strips and the command line name a curve
// (CurveKind), and the curves the graph lays out together (GraphGroup). Both
// are typed, so a page that hands a group where a kind belongs, or a number
// where either belongs, does not compile.

namespace orv {

// The EQ curves of the processor. The eight output kinds stand for the output
// channels 0..7 of the output set in use (the set of EffectiveScene); the
// reverb's shadow copy has a curve of its own that no page edits alone.
enum class CurveKind {
    MusicA = 0,
    MusicB = 1,
    MicA = 2,
    MicB = 3,
    EchoA = 4,
    EchoB = 5,
    Reverb = 6,
    ReverbShadow = 7,
    Output0 = 8,
    Output1 = 9,
    Output2 = 10,
    Output3 = 11,
    Output4 = 12,
    Output5 = 13,
    Output6 = 14,
    Output7 = 15,
    DynamicEqA = 16,
    DynamicEqB = 17,
};
inline constexpr int kCurveKindCount = 18;

// The kind's number 0..17 (for tables indexed by kind and for messages).
constexpr int KindIndex(CurveKind kind) {
    return static_cast<int>(kind);
}
constexpr bool IsOutputKind(CurveKind kind) {
    return kind >= CurveKind::Output0 && kind <= CurveKind::Output7;
}
// The output channel 0..7 an output kind stands for.
constexpr int OutputChannelOf(CurveKind kind) {
    return KindIndex(kind) - KindIndex(CurveKind::Output0);
}
// The kind of output channel 0..7.
constexpr CurveKind OutputKind(int channel) {
    return static_cast<CurveKind>(KindIndex(CurveKind::Output0) + channel);
}
// The other channel of a pair given by its first (left, A) kind: music,
// mic, echo, dynamic EQ and the output pairs 0/1, 4/5, 6/7.
constexpr CurveKind SecondOfPair(CurveKind first) {
    return static_cast<CurveKind>(KindIndex(first) + 1);
}

// The curves the graph of a page lays out together (EqGraph::LayoutCurves):
// the two music curves, the two dynamic-EQ curves, the two mic curves, the
// four seven-band effect curves (echo A/B, reverb and its shadow), and, for
// each of the five output tabs, all 24 output curves of the three sets.
enum class GraphGroup {
    Music = 0,
    DynamicEq = 1,
    Mic = 2,
    Effects = 3,
    OutputMain = 4,
    OutputCentre = 5,
    OutputSubwoofer = 6,
    OutputRear = 7,
    OutputSurround = 8,
};
inline constexpr int kGraphGroupCount = 9;

constexpr int GroupIndex(GraphGroup group) {
    return static_cast<int>(group);
}

constexpr bool IsOutputGroup(GraphGroup group) {
    return group >= GraphGroup::OutputMain && group <= GraphGroup::OutputSurround;
}

}  // namespace orv
