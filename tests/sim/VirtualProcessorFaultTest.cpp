// SPDX-License-Identifier: GPL-3.0-or-later
// Fault injection: each fault changes the answer the way it promises, starts
// and stops when told, and leaves the image as documented.

#include <gtest/gtest.h>

#include <algorithm>

#include "link/frame/FrameRecord.h"
#include "image/ImageLayout.h"
#include "sim/TestWire.h"
#include "sim/VirtualProcessor.h"

namespace orv {
namespace {

namespace l = layout;
using ms = VirtualProcessor::ms;
using testwire::Bytes;
using testwire::Frame;
using testwire::LengthField;
using testwire::One;
using testwire::Split;

// Gives a VirtualProcessor a FaultPlan, sends it frames and checks the answer bytes, their timing
// and whether the image changed. The music master frame is the usual probe: its effect is one byte
// in the system block, and its normal answer is a bare acknowledgement. Feed hands back whatever
// is due at once; tests about chunks or delays use Receive, NextChunk and TakeDue and move the
// processor's clock with Advance.
const Bytes kVolume = Frame(1, 0, {48});  // music master volume 48
const Bytes kVolumeAck = Frame(1, 0);

// Everything but the fault keeps the FaultPlan defaults, which hit more than one frame; tests that
// need a count, a code or a delay build their own plan.
VirtualProcessor With(Fault fault) {
    VirtualProcessor sim;
    FaultPlan plan;
    plan.fault = fault;
    sim.SetFaults(plan);
    return sim;
}
// Shows whether the probe took effect. The tests expecting no effect compare with 48 and so need a
// default other than 48.
std::uint8_t MusicMaster(const VirtualProcessor& sim) {
    return sim.SystemBlock()[l::sys::kMusicMaster];
}

// Two faults sharing a name would fail here, since one of them would come back as the other. The
// list is written out by hand, so a new fault has to be added to it.
TEST(VirtualProcessorFault, NamesRoundTrip) {
    for (Fault f :
         {Fault::None, Fault::NoReply, Fault::WrongChecksum, Fault::Refusal, Fault::SplitReply,
          Fault::DoubleReply, Fault::NoiseFirst, Fault::DelayedReply, Fault::OverlongReply,
          Fault::ClosedLine, Fault::AckRead, Fault::WrongCode, Fault::ShortRead})
        EXPECT_EQ(FaultFromName(FaultName(f)), f);
    EXPECT_FALSE(FaultFromName("bogus"));
}

TEST(VirtualProcessorFault, NoReplyAnswersNothingAndAppliesNothing) {
    auto sim = With(Fault::NoReply);
    EXPECT_TRUE(sim.Feed(kVolume).empty());
    // Separates a missing answer from a late one, which would still be waiting as a chunk.
    EXPECT_EQ(sim.PendingChunks(), 0u);
    EXPECT_NE(MusicMaster(sim), 48);
    EXPECT_EQ(sim.FramesReceived(), 1);
}

// The acknowledgement sums to 3 + 0 + 1 + 0 = 4, so the faulty answer ends in 5. The image has
// changed all the same: a sender that sees a bad answer cannot conclude that its frame was
// ignored.
TEST(VirtualProcessorFault, WrongChecksumIsOffByOneAfterTheFrameTookEffect) {
    auto sim = With(Fault::WrongChecksum);
    Bytes want = kVolumeAck;
    want.back() = std::uint8_t(want.back() + 1);
    EXPECT_EQ(sim.Feed(kVolume), want);
    EXPECT_EQ(MusicMaster(sim), 48);
}

// A refused frame is not applied, and a read gets the short status frame instead of its data. The
// status is 2 unless the plan sets another.
TEST(VirtualProcessorFault, RefusalReplacesEvenADataAnswer) {
    auto sim = With(Fault::Refusal);
    EXPECT_EQ(sim.Feed(kVolume), Frame(1, 2));
    EXPECT_NE(MusicMaster(sim), 48);
    EXPECT_EQ(sim.Feed(Frame(130, 0)), Frame(130, 2));
    FaultPlan plan;
    plan.fault = Fault::Refusal;
    plan.refusalStatus = 3;
    sim.SetFaults(plan);
    EXPECT_EQ(sim.Feed(kVolume), Frame(1, 3));
}

TEST(VirtualProcessorFault, SplitReplyComesInSmallChunksAtItsPace) {
    VirtualProcessor sim;
    FaultPlan plan;
    plan.fault = Fault::SplitReply;
    plan.chunkSize = 5;
    plan.chunkGap = ms{2};
    sim.SetFaults(plan);
    sim.Receive(Frame(128, 2));  // a 27-byte answer: 6 chunks
    std::vector<Bytes> chunks;
    // Hands out all chunks that are due, then advances by exactly the reported wait. The limit of
    // 20 turns keeps a chunk that never falls due from hanging the test.
    for (int turn = 0; turn < 20 && (sim.PendingChunks() > 0); ++turn) {
        while (auto c = sim.NextChunk()) chunks.push_back(*c);
        if (auto wait = sim.UntilNextChunk()) {
            EXPECT_EQ(*wait, ms{2});
            sim.Advance(*wait);
        }
    }
    // 27 bytes in chunks of 5 make five full ones and a last one of 2.
    ASSERT_EQ(chunks.size(), 6u);
    Bytes joined;
    for (const Bytes& c : chunks) {
        EXPECT_LE(c.size(), 5u);
        joined.insert(joined.end(), c.begin(), c.end());
    }
    EXPECT_EQ(joined, Frame(128, 2, std::span(sim.StoredMode(2)).first(20)));
}

// Uses Receive and NextChunk because Feed returns plain bytes, in which the chunk boundary could
// not be seen.
TEST(VirtualProcessorFault, DoubleReplySendsTheAnswerTwiceInOneChunk) {
    auto sim = With(Fault::DoubleReply);
    sim.Receive(kVolume);
    const auto chunk = sim.NextChunk();
    ASSERT_TRUE(chunk);
    const auto frames = Split(*chunk);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], kVolumeAck);
    EXPECT_EQ(frames[1], kVolumeAck);
    EXPECT_FALSE(sim.NextChunk());
}

