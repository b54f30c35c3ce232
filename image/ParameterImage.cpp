// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ParameterImage.h"

#include <algorithm>
#include <span>
#include <utility>

#include "dsp/ValueConversion.h"

namespace orv {

namespace {

using namespace layout;

// Nominal band frequencies of each EQ section, in Hz.
constexpr double kMusicEqHz[] = {20.5, 31.9, 50.6, 80.3, 125,  198,  315,  490,
                                 721,  1240, 1920, 3050, 4940, 7550, 12000};
// The length of each table is the number of bands SetBands writes, here 20, so a table must not
// have more entries than its section has bands in the layout.
constexpr double kMicEqHz[] = {20.5, 31.9, 50.6, 80.3, 125,  198,  315,   490,   721,   1240,
                               1920, 3050, 4940, 6230, 8160, 9890, 12000, 14500, 17600, 20200};
constexpr double kEq2Hz[] = {1000, 1000, 1000, 1000, 1000};
constexpr double kEffectEqHz[] = {20.5, 51.6, 135, 354, 926, 2420, 6350};
constexpr double kOutputEqHz[] = {20.5, 36.5, 65, 116, 206, 367, 655, 1170, 2080, 3700};
constexpr double kDynEqHz[] = {28.9, 236, 4230};

constexpr std::uint8_t kGainZero = 120;  // 0 dB
constexpr std::uint8_t kDefaultQ = 10;   // Q 0.71
constexpr std::uint8_t kTypeBypass = 0;
constexpr std::uint8_t kTypePeak = 1;
// Top end of the frequency index as used here: a low-pass at this index and a high-pass at index 0
// make a fully open pair.
constexpr std::uint16_t kLastFreqIndex = 361;

// Bands at `offset`, `stride` bytes apart (5 for EqBand, 10 for DynEqBand).
void SetBands(const ByteArea& block, std::size_t offset, std::span<const double> hz,
              std::uint8_t type, std::size_t stride = eqband::kSize) {
    for (std::size_t i = 0; i < hz.size(); ++i) {
        // With a stride of 10, band 2 starts 20 bytes after offset. Only the frequency, gain, Q
        // and type of each record are written; its other bytes keep their values.
        const std::size_t band = offset + i * stride;
        block.SetU16(band + eqband::kFreq, static_cast<std::uint16_t>(FreqToIndex(hz[i])));
        block.Set(band + eqband::kGain, kGainZero);
        block.Set(band + eqband::kQ, kDefaultQ);
        block.Set(band + eqband::kType, type);
    }
}

// Side is 0 for a high-pass record and 1 for a low-pass one, as SetOpenPair passes them.
void SetCrossover(const ByteArea& block, std::size_t offset, std::uint8_t side, std::uint16_t freq,
                  std::uint8_t slope) {
    block.Set(offset + crossover::kSide, side);
    block.SetU16(offset + crossover::kFreq, freq);
    block.Set(offset + crossover::kSlope, slope);
}

// A high-pass / low-pass pair fully open.
void SetOpenPair(const ByteArea& block, std::size_t highPass) {
    SetCrossover(block, highPass, 0, 0, 0);
    // Relies on the low-pass record lying directly behind the high-pass one in the layout.
    SetCrossover(block, highPass + crossover::kSize, 1, kLastFreqIndex, 0);
}

// The reverse of an open crossover pair: the bass exciter gets the last frequency index and the
// treble exciter index 0.
void SetExciters(const ByteArea& block, std::size_t bass, std::size_t treble) {
    block.SetU16(bass + exciter::kFreq, kLastFreqIndex);
    block.SetU16(treble + exciter::kFreq, 0);
}

// Serves the echo and the reverb with the echo's offsets, so it holds only while both sections
// keep their EQ and high-pass at the same places.
void DefaultEffect(const ByteArea& mode, std::size_t section) {
    SetBands(mode, section + echo::kEq, kEffectEqHz, kTypeBypass);
    SetOpenPair(mode, section + echo::kHighPass);
}

// Fills the A side only. LoadDefaults copies the finished block to the B side afterwards, so new
// mic defaults belong here, before that copy.
void DefaultMic(const ByteArea& mode) {
    const std::size_t m = mode::kMicA;
    SetBands(mode, m + mic::kEq, kMicEqHz, kTypeBypass);
    SetBands(mode, m + mic::kEq2, kEq2Hz, kTypeBypass);
    SetOpenPair(mode, m + mic::kHighPass);
    SetExciters(mode, m + mic::kBassExciter, m + mic::kTrebleExciter);
}

void DefaultMusic(const ByteArea& mode) {
    const std::size_t m = mode::kMusicA;
    SetBands(mode, m + music::kEq, kMusicEqHz, kTypeBypass);
    SetBands(mode, m + music::kEq2, kEq2Hz, kTypeBypass);
    SetOpenPair(mode, m + music::kHighPass);
    SetCrossover(mode, m + music::kMainHighPass, 0, 0, 1);
    SetBands(mode, m + music::kDynEq, kDynEqHz, kTypeBypass, dyneq::kSize);
    // SetBands does not write this byte of the longer dynamic EQ record, so it is set separately
    // for each band.
    for (std::size_t i = 0; i < music::kDynEqCount; ++i)
        mode.Set(m + music::kDynEq + i * dyneq::kSize + dyneq::kLast, 1);
    SetExciters(mode, m + music::kBassExciter, m + music::kTrebleExciter);
}

void DefaultOutputs(const ByteArea& mode) {
    // Channel 0 of the first set is the pattern for all the others. It is finished first, then
    // copied over its own set, and only then is that set copied to the other scenes; a set copied
    // earlier would hold incomplete channels.
    const std::size_t ch0 = mode::OutputChannel(0, 0);
    SetBands(mode, ch0 + output::kEq, kOutputEqHz, kTypeBypass);
    SetOpenPair(mode, ch0 + output::kHighPass);
    for (std::size_t ch = 1; ch < output::kChannels; ++ch)
        mode.CopyFrom(mode::OutputChannel(0, ch), mode, ch0, output::kSize);
    for (std::size_t set = 1; set < output::kSets; ++set)
        mode.CopyFrom(mode::OutputChannel(set, 0), mode, ch0, output::kSetSize);
}

// Shorter text is padded with zeros, which also clears what the field held before. Longer text is
// cut at size, and text that fills the field gets no terminating zero.
void WriteText(const ByteArea& block, std::size_t offset, std::size_t size,
               const std::string& text) {
    for (std::size_t i = 0; i < size; ++i)
        block.Set(offset + i, i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

// ---- Link copies inside one ModeBlock ---------------------------------------

void CopyMicLink(const ByteArea& mode) {
    mode.CopyFrom(mode::kMicB, mode, mode::kMicA, mic::kSize);
}

void CopyMusicLink(const ByteArea& mode) {
    mode.CopyFrom(mode::kMusicB, mode, mode::kMusicA, music::kSize);
}

// Returns the left channel, which is the source of a copy, then the right one, which is
// overwritten.
std::pair<std::size_t, std::size_t> PairChannels(OutputPair pair) {
    switch (pair) {
        case OutputPair::Front:
            return {0, 1};
        case OutputPair::Rear:
            return {4, 5};
        case OutputPair::Surround:
            return {6, 7};
    }
    return {0, 1};
}

// Everything of the channel record between mute (byte 0) and delay (74..75).
constexpr std::size_t kLinkedFirst = output::kMute + 1;
// With mute at byte 0 and delay at byte 74 this gives 73 bytes, 1 to 73. A field that each channel
// should keep for itself must lie outside this range.
constexpr std::size_t kLinkedSize = output::kDelay - kLinkedFirst;

// The right channel of `pair` in every set of `to` takes the left channel's
// linked bytes from `from` (the same block for a copy inside one mode).
void CopyOutputLink(const ByteArea& to, const ByteArea& from, OutputPair pair) {
    const auto [left, right] = PairChannels(pair);
    // All scenes are copied, not just the effective one, because a link flag belongs to the whole
    // mode. With Front linked, channel 1 follows channel 0 in each output set.
    for (std::size_t set = 0; set < output::kSets; ++set)
        to.CopyFrom(mode::OutputChannel(set, right) + kLinkedFirst, from,
                    mode::OutputChannel(set, left) + kLinkedFirst, kLinkedSize);
}

constexpr OutputPair kPairs[] = {OutputPair::Front, OutputPair::Rear, OutputPair::Surround};

// Gives the offset of the pair's flag byte, not its value; callers read it from the mode they are
// working on.
std::size_t PairFlag(OutputPair pair) {
    switch (pair) {
        case OutputPair::Front:
            return mode::kLinkFront;
        case OutputPair::Rear:
            return mode::kLinkRear;
        case OutputPair::Surround:
            return mode::kLinkSurround;
    }
    return mode::kLinkFront;
}

}  // namespace

// Owns the bytes behind the areas that the accessors return. Those areas are views, so writing
// through one changes the image, even though the accessors are const, and none may be used after
// the image is destroyed.
struct ParameterImage::Storage {
    std::array<std::uint8_t, layout::mode::kSize> currentMode{};
    std::array<std::uint8_t, layout::mode::kSize> sentMode{};
    std::array<std::uint8_t, layout::sys::kSize> systemBlock{};
    std::array<std::uint8_t, layout::sys::kSize> sentSystem{};
    std::array<std::uint8_t, layout::mode::kSize> confirmedMode{};
    std::array<std::uint8_t, layout::sys::kSize> confirmedSystem{};
    std::array<std::uint8_t, layout::kAllModesSize> allModes{};
    std::array<std::uint8_t, layout::password::kSize> passwordEntry{};
    std::array<std::uint8_t, layout::kLevelReplySize> levelReply{};
};

ParameterImage::ParameterImage() : storage_(std::make_unique<Storage>()) {}
// Defined here because Storage is a complete type only in this source file, and destroying
// storage_ needs that.
ParameterImage::~ParameterImage() = default;

ByteArea ParameterImage::CurrentMode() const {
    return {storage_->currentMode.data(), storage_->currentMode.size()};
}
ByteArea ParameterImage::SentMode() const {
    return {storage_->sentMode.data(), storage_->sentMode.size()};
}
ByteArea ParameterImage::SystemBlock() const {
    return {storage_->systemBlock.data(), storage_->systemBlock.size()};
}
ByteArea ParameterImage::SentSystem() const {
    return {storage_->sentSystem.data(), storage_->sentSystem.size()};
}
ByteArea ParameterImage::ConfirmedMode() const {
    return {storage_->confirmedMode.data(), storage_->confirmedMode.size()};
}
ByteArea ParameterImage::ConfirmedSystem() const {
    return {storage_->confirmedSystem.data(), storage_->confirmedSystem.size()};
}
ByteArea ParameterImage::AllModes() const {
    return {storage_->allModes.data(), storage_->allModes.size()};
}
// k counts from 1, as in ApplyStoredModeLinks, and is not checked here.
ByteArea ParameterImage::StoredMode(int k) const {
    return AllModes().Sub(layout::StoredMode(static_cast<std::size_t>(k)), layout::mode::kSize);
}
ByteArea ParameterImage::PasswordEntry() const {
    return {storage_->passwordEntry.data(), storage_->passwordEntry.size()};
}
ByteArea ParameterImage::LevelReply() const {
    return {storage_->levelReply.data(), storage_->levelReply.size()};
}

// Clears the areas first, so the steps below need to write only what is not zero. Apart from the B
// sides of mic and music, the sent copies stay zero and therefore differ from the defaults. The
// confirmed copies are missing from the list because they are overwritten whole at the end.
void ParameterImage::LoadDefaults(const ImageDefaults& defaults) {
    for (const ByteArea& area : {CurrentMode(), SentMode(), SystemBlock(), SentSystem(), AllModes(),
                                 PasswordEntry(), LevelReply()})
        area.Fill(0);

    const ByteArea cur = CurrentMode();
    DefaultEffect(cur, mode::kEchoA);
    DefaultEffect(cur, mode::kReverb);
    DefaultMic(cur);
    DefaultMusic(cur);
    DefaultOutputs(cur);
    // These copies must follow the DefaultEffect calls above, or the second echo and the reverb
    // shadow would stay zero.
    cur.CopyFrom(mode::kEchoB, cur, mode::kEchoA, echo::kSize);
    cur.CopyFrom(mode::kReverbShadow, cur, mode::kReverb, reverb::kSize);
    // The B sides start as copies, in SentMode too (no model exists yet).
    CopyMicLink(cur);
    CopyMusicLink(cur);
    SentMode().CopyFrom(mode::kMicB, cur, mode::kMicB, mic::kSize);
    SentMode().CopyFrom(mode::kMusicB, cur, mode::kMusicB, music::kSize);
    // The scene byte and the remembered scene are set together, so that a later switch to scene 0
    // still resolves to scene 1.
    cur.Set(mode::kOutputScene, 1);
    rememberedScene_.store(1, std::memory_order_relaxed);

    const ByteArea sys = SystemBlock();
    sys.Set(sys::kEffectMax, 70);
    sys.Set(sys::kMicMax, 84);
    sys.Set(sys::kMusicMax, 84);
    sys.Set(sys::kPitchSensitivity, 0xE0);  // pitch nibble 14, sensitivity "L"
    WriteText(sys, sys::kPanelPassword, sys::kPanelPasswordSize, defaults.panelPassword);
    WriteText(sys, sys::kSystemPassword, sys::kSystemPasswordSize, defaults.systemPassword);

    const ByteArea entry = PasswordEntry();
    // Stops one byte short, so the last byte keeps the zero from the fill and ends the text.
    for (std::size_t i = 0; i + 1 < password::kSize; ++i) entry.Set(i, ' ');
    const ByteArea levels = LevelReply();
    for (std::size_t i = 0; i < kLevelReplySize; ++i) levels.Set(i, i < 12 ? 200 : 100);
    levelArmed.store(true);
    levelToggle.store(false);
    // Nothing is known of a processor yet: the start-up values count as what
    // it has, so only edits made since are pending.
    ConfirmedMode().CopyFrom(cur);
    ConfirmedSystem().CopyFrom(sys);
}

// A scene byte of 0 ("Auto"), or a value above 3 from loaded data, falls back to the remembered
// scene: byte 0 with scene 2 remembered gives 2. Callers subtract 1 from the result to index an
// output set.
int ParameterImage::EffectiveScene() const {
    const int scene = CurrentMode().Get(mode::kOutputScene);
    return scene >= 1 && scene <= 3 ? scene : RememberedScene();
}

// Values outside 0 to 3 are ignored. Choosing 0 leaves the remembered scene as it was, so the
// output set in effect stays that of the last scene set here.
void ParameterImage::SetOutputScene(int scene) {
    if (scene < 0 || scene > 3) return;
    CurrentMode().Set(mode::kOutputScene, static_cast<std::uint8_t>(scene));
    if (scene != 0) rememberedScene_.store(scene, std::memory_order_relaxed);
}

void ParameterImage::SyncAfterLoad(bool withSystem) {
    // Makes the sent copy equal to the loaded mode, so that the load leaves no difference between
    // the two.
    SentMode().CopyFrom(CurrentMode());
    if (withSystem) {
        SentSystem().CopyFrom(SystemBlock());
        return;
    }
    if (hook_) hook_->RebuildAll();
}

// Puts the bands of one section back to their nominal frequencies, 0 dB and the default Q. The
// type becomes peak, while LoadDefaults leaves bands on bypass. Just the named section is written:
// a linked B side is not updated here, nor is the sent copy.
void ParameterImage::ResetEqSection(CurveKind section) {
    struct Section {
        std::size_t offset;
        std::span<const double> hz;
        std::size_t stride = eqband::kSize;
    };
    // The stride starts as that of a plain EQ band; only the two dynamic EQ cases replace it.
    Section s;
    switch (section) {
        case CurveKind::MusicA:
            s = {mode::kMusicA + music::kEq, kMusicEqHz};
            break;
        case CurveKind::MusicB:
            s = {mode::kMusicB + music::kEq, kMusicEqHz};
            break;
        case CurveKind::MicA:
            s = {mode::kMicA + mic::kEq, kMicEqHz};
            break;
        case CurveKind::MicB:
            s = {mode::kMicB + mic::kEq, kMicEqHz};
            break;
        case CurveKind::EchoA:
            s = {mode::kEchoA + echo::kEq, kEffectEqHz};
            break;
        case CurveKind::EchoB:
            s = {mode::kEchoB + echo::kEq, kEffectEqHz};
            break;
        case CurveKind::Reverb:
            s = {mode::kReverb + reverb::kEq, kEffectEqHz};
            break;
        case CurveKind::DynamicEqA:
            s = {mode::kMusicA + music::kDynEq, kDynEqHz, dyneq::kSize};
            break;
        case CurveKind::DynamicEqB:
            s = {mode::kMusicB + music::kDynEq, kDynEqHz, dyneq::kSize};
            break;
        default:
            // Kinds that are neither listed above nor an output channel leave the image untouched,
            // and no rebuild is asked for.
            if (!IsOutputKind(section)) return;
            // Resets the channel in the effective scene's set only. Scenes 1 to 3 become set
            // indexes 0 to 2, so scene 3 addresses set 2.
            s = {mode::OutputChannel(static_cast<std::size_t>(EffectiveScene() - 1),
                                     static_cast<std::size_t>(OutputChannelOf(section))) +
                     output::kEq,
                 kOutputEqHz};
    }
    SetBands(CurrentMode(), s.offset, s.hz, kTypePeak, s.stride);
    // Comes after the bytes are written, so that a rebuild reads the new bands. Without a hook
    // only the image changes.
    if (hook_) hook_->RebuildSection(section);
}

// Brings the B side up to date in the current and the sent mode alike, so the copied bytes do not
// show up as a change still to be sent. The flag is not tested here; callers decide.
void ParameterImage::ApplyMicLink() {
    CopyMicLink(CurrentMode());
    SentMode().CopyFrom(mode::kMicB, CurrentMode(), mode::kMicA, mic::kSize);
    if (hook_) hook_->RebuildMicB();
}

// Must work with the flag already cleared: EditParameter calls it right after switching the link
// off, to hand the A side over once.
void ParameterImage::ApplyMusicLink() {
    CopyMusicLink(CurrentMode());
    SentMode().CopyFrom(mode::kMusicB, CurrentMode(), mode::kMusicA, music::kSize);
    if (hook_) hook_->RebuildMusicB();
}

void ParameterImage::ApplyOutputLink(OutputPair pair) {
    CopyOutputLink(CurrentMode(), CurrentMode(), pair);
    // The source is again the current mode, as the sent left channel may still hold older values.
    // The sent mute and delay of the right channel are not touched, so a pending change of either
    // remains visible.
    CopyOutputLink(SentMode(), CurrentMode(), pair);
    if (hook_) hook_->RebuildOutputRight(pair);
}

// Tests the flags of the current mode and runs the full copies, including sent bytes and rebuilds.
// CopyLinksWithin does the same for a mode that has neither.
void ParameterImage::ApplyModeLinks() {
    const ByteArea cur = CurrentMode();
    if (cur.Get(mode::kMicLink)) ApplyMicLink();
    if (cur.Get(mode::kMusicLink)) ApplyMusicLink();
    for (OutputPair pair : kPairs)
        if (cur.Get(PairFlag(pair))) ApplyOutputLink(pair);
}

namespace {

// The links a mode's own flags set, inside that mode.
void CopyLinksWithin(const ByteArea& m) {
    // Any non-zero flag byte counts as ON. The pairs cover separate bytes, so the order of the
    // copies does not matter.
    if (m.Get(mode::kMusicLink)) CopyMusicLink(m);
    if (m.Get(mode::kMicLink)) CopyMicLink(m);
    for (OutputPair pair : kPairs)
        if (m.Get(PairFlag(pair))) CopyOutputLink(m, m, pair);
}

}  // namespace

// Each stored mode is judged by its own flags, whatever the current mode has set. Running it twice
// changes nothing further.
void ParameterImage::ApplyStoredModeLinks() {
    for (int k = 1; k <= static_cast<int>(kStoredModeCount); ++k) CopyLinksWithin(StoredMode(k));
}

// Carries out in the confirmed copy what its own link flags imply, so that its B sides match their
// A sides there too. The current and sent modes are left alone.
void ParameterImage::ApplyConfirmedLinks() {
    CopyLinksWithin(ConfirmedMode());
}

}  // namespace orv
