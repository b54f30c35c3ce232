// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/VirtualProcessor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dsp/ValueConversion.h"
#include "link/trace/TracedFrame.h"
#include "sim/CommandTarget.h"

namespace orv {
namespace {

namespace l = layout;
using Bytes = std::vector<std::uint8_t>;

// Cuts a byte stream into frames, applies them to an in-memory image and queues answers against a
// simulated clock. Receive appends to input_, ScanInput finds whole frames, HandleFrame logs each
// one and decides on a fault, Answer changes the image and builds the reply, and Send and Queue
// put it into outbox_. NextChunk and TakeDue hand out what is due by now_, which Advance moves.
// Parameter edits land in currentMode_ or the system block; the stored modes in allModes_ change
// through a mode write or a store. Fault limits and the trace depend on state set before the
// frames arrive.
constexpr std::uint8_t kCmdPollA = 12;
constexpr std::uint8_t kCmdPollB = 24;
constexpr std::uint8_t kCmdLink = 135;
constexpr std::uint8_t kCmdOutputScene = 142;
constexpr std::size_t kLevelCount = 12;
constexpr std::size_t kModeAreaEnd = l::kAllModesValid;

// FF 55, L, code, body (from byte 5), checksum: the sum of the length field,
// the code and the body.
Bytes Frame(std::uint8_t code, std::span<const std::uint8_t> body) {
    // L counts the code, the body and the checksum, but not the header or itself. A one-byte body
    // gives L = 3 and a frame of 7 bytes, so the total is L + 4 here and in ScanInput.
    const std::size_t length = body.size() + 2;
    Bytes f;
    f.reserve(length + 4);
    f.push_back(0xFF);
    f.push_back(0x55);
    f.push_back(static_cast<std::uint8_t>(length & 0xFF));
    f.push_back(static_cast<std::uint8_t>(length >> 8));
    f.push_back(code);
    f.insert(f.end(), body.begin(), body.end());
    unsigned sum = 0;
    // The sum starts after FF 55 and runs before the checksum is appended. Code 132 with status 0
    // sums 3 + 0 + 132 + 0 = 135, so the last byte is 0x87.
    for (std::size_t i = 2; i < f.size(); ++i) sum += f[i];
    f.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    return f;
}

Bytes Ack(std::uint8_t code, std::uint8_t status) {
    const std::uint8_t body[] = {status};
    return Frame(code, body);
}

// A body: one index byte followed by a block.
Bytes Indexed(std::uint8_t index, std::span<const std::uint8_t> block) {
    Bytes body;
    body.reserve(block.size() + 1);
    body.push_back(index);
    body.insert(body.end(), block.begin(), block.end());
    return body;
}

// Sums the same bytes as Frame, leaving out the two header bytes and the last one. The frame must
// not be empty, because back() is read; ScanInput passes at least 7 bytes.
bool ChecksumOk(std::span<const std::uint8_t> frame) {
    unsigned sum = 0;
    for (std::size_t i = 2; i + 1 < frame.size(); ++i) sum += frame[i];
    return static_cast<std::uint8_t>(sum & 0xFF) == frame.back();
}

// Decides which codes a reads-only fault may hit. The recall, 133, also sends a mode back but does
// not count as a read here.
bool IsRead(std::uint8_t code) {
    return code == 128 || code == 129 || code == 130;
}

// The answer frame again with another code and the body cut to `bodySize`
// bytes, length field and checksum made to match.
Bytes Reframed(const Bytes& answer, std::uint8_t code, std::size_t bodySize) {
    // Six bytes surround a body: five before it and the checksum after it. The answer must hold at
    // least those six, or the subtraction wraps round; a bodySize that is too large simply keeps
    // the whole body.
    const std::size_t body = std::min(bodySize, answer.size() - 6);
    return Frame(code, std::span<const std::uint8_t>(answer).subspan(5, body));
}

// ---- Factory state -----------------------------------------------------------

void SetBands(std::span<std::uint8_t> mode, std::size_t offset, std::size_t count,
              std::size_t stride = l::eqband::kSize) {
    // Each band is written at offset + b * stride, so the same fields can also be set inside the
    // dynamic EQ records, which pass their own size as the stride.
    for (std::size_t b = 0; b < count; ++b) {
        // Spread the bands evenly over 20 Hz .. 20 kHz.
        const double hz = 20.0 * std::pow(1000.0, count > 1 ? double(b) / double(count - 1) : 0.5);
        // The spacing is even on a logarithmic scale: three bands get 20, about 632 and 20000 Hz.
        // A single band takes the exponent 0.5, also about 632 Hz, which avoids dividing by zero.
        // The index is stored low byte first.
        const auto freq = static_cast<std::uint16_t>(FreqToIndex(hz));
        const std::size_t at = offset + b * stride;
        mode[at + l::eqband::kFreq] = static_cast<std::uint8_t>(freq & 0xFF);
        mode[at + l::eqband::kFreq + 1] = static_cast<std::uint8_t>(freq >> 8);
        mode[at + l::eqband::kGain] = 120;
        mode[at + l::eqband::kQ] = 10;
        mode[at + l::eqband::kType] = 1;
    }
}

// Fills two crossover records lying one after the other, side 0 and then side 1. Only the second
// gets a frequency, 361, stored as 0x69 0x01; the first relies on FactoryMode having cleared the
// block.
void SetPair(std::span<std::uint8_t> mode, std::size_t offset) {
    mode[offset + l::crossover::kSide] = 0;
    mode[offset + l::crossover::kSize + l::crossover::kSide] = 1;
    mode[offset + l::crossover::kSize + l::crossover::kFreq] = 361 & 0xFF;
    mode[offset + l::crossover::kSize + l::crossover::kFreq + 1] = 361 >> 8;
}

// Stores the low byte first, so 300 becomes 0x2C 0x01. Bits above the sixteenth are dropped.
void SetU16(std::span<std::uint8_t> block, std::size_t offset, unsigned value) {
    block[offset] = static_cast<std::uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Factory mode k: a plausible setting whose name and a few values tell the
// modes apart, so a read-back shows which mode arrived.
void FactoryMode(std::span<std::uint8_t> mode, int k) {
    // Clearing comes first because the helpers below set only some fields and leave the others at
    // zero.
    std::fill(mode.begin(), mode.end(), 0);
    std::string name = "MODE ";
    // Two decimal digits, so mode 7 is called MODE 07; this holds for k up to 99.
    name += static_cast<char>('0' + k / 10);
    name += static_cast<char>('0' + k % 10);
    // Blanks fill the name up to its fixed size, since the field has no terminator and is read
    // back whole.
    name.resize(l::mode::kNameSize, ' ');
    std::copy(name.begin(), name.end(), mode.begin());

    for (std::size_t echo : {l::mode::kEchoA, l::mode::kEchoB}) {
        SetBands(mode, echo + l::echo::kEq, l::echo::kEqCount);
        SetPair(mode, echo + l::echo::kHighPass);
        mode[echo + l::echo::kVolume] = 60;
        mode[echo + l::echo::kDirect] = 80;
        // The repeat and the delay carry the mode number: mode 3 has a repeat of 33 and a delay of
        // 130, the same in both echoes.
        mode[echo + l::echo::kRepeat] = static_cast<std::uint8_t>(30 + k);
        SetU16(mode, echo + l::echo::kDelay, 100u + 10u * unsigned(k));
    }
    for (std::size_t reverb : {l::mode::kReverb, l::mode::kReverbShadow}) {
        SetBands(mode, reverb + l::reverb::kEq, l::reverb::kEqCount);
        SetPair(mode, reverb + l::reverb::kHighPass);
        mode[reverb + l::reverb::kVolume] = 50;
        SetU16(mode, reverb + l::reverb::kTime, 200u + unsigned(k));
    }
    for (std::size_t mic : {l::mode::kMicA, l::mode::kMicB}) {
        mode[mic + l::mic::kLevel] = 20;  // 0.0 dB, the middle of 0..40
        SetPair(mode, mic + l::mic::kHighPass);
        SetBands(mode, mic + l::mic::kEq, l::mic::kEqCount);
        SetBands(mode, mic + l::mic::kEq2, l::mic::kEq2Count);
        mode[mic + l::mic::kBassExciter + l::exciter::kFreq] = 361 & 0xFF;
        mode[mic + l::mic::kBassExciter + l::exciter::kFreq + 1] = 361 >> 8;
    }
    for (std::size_t music : {l::mode::kMusicA, l::mode::kMusicB}) {
        SetPair(mode, music + l::music::kHighPass);
        SetBands(mode, music + l::music::kEq, l::music::kEqCount);
        SetBands(mode, music + l::music::kEq2, l::music::kEq2Count);
        mode[music + l::music::kMainHighPass + l::crossover::kSlope] = 1;
        SetBands(mode, music + l::music::kDynEq, l::music::kDynEqCount, l::dyneq::kSize);
        for (std::size_t b = 0; b < l::music::kDynEqCount; ++b)
            mode[music + l::music::kDynEq + b * l::dyneq::kSize + l::dyneq::kLast] = 1;
        mode[music + l::music::kBassExciter + l::exciter::kFreq] = 361 & 0xFF;
        mode[music + l::music::kBassExciter + l::exciter::kFreq + 1] = 361 >> 8;
    }
    for (std::size_t set = 0; set < l::output::kSets; ++set) {
        for (std::size_t ch = 0; ch < l::output::kChannels; ++ch) {
            const std::size_t at = l::mode::OutputChannel(set, ch);
            for (std::size_t s = 0; s < l::output::kMixCount; ++s)
                mode[at + l::output::kMix + s * l::mixsend::kSize] = 100;
            SetBands(mode, at + l::output::kEq, l::output::kEqCount);
            SetPair(mode, at + l::output::kHighPass);
            // The delay depends on both mode and channel, so channel 2 of mode 3 gets 5. It is the
            // same in each output set.
            SetU16(mode, at + l::output::kDelay, unsigned(k) + ch);
        }
    }
    // A scene within 1..3 lets OutputSet choose a set straight from the mode, here set 0.
    mode[l::mode::kOutputScene] = 1;
}

// Longer text is cut and shorter text is filled with blanks. ChangePassword compares the whole
// field, so for a short password the blanks count as part of it.
void PutText(std::span<std::uint8_t> block, std::size_t offset, std::size_t size,
             const std::string& text) {
    for (std::size_t i = 0; i < size; ++i)
        block[offset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

}  // namespace

// The stored modes are built first, because the current mode starts as a copy of mode 1. The
// last-mode byte is set to 1 to agree with that copy.
VirtualProcessor::VirtualProcessor(const FactorySettings& factory)
    : deviceStatus_(factory.deviceStatus) {
    for (int k = 1; k <= static_cast<int>(l::kStoredModeCount); ++k) FactoryMode(StoredMode(k), k);
    auto sys = SystemBlock();
    sys[l::sys::kLastMode] = 1;
    sys[l::sys::kEffectMaster] = 50;
    sys[l::sys::kMicMaster] = 60;
    sys[l::sys::kMusicMaster] = 60;
    sys[l::sys::kEffectMax] = 70;
    sys[l::sys::kMicMax] = 84;
    sys[l::sys::kMusicMax] = 84;
    sys[l::sys::kPitchSensitivity] = 0xE0;
    for (std::size_t i = 0; i < 4; ++i) sys[l::sys::kInputGain + i] = 10;
    sys[l::sys::kRemote] = 1;
    PutText(sys, l::sys::kPanelPassword, l::sys::kPanelPasswordSize, factory.panelPassword);
    PutText(sys, l::sys::kSystemPassword, l::sys::kSystemPasswordSize, factory.systemPassword);
    allModes_[l::kAllModesValid] = 1;
    auto first = StoredMode(1);
    std::copy(first.begin(), first.end(), currentMode_.begin());
    // Must follow the copy, as it reads the scene from the current mode.
    RememberScene();
}

// ---- The image ---------------------------------------------------------------

std::span<std::uint8_t> VirtualProcessor::StoredMode(int k) {
    // Returns a view into allModes_, so writing through it changes the image at once. k is not
    // checked here: callers keep it within 1..21, and index 0, which on the wire means the current
    // mode, has to be handled before the call.
    return std::span<std::uint8_t>(allModes_).subspan(l::StoredMode(std::size_t(k)),
                                                      l::mode::kSize);
}
std::span<const std::uint8_t> VirtualProcessor::StoredMode(int k) const {
    return std::span<const std::uint8_t>(allModes_).subspan(l::StoredMode(std::size_t(k)),
                                                            l::mode::kSize);
}
std::span<std::uint8_t> VirtualProcessor::SystemBlock() {
    // The system block is the start of the all-modes image, so a change made here also appears in
    // AllModesImage.
    return std::span<std::uint8_t>(allModes_).first(l::sys::kSize);
}
std::span<const std::uint8_t> VirtualProcessor::SystemBlock() const {
    return std::span<const std::uint8_t>(allModes_).first(l::sys::kSize);
}

std::size_t VirtualProcessor::OutputSet() const {
    // Scene 2 gives set 1; scene 0 after a remembered 3 gives set 2. The subtraction cannot go
    // below zero, because rememberedScene_ starts at 1 and takes only values 1..3.
    const std::uint8_t scene = currentMode_[l::mode::kOutputScene];
    return (scene >= 1 && scene <= 3 ? scene : rememberedScene_) - 1u;
}

void VirtualProcessor::RememberScene() {
    // To be called after each change of the scene byte in the current mode. A scene outside 1..3
    // leaves the remembered one standing, which is what OutputSet falls back on.
    const std::uint8_t scene = currentMode_[l::mode::kOutputScene];
    if (scene >= 1 && scene <= 3) rememberedScene_ = scene;
}

std::vector<std::uint8_t> VirtualProcessor::AllModesImage() const {
    // The current mode is not part of the image, so edits to it are missing here until a store
    // command copies them into a stored mode.
    Bytes image(allModes_.begin(), allModes_.end());
    image[l::kAllModesValid] = 1;
    return image;
}

bool VirtualProcessor::LoadAllModesImage(std::span<const std::uint8_t> image) {
    // Checked before anything is written, so a short image changes nothing. Bytes beyond the
    // expected size are ignored.
    if (image.size() < l::kAllModesSize) return false;
    // The copy stops before the validity byte, which is set to 1 whatever the image held. The
    // system block is taken whole, passwords included, unlike in a system write from the wire.
    std::copy_n(image.begin(), kModeAreaEnd, allModes_.begin());
    allModes_[l::kAllModesValid] = 1;
    const std::uint8_t last = SystemBlock()[l::sys::kLastMode];
    // Read from the block just loaded: 5 selects mode 5, while 0 or 22 falls back to mode 1. The
    // byte itself is left as loaded.
    const int k = last >= 1 && last <= l::kStoredModeCount ? last : 1;
    auto mode = StoredMode(k);
    std::copy(mode.begin(), mode.end(), currentMode_.begin());
    RememberScene();
    return true;
}

// ---- The wire ----------------------------------------------------------------

void VirtualProcessor::SetFaults(const FaultPlan& plan) {
    // Only the hit count starts afresh. framesReceived_ runs on, so the plan's `after` and
    // `breakAfter` count from the processor's first frame and not from this call, and a closed
    // line stays closed.
    plan_ = plan;
    faultHits_ = 0;
}

void VirtualProcessor::SetFrameObserver(std::function<void(const ReceivedFrame&)> observer) {
    // The observer runs while ScanInput is working on a view into input_, so it must not call
    // Receive or Feed, which could move that buffer. An empty function switches it off.
    observer_ = std::move(observer);
}

void VirtualProcessor::SetTraceObserver(std::function<void(const TracedFrame&)> observer) {
    // Set this before answers are queued: a chunk queued without a trace observer keeps no frames
    // and is not reported when it is taken later.
    traceObserver_ = std::move(observer);
}

std::vector<std::uint8_t> VirtualProcessor::Feed(std::span<const std::uint8_t> bytes) {
    Receive(bytes);
    return TakeDue();
}

void VirtualProcessor::Receive(std::span<const std::uint8_t> bytes) {
    if (lineClosed_) return;
    // Unfinished input stays here between calls, so a frame may arrive in pieces of any size.
    input_.insert(input_.end(), bytes.begin(), bytes.end());
    ScanInput();
}

// Finds the frames in the input: a header FF 55 and a plausible length, then
// L + 4 bytes. Anything before a header (the zero padding of USB pieces, line
// noise) is dropped; a header with a length no frame can have is skipped, so a
// stray FF 55 inside noise cannot swallow the frames after it.
void VirtualProcessor::ScanInput() {
    std::size_t pos = 0;
    const std::size_t n = input_.size();
    while (!lineClosed_) {
        // An FF at the very end also stops the search, because its 55 may come with the next call.
        while (pos < n && !(input_[pos] == 0xFF && (pos + 1 == n || input_[pos + 1] == 0x55)))
            ++pos;
        if (n - pos < 4) break;
        // The length field is sent low byte first.
        const std::size_t length = input_[pos + 2] | (input_[pos + 3] << 8);
        // The lower limit of 3 means a code, one body byte and a checksum. HandleFrame and Answer
        // rely on it when they read frame[5].
        if (length < 3 || length > kMaxRequestLength) {
            // Moving on by one byte, not past the claimed length, lets a real header just behind
            // the false one be found.
            ++pos;
            continue;
        }
        // The frame is incomplete, so its bytes stay in input_ until the rest arrives.
        if (n - pos < length + 4) break;
        HandleFrame(std::span<const std::uint8_t>(input_).subspan(pos, length + 4));
        pos += length + 4;
    }
    if (lineClosed_) {
        input_.clear();
        return;
    }
    // Removes noise and handled frames in one go, after the loop, since the views passed to
    // HandleFrame point into input_.
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(pos));
}

void VirtualProcessor::HandleFrame(std::span<const std::uint8_t> frame) {
    // Counted before the checksum is checked, so damaged frames also count towards the limits in
    // the fault plan.
    ++framesReceived_;
    ReceivedFrame entry;
    entry.at = now_;
    entry.code = frame[4];
    // The password commands have no index: byte 5 is a password character.
    entry.index = entry.code == 140 || entry.code == 141 ? 0 : frame[5];
    entry.length = static_cast<std::uint16_t>(frame.size() - 4);
    entry.checksumOk = ChecksumOk(frame);
    if (!FrameCarriesSecret(entry.code, entry.length))
        entry.bytes.assign(frame.begin(), frame.end());
    if (traceObserver_) traceObserver_(TraceOf(frame, FrameDirection::Received, now_));
    if (observer_) observer_(entry);
    // The log comes last because the entry is moved into it; the observer still needs it whole.
    if (keepLog_) log_.push_back(std::move(entry));

    // A negative value turns this off. With 2, the first two frames are handled, while the third
    // and later ones are logged but neither applied nor answered.
    if (plan_.breakAfter >= 0 && framesReceived_ > plan_.breakAfter) return;
    // A frame that fails its check is not understood, so it is not answered.
    if (!ChecksumOk(frame)) return;

    const std::uint8_t code = frame[4];
    // FaultHits uses up one of the plan's hits, so it is asked once per frame, and only after the
    // checksum passed.
    const bool faulty = FaultHits(code);
    // Faults that replace the answer leave the image alone; those that only
    // garble, delay or reshape the answer come after the frame took effect.
    if (faulty) {
        switch (plan_.fault) {
            case Fault::NoReply:
                return;
            case Fault::ClosedLine:
                lineClosed_ = true;
                // Answers still waiting are lost with the line, and ScanInput drops the rest of
                // the input.
                outbox_.clear();
                return;
            case Fault::Refusal:
                Queue(Ack(code, plan_.refusalStatus), ms{0});
                return;
            case Fault::AckRead:
                Queue(Ack(code, kAccepted), ms{0});
                return;
            case Fault::OverlongReply: {
                // L includes the code and the checksum, so 4998 body bytes make a length field of
                // 5000.
                Bytes body(kOverlongLength - 2);
                for (std::size_t i = 0; i < body.size(); ++i)
                    body[i] = static_cast<std::uint8_t>(i);
                Queue(Frame(code, body), ms{0});
                return;
            }
            default:
                break;
        }
    }
    // Answer runs first and changes the image, even when Send then spoils the reply.
    Send(Answer(frame), code, faulty);
}

bool VirtualProcessor::FaultHits(std::uint8_t code) {
    if (plan_.fault == Fault::None) return false;
    // With `after` at 2, the third frame is the first that can be hit.
    if (framesReceived_ <= plan_.after) return false;
    if (plan_.code >= 0 && code != plan_.code) return false;
    if (HitsReadsOnly(plan_.fault) && !IsRead(code)) return false;
    // Zero or a negative `times` means no limit. The count goes up only once the other conditions
    // have passed, so frames that do not match use up no hits.
    if (plan_.times > 0 && faultHits_ >= plan_.times) return false;
    ++faultHits_;
    return true;
}

void VirtualProcessor::Send(std::vector<std::uint8_t> answer, std::uint8_t code, bool faulty) {
    (void)code;
    if (answer.empty()) return;
    if (!faulty) {
        Queue(std::move(answer), ms{0});
        return;
    }
    switch (plan_.fault) {
        case Fault::WrongChecksum:
            // Adding one always gives a different byte, as 255 wraps to 0.
            answer.back() = static_cast<std::uint8_t>(answer.back() + 1);
            Queue(std::move(answer), ms{0});
            break;
        case Fault::SplitReply: {
            // A chunk size of zero would keep the loop from advancing, so at least one byte is
            // sent each time.
            const std::size_t size = std::max<std::size_t>(plan_.chunkSize, 1);
            for (std::size_t at = 0; at < answer.size(); at += size) {
                const std::size_t end = std::min(answer.size(), at + size);
                // The frame is sent once its last chunk is.
                Queue(Bytes(answer.begin() + std::ptrdiff_t(at),
                            answer.begin() + std::ptrdiff_t(end)),
                      at == 0 ? ms{0} : plan_.chunkGap,
                      end == answer.size() ? std::vector<Bytes>{answer} : std::vector<Bytes>{});
            }
            break;
        }
        case Fault::DoubleReply: {
            Bytes twice = answer;
            twice.insert(twice.end(), answer.begin(), answer.end());
            // Both copies travel as one chunk but are listed as two frames, so the trace reports
            // two.
            Queue(std::move(twice), ms{0}, {answer, answer});
            break;
        }
        case Fault::NoiseFirst: {
            // Bytes a listener outside a frame drops: none is a header or
            // length byte the tool's parser would take as the start of a frame.
            Bytes noisy{0x00, 0x11, 0x7E, 0xA5, 0x5A, 0x20, 0xFE, 0x01, 0x80, 0x42};
            noisy.insert(noisy.end(), answer.begin(), answer.end());
            // Only the answer is listed as a frame, which keeps the noise out of the trace.
            Queue(std::move(noisy), ms{0}, {answer});
            break;
        }
        case Fault::DelayedReply:
            Queue(std::move(answer), plan_.delay);
            break;
        case Fault::WrongCode:
            // The lowest bit of the code is flipped, so 128 becomes 129 and 133 becomes 132. The
            // body stays whole and the checksum is made anew, leaving the code as the one thing
            // that is wrong.
            Queue(Reframed(answer, static_cast<std::uint8_t>(code == 130 ? 131 : code ^ 1),
                           answer.size()),
                  ms{0});
            break;
        case Fault::ShortRead:
            // The body is six bytes shorter than the frame, so seven cuts off its last byte.
            // Length and checksum fit the shortened body, and the loss shows only against the
            // expected size.
            Queue(Reframed(answer, code, answer.size() - 7), ms{0});
            break;
        default:
            Queue(std::move(answer), ms{0});
            break;
    }
}

// A chunk becomes due `delay` after the chunk before it (or after now, when
// that is later): the line keeps the order of the answers.
void VirtualProcessor::Queue(std::vector<std::uint8_t> bytes, ms delay) {
    std::vector<Bytes> frames;
    // The copy for the trace has to be made before the bytes are moved on.
    if (traceObserver_) frames.push_back(bytes);
    Queue(std::move(bytes), delay, std::move(frames));
}

void VirtualProcessor::Queue(std::vector<std::uint8_t> bytes, ms delay,
                             std::vector<std::vector<std::uint8_t>> frames) {
    ms due = now_;
    // At time 100, with the last chunk due at 150, a delay of 20 gives 170; on an empty queue it
    // gives 120. Due times therefore do not fall along the queue as long as delays are not
    // negative, and NextChunk and UntilNextChunk need look only at the front.
    if (!outbox_.empty()) due = std::max(due, outbox_.back().due);
    if (!traceObserver_) frames.clear();
    outbox_.push_back({std::move(bytes), due + delay, std::move(frames)});
}

std::optional<std::vector<std::uint8_t>> VirtualProcessor::NextChunk() {
    if (outbox_.empty() || outbox_.front().due > now_) return std::nullopt;
    // The chunk leaves the queue before the observer is told, so PendingChunks no longer counts it
    // by then.
    Pending pending = std::move(outbox_.front());
    outbox_.pop_front();
    if (traceObserver_)
        for (const Bytes& frame : pending.frames)
            traceObserver_(TraceOf(frame, FrameDirection::Sent, now_));
    return std::move(pending.bytes);
}

std::vector<std::uint8_t> VirtualProcessor::TakeDue() {
    Bytes all;
    while (auto chunk = NextChunk()) all.insert(all.end(), chunk->begin(), chunk->end());
    return all;
}

void VirtualProcessor::Advance(ms elapsed) {
    // Zero and negative steps are ignored, so the clock cannot run backwards.
    if (elapsed > ms{0}) now_ += elapsed;
}

std::optional<VirtualProcessor::ms> VirtualProcessor::UntilNextChunk() const {
    if (outbox_.empty()) return std::nullopt;
    // A chunk that is overdue gives 0 and not a negative time.
    return std::max(ms{0}, outbox_.front().due - now_);
}

// ---- Answers -------------------------------------------------------------------

std::vector<std::uint8_t> VirtualProcessor::Answer(std::span<const std::uint8_t> frame) {
    const std::uint8_t code = frame[4];
    const std::uint8_t index = frame[5];
    const std::size_t length = frame.size() - 4;
    const std::uint16_t expected = ExpectedLength(code);
    // The exact length is settled before any case runs, since the cases below read at fixed places
    // without checking again.
    if (expected == 0 || length != expected) return Ack(code, kMalformed);
    // L covers the code, the index, the payload and the checksum, so L - 3 leaves just the
    // payload. With L = 3 it is empty.
    const auto payload = frame.subspan(6, length - 3);  // after the index byte
    // Index 0 stands for the current mode in the mode commands, so it is not a stored index.
    const bool storedIndex = index >= 1 && index <= l::kStoredModeCount;

    switch (code) {
        case kCmdPollA:
        case kCmdPollB:
            return LevelAnswer(code);
        case 127: {  // CmdHandshake: the device status in byte 6
            const std::uint8_t body[] = {0, deviceStatus_};
            return Frame(code, body);
        }
        case 128:  // CmdReadName
            if (index > l::kStoredModeCount) return Ack(code, kRefused);
            return Frame(code,
                         Indexed(index, (index == 0 ? std::span<const std::uint8_t>(currentMode_)
                                                    : StoredMode(index))
                                            .first(l::mode::kNameSize)));
        case 129:  // CmdReadSystem: the block from byte 5
            // Unlike the mode answers, this one has no index byte before the block.
            return Frame(code, SystemBlock());
        case 130:  // CmdReadMode
            if (index > l::kStoredModeCount) return Ack(code, kRefused);
            return Frame(code,
                         Indexed(index, index == 0 ? std::span<const std::uint8_t>(currentMode_)
                                                   : StoredMode(index)));
        case 131: {  // CmdWriteSystem
            // The passwords change only through the password commands, which
            // check the old one; a system block written from a file keeps them.
            auto sys = SystemBlock();
            for (std::size_t i = 0; i < l::sys::kSize; ++i) {
                // The kept range runs from the start of the panel password to the end of the
                // system password, and so includes whatever lies between them. It relies on the
                // panel password coming first.
                const bool password = i >= l::sys::kPanelPassword &&
                                      i < l::sys::kSystemPassword + l::sys::kSystemPasswordSize;
                if (!password) sys[i] = payload[i];
            }
            return Ack(code, kAccepted);
        }
        case 132: {  // CmdWriteMode
            if (index > l::kStoredModeCount) return Ack(code, kRefused);
            auto target = index == 0 ? std::span<std::uint8_t>(currentMode_) : StoredMode(index);
            // The payload sets how much is copied, so the length expected for this code must match
            // exactly one mode.
            std::copy(payload.begin(), payload.end(), target.begin());
            // Writing a stored mode leaves the current one alone, even if it was the last
            // recalled, so the scene needs attention only for index 0.
            if (index == 0) RememberScene();
            return Ack(code, kAccepted);
        }
        case 133:  // CmdRecallMode: the recalled mode becomes current and is sent back
            if (index > l::kStoredModeCount) return Ack(code, kRefused);
            // Index 0 recalls nothing: the current mode is sent back unchanged and the last-mode
            // byte stays as it was.
            if (storedIndex) {
                auto mode = StoredMode(index);
                std::copy(mode.begin(), mode.end(), currentMode_.begin());
                SystemBlock()[l::sys::kLastMode] = index;
                RememberScene();
            }
            return Frame(code, Indexed(index, currentMode_));
        case 134: {  // CmdStoreMode: the current mode under the name sent
            if (!storedIndex) return Ack(code, kRefused);
            // The name goes into the current mode first, so the current mode and the stored copy
            // both carry it.
            std::copy(payload.begin(), payload.end(), currentMode_.begin() + l::mode::kName);
            auto mode = StoredMode(index);
            std::copy(currentMode_.begin(), currentMode_.end(), mode.begin());
            SystemBlock()[l::sys::kLastMode] = index;
            return Ack(code, kAccepted);
        }
        case 140:  // CmdSystemPassword
            return ChangePassword(frame, l::sys::kSystemPassword, l::sys::kSystemPasswordSize);
        case 141:  // CmdPanelPassword
            return ChangePassword(frame, l::sys::kPanelPassword, l::sys::kPanelPasswordSize);
        default:
            return ApplyParameter(frame);
    }
}

// Old password from byte 5, new one right after it. A wrong old password
// changes nothing and is refused.
std::vector<std::uint8_t> VirtualProcessor::ChangePassword(std::span<const std::uint8_t> frame,
                                                           std::size_t offset, std::size_t size) {
    auto sys = SystemBlock();
    // For a size of 6 the old password is in bytes 5..10, the new one in 11..16 and the checksum
    // in 17. The length check in Answer ensures that both are there.
    const auto old = frame.subspan(5, size);
    const auto fresh = frame.subspan(5 + size, size);
    if (!std::equal(old.begin(), old.end(), sys.begin() + std::ptrdiff_t(offset)))
        return Ack(frame[4], kWrongPassword);
    std::copy(fresh.begin(), fresh.end(), sys.begin() + std::ptrdiff_t(offset));
    return Ack(frame[4], kAccepted);
}

// Meter values that move with every poll: a triangle wave per meter.
std::vector<std::uint8_t> VirtualProcessor::LevelAnswer(std::uint8_t code) {
    // Poll A answers the twelve meter levels, slow triangles out of phase with
    // each other; poll B the limiter state of the same channels, where 200
    // means "not limiting": a channel limits only near the top of its swing.
    std::array<std::uint8_t, kLevelCount> levels{};
    for (std::size_t i = 0; i < kLevelCount; ++i) {
        // Each poll moves t by 7 and each channel is 19 ahead of the one before. On the first poll
        // channel 1 has t = 19 and level 38, channel 5 has t = 95 and level 190, which poll B
        // reports as 150.
        const unsigned t = (levelPhase_ * 7 + unsigned(i) * 19) % 200;
        const unsigned level = t < 100 ? 2 * t : 2 * (200 - t);
        levels[i] =
            static_cast<std::uint8_t>(code == kCmdPollA ? level : (level >= 180 ? 150 : 200));
    }
    // Both polls share this phase, so a poll B sent after a poll A shows the step that follows it.
    ++levelPhase_;
    return Frame(code, levels);
}

std::vector<std::uint8_t> VirtualProcessor::ApplyParameter(std::span<const std::uint8_t> frame) {
    const std::uint8_t code = frame[4];
    // The output set is passed in because an output frame goes to the set of the current scene.
    const auto target = LocateCommandTarget(frame, OutputSet());
    if (!target) return Ack(code, kRefused);
    std::span<std::uint8_t> area = target->area == ImageBlock::Mode
                                       ? std::span<std::uint8_t>(currentMode_)
                                       : SystemBlock();
    // The single-byte kinds below change this byte; Copy may span several and works on the area
    // itself.
    std::uint8_t& byte = area[target->offset];
    switch (target->kind) {
        case CommandTarget::Kind::Copy:
            std::copy_n(frame.begin() + std::ptrdiff_t(target->from), target->size,
                        area.begin() + std::ptrdiff_t(target->offset));
            break;
        case CommandTarget::Kind::IndexValue:
            byte = frame[5];
            break;
        case CommandTarget::Kind::HighNibble:
            // A value of 3 turns 0x25 into 0x35. Bits shifted beyond the byte are cut off by the
            // cast.
            byte = static_cast<std::uint8_t>((byte & 0x0F) | (frame[5] << 4));
            break;
        case CommandTarget::Kind::LowNibble:
            // A value of 7 turns 0x25 into 0x27, leaving the high half alone.
            byte = static_cast<std::uint8_t>((byte & 0xF0) | (frame[target->from] & 0x0F));
            break;
    }
    if (target->area == ImageBlock::Mode) {
        // Has to come after the write above, since RememberScene reads the new scene from the
        // current mode.
        if (code == kCmdOutputScene) RememberScene();
        // Switching a link off copies nothing, so the B side keeps the values it last had.
        if (code == kCmdLink && frame[6] != 0) {
            // A link that is switched on makes the B side follow at once.
            switch (frame[5]) {
                case 0:
                    CopyMic();
                    break;
                case 1:
                    CopyMusic();
                    break;
                case 2:
                    CopyOutputPair(0);
                    break;
                case 4:
                    CopyOutputPair(4);
                    break;
                case 5:
                    CopyOutputPair(6);
                    break;
                default:
                    break;
            }
        }
        // Runs after the write so that the B side receives the new value. System block changes
        // have no linked side and skip this.
        ApplyLinks(target->offset);
    }
    return Ack(code, kAccepted);
}

// The tool never sends the B side of a linked pair: the processor keeps it
// equal to the A side itself, the way the tool's own link copies do.
void VirtualProcessor::ApplyLinks(std::size_t offset) {
    // The end is exclusive, so an offset at the first byte of the next record does not match.
    const auto in = [offset](std::size_t start, std::size_t size) {
        return offset >= start && offset < start + size;
    };
    if (in(l::mode::kMicA, l::mic::kSize) && currentMode_[l::mode::kMicLink]) CopyMic();
    if (in(l::mode::kMusicA, l::music::kSize) && currentMode_[l::mode::kMusicLink]) CopyMusic();
    if (in(l::mode::kOutputs, l::output::kSets * l::output::kSetSize)) {
        // The remainder removes the output set and the division gives the channel: an offset three
        // bytes into channel 4 of set 1 gives 4, provided a record is longer than that.
        const std::size_t ch =
            (offset - l::mode::kOutputs) % l::output::kSetSize / l::output::kSize;
        // Only a change on the left channel, 0, 4 or 6, starts a copy. A change on the right one
        // stays until the left is next edited or the link is switched on again.
        if (ch == 0 && currentMode_[l::mode::kLinkFront]) CopyOutputPair(0);
        if (ch == 4 && currentMode_[l::mode::kLinkRear]) CopyOutputPair(4);
        if (ch == 6 && currentMode_[l::mode::kLinkSurround]) CopyOutputPair(6);
    }
}

void VirtualProcessor::CopyMic() {
    // The whole record is copied, so nothing set separately on the B side survives.
    std::copy_n(currentMode_.begin() + l::mode::kMicA, l::mic::kSize,
                currentMode_.begin() + l::mode::kMicB);
}

void VirtualProcessor::CopyMusic() {
    std::copy_n(currentMode_.begin() + l::mode::kMusicA, l::music::kSize,
                currentMode_.begin() + l::mode::kMusicB);
}

// In every output set the right channel takes the left one's record except
// its own mute and delay.
void VirtualProcessor::CopyOutputPair(std::size_t left) {
    // All sets are brought into line, even though the edit that led here touched just one.
    for (std::size_t set = 0; set < l::output::kSets; ++set) {
        const auto from = currentMode_.begin() + std::ptrdiff_t(l::mode::OutputChannel(set, left));
        const auto to =
            currentMode_.begin() + std::ptrdiff_t(l::mode::OutputChannel(set, left + 1));
        // The range starts after the mute byte and stops before the delay. Field order matters: a
        // field placed before the mute or behind the delay would not follow the link.
        std::copy(from + l::output::kMute + 1, from + l::output::kDelay, to + l::output::kMute + 1);
    }
}

}  // namespace orv