TEST(VirtualProcessorFault, NoiseFirstHoldsNoByteThatCouldStartAFrame) {
    auto sim = With(Fault::NoiseFirst);
    const Bytes out = sim.Feed(kVolume);
    ASSERT_GT(out.size(), kVolumeAck.size());
    const std::size_t noise = out.size() - kVolumeAck.size();
    EXPECT_TRUE(
        std::equal(kVolumeAck.begin(), kVolumeAck.end(), out.begin() + std::ptrdiff_t(noise)));
    // Each byte is tested alone, not as a pair, because the last noise byte stands directly before
    // the real header.
    for (std::size_t i = 0; i < noise; ++i)
        EXPECT_TRUE(out[i] != 0xFF && out[i] != 0x55 && out[i] != 0x03 && out[i] != 0xCC) << i;
}

// Only the answer is held back; the frame itself is applied at once. With times at 1 the second
// answer has no delay of its own, yet it must wait behind the first.
TEST(VirtualProcessorFault, DelayedReplyHoldsBackTheAnswersBehindIt) {
    VirtualProcessor sim;
    FaultPlan plan;
    plan.fault = Fault::DelayedReply;
    plan.delay = ms{400};
    plan.times = 1;
    sim.SetFaults(plan);
    EXPECT_TRUE(sim.Feed(kVolume).empty());
    EXPECT_EQ(sim.UntilNextChunk(), ms{400});
    EXPECT_EQ(MusicMaster(sim), 48);
    // The next frame is not delayed itself, but the line keeps the order.
    EXPECT_TRUE(sim.Feed(Frame(127, 0)).empty());
    // Stops one millisecond short of the 400, then steps onto it, so both an early and a late
    // release would fail.
    sim.Advance(ms{399});
    EXPECT_TRUE(sim.TakeDue().empty());
    sim.Advance(ms{1});
    const auto frames = Split(sim.TakeDue());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], kVolumeAck);
    EXPECT_EQ(frames[1][4], 127);
}

TEST(VirtualProcessorFault, OverlongReplyIsLongerThanAnyFrameArea) {
    auto sim = With(Fault::OverlongReply);
    const Bytes out = sim.Feed(Frame(130, 0));
    const auto frames = Split(out);  // well-formed, checksum included
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(LengthField(frames[0]), VirtualProcessor::kOverlongLength);
    // The frame is its length field plus 4 bytes. If kFrameAreaSize grew to that size or beyond,
    // the answer would fit and the fault would lose its point.
    EXPECT_GT(frames[0].size(), kFrameAreaSize);
}

