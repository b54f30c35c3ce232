// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/CurveModels.h"

#include "image/ImageLayout.h"
#include "image/ParameterImage.h"

namespace orv {
namespace {

using namespace layout;

constexpr std::uint64_t Bit(int slot) {
    return std::uint64_t{1} << slot;
}
constexpr std::uint64_t kAllSlots = (std::uint64_t{1} << CurveModels::kModelCount) - 1;

// Where one channel's EQ lives in a ModeBlock.
struct ChannelEq {
    std::size_t eq;
    int bands;
    std::size_t highPass;
    std::size_t lowPass;
    std::size_t bypass;
};

ChannelEq Music(std::size_t block) {
    return {block + music::kEq, static_cast<int>(music::kEqCount), block + music::kHighPass,
            block + music::kLowPass, block + music::kEqBypass};
}
ChannelEq Mic(std::size_t block) {
    return {block + mic::kEq, static_cast<int>(mic::kEqCount), block + mic::kHighPass,
            block + mic::kLowPass, block + mic::kEqBypass};
}
ChannelEq Echo(std::size_t block) {
    return {block + echo::kEq, static_cast<int>(echo::kEqCount), block + echo::kHighPass,
            block + echo::kLowPass, block + echo::kEqBypass};
}
ChannelEq Reverb(std::size_t block) {
    return {block + reverb::kEq, static_cast<int>(reverb::kEqCount), block + reverb::kHighPass,
            block + reverb::kLowPass, block + reverb::kEqBypass};
}
ChannelEq Output(int set, int channel) {
    const std::size_t block =
        mode::OutputChannel(static_cast<std::size_t>(set), static_cast<std::size_t>(channel));
    return {block + output::kEq, static_cast<int>(output::kEqCount), block + output::kHighPass,
            block + output::kLowPass, block + output::kEqBypass};
}

// The kinds music A .. reverb shadow, whose models have one slot each.
constexpr int kFixedKinds = 8;
bool IsFixedKind(CurveKind kind) {
    return KindIndex(kind) >= 0 && KindIndex(kind) < kFixedKinds;
}

ChannelEq FixedChannel(CurveKind kind) {
    switch (kind) {
        case CurveKind::MusicA:
            return Music(mode::kMusicA);
        case CurveKind::MusicB:
            return Music(mode::kMusicB);
        case CurveKind::MicA:
            return Mic(mode::kMicA);
        case CurveKind::MicB:
            return Mic(mode::kMicB);
        case CurveKind::EchoA:
            return Echo(mode::kEchoA);
        case CurveKind::EchoB:
            return Echo(mode::kEchoB);
        case CurveKind::Reverb:
            return Reverb(mode::kReverb);
        default:
            return Reverb(mode::kReverbShadow);
    }
}

void BuildChannel(CurveModel& model, const ByteArea& mode, const ChannelEq& ch, int number) {
    model.Build(ch.bands, mode.Sub(ch.eq, static_cast<std::size_t>(ch.bands) * eqband::kSize),
                number, mode.Sub(ch.highPass, crossover::kSize),
                mode.Sub(ch.lowPass, crossover::kSize));
}

}  // namespace

CurveModels::CurveModels(ParameterImage& image)
    : image_(image), owner_(std::this_thread::get_id()) {
    const ByteArea cur = image_.CurrentMode();
    for (int i = 0; i < kModelCount; ++i) models_.push_back(std::make_unique<CurveModel>());
    for (int slot = 0; slot < kFixedKinds; ++slot)
        BuildChannel(*models_[static_cast<std::size_t>(slot)], cur,
                     FixedChannel(static_cast<CurveKind>(slot)), slot);
    for (int set = 0; set < 3; ++set)
        for (int ch = 0; ch < 8; ++ch)
            BuildChannel(*models_[static_cast<std::size_t>(OutputSlot(set, ch))], cur,
                         Output(set, ch), KindIndex(OutputKind(ch)));
    const std::size_t dynSize = music::kDynEqCount * dyneq::kSize;
    models_[kDynamicSlot]->BuildDynamic(cur.Sub(mode::kMusicA + music::kDynEq, dynSize));
    models_[kDynamicSlot + 1]->BuildDynamic(cur.Sub(mode::kMusicB + music::kDynEq, dynSize));
    image_.SetCurveModelHook(this);
}

CurveModels::~CurveModels() {
    if (image_.GetCurveModelHook() == this) image_.SetCurveModelHook(nullptr);
}

int CurveModels::SlotOfKind(CurveKind kind) const {
    if (IsFixedKind(kind)) return KindIndex(kind);
    if (IsOutputKind(kind)) {
        const int scene = image_.EffectiveScene();
        if (scene < 1 || scene > 3) return -1;
        return OutputSlot(scene - 1, OutputChannelOf(kind));
    }
    if (kind == CurveKind::DynamicEqA) return kDynamicSlot;
    if (kind == CurveKind::DynamicEqB) return kDynamicSlot + 1;
    return -1;
}

CurveModel* CurveModels::Model(CurveKind kind) {
    ApplyPending();
    const int slot = SlotOfKind(kind);
    return slot < 0 ? nullptr : models_[static_cast<std::size_t>(slot)].get();
}

CurveModel* CurveModels::OutputModel(int set, int channel) {
    if (set < 0 || set > 2 || channel < 0 || channel > 7) return nullptr;
    ApplyPending();
    return models_[static_cast<std::size_t>(OutputSlot(set, channel))].get();
}

std::vector<CurveModel*> CurveModels::Group(GraphGroup group) {
    ApplyPending();
    std::vector<int> slots;
    switch (group) {
        case GraphGroup::Music:
            slots = {KindIndex(CurveKind::MusicA), KindIndex(CurveKind::MusicB)};
            break;
        case GraphGroup::DynamicEq:
            slots = {kDynamicSlot, kDynamicSlot + 1};
            break;
        case GraphGroup::Mic:
            slots = {KindIndex(CurveKind::MicA), KindIndex(CurveKind::MicB)};
            break;
        case GraphGroup::Effects:
            for (CurveKind k :
                 {CurveKind::EchoA, CurveKind::EchoB, CurveKind::Reverb, CurveKind::ReverbShadow})
                slots.push_back(KindIndex(k));
            break;
        default:
            if (!IsOutputGroup(group)) break;
            for (int s = kOutputSlot; s < kDynamicSlot; ++s) slots.push_back(s);
    }
    std::vector<CurveModel*> out;
    for (int s : slots) out.push_back(models_[static_cast<std::size_t>(s)].get());
    return out;
}

void CurveModels::SetGroupRect(GraphGroup group, const Rect& plot) {
    for (CurveModel* m : Group(group)) m->SetRect(plot);
}

bool CurveModels::EqBypassed(CurveKind kind) const {
    std::size_t offset = 0;
    if (IsFixedKind(kind)) {
        offset = FixedChannel(kind).bypass;
    } else if (IsOutputKind(kind)) {
        const int scene = image_.EffectiveScene();
        if (scene < 1 || scene > 3) return false;
        offset = Output(scene - 1, OutputChannelOf(kind)).bypass;
    } else {
        return false;
    }
    return image_.CurrentMode().Get(offset) != 0;
}

void CurveModels::ApplyPending() {
    if (std::this_thread::get_id() != owner_) return;
    const std::uint64_t slots = pending_.exchange(0, std::memory_order_acq_rel);
    if (slots) Rebind(slots);
}

void CurveModels::Request(std::uint64_t slots) {
    if (std::this_thread::get_id() != owner_) {
        pending_.fetch_or(slots, std::memory_order_acq_rel);
        return;
    }
    Rebind(slots | pending_.exchange(0, std::memory_order_acq_rel));
}

void CurveModels::Rebind(std::uint64_t slots) {
    for (int s = 0; s < kModelCount; ++s)
        if (slots & Bit(s)) models_[static_cast<std::size_t>(s)]->Rebind();
}

void CurveModels::RebuildAll() {
    Request(kAllSlots);
}

void CurveModels::RebuildSection(CurveKind section) {
    if (section == CurveKind::ReverbShadow) return;  // no such section
    const int slot = SlotOfKind(section);
    if (slot >= 0) Request(Bit(slot));
}

void CurveModels::RebuildMicB() {
    Request(Bit(KindIndex(CurveKind::MicB)));
}

void CurveModels::RebuildMusicB() {
    Request(Bit(KindIndex(CurveKind::MusicB)) | Bit(kDynamicSlot) | Bit(kDynamicSlot + 1));
}

void CurveModels::RebuildOutputRight(OutputPair pair) {
    const int right = pair == OutputPair::Front ? 1 : pair == OutputPair::Rear ? 5 : 7;
    std::uint64_t slots = 0;
    for (int set = 0; set < 3; ++set) slots |= Bit(OutputSlot(set, right));
    Request(slots);
}

namespace {

bool Within(std::size_t offset, std::size_t length, std::size_t at, std::size_t size) {
    return at < offset + length && offset < at + size;
}

bool ChannelWithin(const ChannelEq& ch, std::size_t offset, std::size_t length) {
    return Within(offset, length, ch.eq, static_cast<std::size_t>(ch.bands) * eqband::kSize) ||
           Within(offset, length, ch.highPass, crossover::kSize) ||
           Within(offset, length, ch.lowPass, crossover::kSize);
}

}  // namespace

void CurveModels::RebuildRange(std::size_t offset, std::size_t length) {
    std::uint64_t slots = 0;
    for (int slot = 0; slot < kFixedKinds; ++slot)
        if (ChannelWithin(FixedChannel(static_cast<CurveKind>(slot)), offset, length))
            slots |= Bit(slot);
    for (int set = 0; set < 3; ++set)
        for (int ch = 0; ch < 8; ++ch)
            if (ChannelWithin(Output(set, ch), offset, length)) slots |= Bit(OutputSlot(set, ch));
    const std::size_t dynSize = music::kDynEqCount * dyneq::kSize;
    if (Within(offset, length, mode::kMusicA + music::kDynEq, dynSize)) slots |= Bit(kDynamicSlot);
    if (Within(offset, length, mode::kMusicB + music::kDynEq, dynSize))
        slots |= Bit(kDynamicSlot + 1);
    if (slots) Request(slots);
}

}  // namespace orv