// The wrong answers to reads: each one a well-formed frame (checksum right)
// that is still no answer to the read; every other frame is answered as usual.
TEST(VirtualProcessorFault, WrongAnswersToReadsHitOnlyTheReads) {
    struct Case {
        Fault fault;
        Bytes read;
        std::uint8_t code;   // of the answer
        std::size_t length;  // its length field
    };
    // A length field counts code, index, payload and checksum, so a bare acknowledgement has 3 and
    // a 20-byte name 23. AckRead sends only the former, WrongCode keeps the right length under a
    // neighbouring code, and ShortRead drops one payload byte, as in 23 to 22.
    const Case cases[] = {
        {Fault::AckRead, Frame(128, 3), 128, 3},      {Fault::AckRead, Frame(130, 0), 130, 3},
        {Fault::WrongCode, Frame(128, 3), 129, 23},   {Fault::WrongCode, Frame(129, 0), 128, 68},
        {Fault::WrongCode, Frame(130, 5), 131, 2715}, {Fault::ShortRead, Frame(128, 3), 128, 22},
        {Fault::ShortRead, Frame(129, 0), 129, 67},   {Fault::ShortRead, Frame(130, 0), 130, 2714},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FaultName(c.fault)) + " " + std::to_string(c.read[4]));
        auto sim = With(c.fault);
        const Bytes answer = One(sim.Feed(c.read));
        EXPECT_EQ(answer[4], c.code);
        EXPECT_EQ(LengthField(answer), c.length);
        // The fault is still set, but this frame is a write and must pass through it unharmed.
        EXPECT_EQ(sim.Feed(kVolume), kVolumeAck);
        EXPECT_EQ(MusicMaster(sim), 48);
    }
}

// The frame that closes the line is counted but not applied. The one after it is not even counted,
// hence 2 received out of 3 sent.
TEST(VirtualProcessorFault, ClosedLineTakesNothingMore) {
    VirtualProcessor sim;
    FaultPlan plan;
    plan.fault = Fault::ClosedLine;
    plan.after = 1;
    sim.SetFaults(plan);
    EXPECT_EQ(One(sim.Feed(Frame(127, 0)))[4], 127);
    EXPECT_FALSE(sim.LineClosed());
    EXPECT_TRUE(sim.Feed(kVolume).empty());
    EXPECT_TRUE(sim.LineClosed());
    EXPECT_TRUE(sim.Feed(Frame(127, 0)).empty());
    EXPECT_EQ(sim.FramesReceived(), 2);
    EXPECT_NE(MusicMaster(sim), 48);
}

// The poll has another code, so it neither loses its answer nor uses up one of the two hits; both
// following volume frames stay unanswered.
TEST(VirtualProcessorFault, AfterTimesAndCodeSelectTheFramesHit) {
    VirtualProcessor sim;
    FaultPlan plan;
    plan.fault = Fault::NoReply;
    plan.after = 1;  // the first frame is answered
    plan.times = 2;  // then two frames of the code are not
    plan.code = 1;
    sim.SetFaults(plan);
    const Bytes poll = Frame(12, 1);
    EXPECT_EQ(sim.Feed(kVolume), kVolumeAck);
    EXPECT_EQ(LengthField(One(sim.Feed(poll))), 14u);  // another code: untouched
    EXPECT_TRUE(sim.Feed(kVolume).empty());
    EXPECT_TRUE(sim.Feed(kVolume).empty());
    EXPECT_EQ(sim.Feed(kVolume), kVolumeAck);
}

// No fault is chosen: breakAfter works by itself, and after two answered frames the rest get
// nothing and change nothing. The log still holds all four.
TEST(VirtualProcessorFault, BreakAfterLeavesTheProcessorSilent) {
    VirtualProcessor sim;
    FaultPlan plan;
    plan.breakAfter = 2;
    sim.SetFaults(plan);
    EXPECT_FALSE(sim.Feed(Frame(127, 0)).empty());
    EXPECT_FALSE(sim.Feed(Frame(129, 0)).empty());
    EXPECT_TRUE(sim.Feed(kVolume).empty());
    EXPECT_TRUE(sim.Feed(Frame(127, 0)).empty());
    EXPECT_NE(MusicMaster(sim), 48);
    EXPECT_EQ(sim.Log().size(), 4u);
}

}  // namespace
}  // namespace orv
