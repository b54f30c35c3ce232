// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual processor's answers to the requests, its handling of any
// chunking of the input, its log and its all-modes image.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "image/ImageLayout.h"
#include "sim/TestWire.h"
#include "sim/VirtualProcessor.h"

namespace orv {
namespace {

namespace l = layout;
using testwire::Bytes;
using testwire::Frame;
using testwire::LengthField;
using testwire::One;
using testwire::Split;

Bytes Of(std::span<const std::uint8_t> s) {
    return Bytes(s.begin(), s.end());
}
Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
Bytes Tail(const Bytes& frame, std::size_t from) {
    return Bytes(frame.begin() + std::ptrdiff_t(from), frame.end() - 1);
}

TEST(VirtualProcessorWire, HandshakeCarriesTheDeviceStatusInByteSix) {
    FactorySettings factory;
    factory.deviceStatus = 1;
    VirtualProcessor sim(factory);
    const Bytes answer = One(sim.Feed(Frame(127, 0)));
    EXPECT_EQ(answer, (Bytes{0xFF, 0x55, 0x04, 0x00, 0x7F, 0x00, 0x01, 0x84}));
    sim.SetDeviceStatus(7);
    EXPECT_EQ(One(sim.Feed(Frame(127, 0)))[6], 7);
}

TEST(VirtualProcessorWire, ReadsReturnNamesSystemAndModesWithTheirLengths) {
    VirtualProcessor sim;
    sim.StoredMode(21)[0] = 'Z';
    sim.CurrentMode()[0] = 'C';

    const Bytes name21 = One(sim.Feed(Frame(128, 21)));
    EXPECT_EQ(LengthField(name21), 23u);
    EXPECT_EQ(name21[5], 21);
    EXPECT_EQ(Tail(name21, 6), Of(sim.StoredMode(21).first(20)));
    const Bytes name0 = One(sim.Feed(Frame(128, 0)));
    EXPECT_EQ(Tail(name0, 6), Of(sim.CurrentMode().first(20)));

    const Bytes system = One(sim.Feed(Frame(129, 0)));
    EXPECT_EQ(LengthField(system), 68u);
    EXPECT_EQ(Tail(system, 5), Of(sim.SystemBlock()));

    for (std::uint8_t k : {0, 1, 21}) {
        SCOPED_TRACE(int(k));
        const Bytes mode = One(sim.Feed(Frame(130, k)));
        EXPECT_EQ(mode.size(), 2719u);
        EXPECT_EQ(mode[5], k);
        EXPECT_EQ(Tail(mode, 6), Of(k == 0 ? sim.CurrentMode() : sim.StoredMode(k)));
    }
}

TEST(VirtualProcessorWire, FactoryModesHavePaddedNamesAndDifferFromEachOther) {
    VirtualProcessor sim;
    EXPECT_EQ(Of(sim.StoredMode(3).first(20)), Text("MODE 03             "));
    EXPECT_FALSE(
        std::equal(sim.StoredMode(1).begin(), sim.StoredMode(1).end(), sim.StoredMode(2).begin()));
    EXPECT_TRUE(
        std::equal(sim.StoredMode(1).begin(), sim.StoredMode(1).end(), sim.CurrentMode().begin()));
    EXPECT_EQ(Of(sim.SystemBlock().subspan(l::sys::kPanelPassword, 10)), Text("1234123456"));
}

TEST(VirtualProcessorWire, RecallMakesTheStoredModeCurrentAndSendsItBack) {
    VirtualProcessor sim;
    sim.StoredMode(5)[l::mode::kOutputScene] = 2;
    const Bytes answer = One(sim.Feed(Frame(133, 5)));
    EXPECT_EQ(answer.size(), 2719u);
    EXPECT_EQ(answer[4], 133);
    EXPECT_EQ(answer[5], 5);
    EXPECT_EQ(Tail(answer, 6), Of(sim.StoredMode(5)));
    EXPECT_EQ(Of(sim.CurrentMode()), Of(sim.StoredMode(5)));
    EXPECT_EQ(sim.SystemBlock()[l::sys::kLastMode], 5);
    EXPECT_EQ(sim.OutputSet(), 1u);
}

TEST(VirtualProcessorWire, StoreKeepsTheCurrentModeUnderTheNameSent) {
    VirtualProcessor sim;
    sim.Feed(Frame(2, 0, {99}));  // an edit of the current mode
    const Bytes name = Text("Party night         ");
    EXPECT_EQ(One(sim.Feed(Frame(134, 9, name))), Frame(134, 0));
    EXPECT_EQ(Of(sim.StoredMode(9).first(20)), name);
    EXPECT_EQ(Of(sim.CurrentMode().first(20)), name);
    EXPECT_EQ(Of(sim.StoredMode(9)), Of(sim.CurrentMode()));
    EXPECT_EQ(sim.StoredMode(9)[l::mode::kEchoA + l::echo::kRepeat], 99);
    EXPECT_EQ(sim.SystemBlock()[l::sys::kLastMode], 9);
    // A later read-back returns the stored mode and its name.
    EXPECT_EQ(Tail(One(sim.Feed(Frame(128, 9))), 6), name);
}

TEST(VirtualProcessorWire, WritesReplaceModesAndTheSystemBlockButNotThePasswords) {
    VirtualProcessor sim;
    Bytes mode(l::mode::kSize, 0x11);
    mode[l::mode::kOutputScene] = 3;
    EXPECT_EQ(One(sim.Feed(Frame(132, 0, mode))), Frame(132, 0));
    EXPECT_EQ(Of(sim.CurrentMode()), mode);
    EXPECT_EQ(sim.OutputSet(), 2u);
    mode.assign(l::mode::kSize, 0x22);
    EXPECT_EQ(One(sim.Feed(Frame(132, 21, mode))), Frame(132, 0));
    EXPECT_EQ(Of(sim.StoredMode(21)), mode);
    EXPECT_EQ(One(sim.Feed(Frame(132, 22, mode))), Frame(132, VirtualProcessor::kRefused));

    const Bytes passwords = Of(sim.SystemBlock().subspan(l::sys::kPanelPassword, 10));
    Bytes system(l::sys::kSize, 0x33);
    EXPECT_EQ(One(sim.Feed(Frame(131, 1, system))), Frame(131, 0));
    Bytes want = system;
    std::copy(passwords.begin(), passwords.end(), want.begin() + l::sys::kPanelPassword);
    EXPECT_EQ(Of(sim.SystemBlock()), want);
}

TEST(VirtualProcessorWire, PasswordChangesCheckTheOldPassword) {
    struct Case {
        const char* what;
        std::uint8_t code;
        std::string oldAndNew;
        std::uint8_t status;
        std::string stored;  // panel 4 + system 6 afterwards
    };
    const Case cases[] = {
        {"system, right old password", 140, "123456654321", 0, "1234654321"},
        {"system, same as old unlocks", 140, "123456123456", 0, "1234123456"},
        {"system, wrong old password", 140, "123457654321", 1, "1234123456"},
        {"panel, right old password", 141, "12349876", 0, "9876123456"},
        {"panel, wrong old password", 141, "00009876", 1, "1234123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualProcessor sim;
        const Bytes payload = Text(c.oldAndNew);
        // The first password character travels in the index byte.
        const Bytes frame = Frame(c.code, payload[0], std::span(payload).subspan(1));
        EXPECT_EQ(One(sim.Feed(frame)), Frame(c.code, c.status));
        EXPECT_EQ(Of(sim.SystemBlock().subspan(l::sys::kPanelPassword, 10)), Text(c.stored));
    }
}

TEST(VirtualProcessorWire, PollsAnswerTwelveMovingLevels) {
    VirtualProcessor sim;
    const Bytes a1 = One(sim.Feed(Frame(12, 1)));
    const Bytes b1 = One(sim.Feed(Frame(24, 1)));
    const Bytes a2 = One(sim.Feed(Frame(12, 1)));
    for (const Bytes* r : {&a1, &b1, &a2}) EXPECT_EQ(LengthField(*r), 14u);
    EXPECT_EQ(a1[4], 12);
    EXPECT_EQ(b1[4], 24);
    EXPECT_NE(Tail(a1, 5), Tail(a2, 5));
    EXPECT_NE(Tail(a1, 5), Tail(b1, 5));
    // Poll B is the limiter state: 200 (not limiting) or a value below it.
    int limiting = 0;
    for (int poll = 0; poll < 60; ++poll) {
        const Bytes b = One(sim.Feed(Frame(24, 1)));
        for (std::size_t i = 5; i < 17; ++i) {
            ASSERT_LE(b[i], 200);
            limiting += b[i] < 200;
        }
    }
    EXPECT_GT(limiting, 0);
    EXPECT_LT(limiting, 60 * 12 / 2) << "most of the time no channel limits";
}

TEST(VirtualProcessorWire, TakesFramesInAnyChunking) {
    const Bytes stream = [] {
        Bytes s = Frame(127, 0);
        const Bytes mode = Frame(132, 0, Bytes(l::mode::kSize, 0x44));
        s.insert(s.end(), mode.begin(), mode.end());
        const Bytes poll = Frame(12, 1);
        s.insert(s.end(), poll.begin(), poll.end());
        return s;
    }();
    const std::array<std::size_t, 3> kEnds{7, 7 + 2719, stream.size()};
    for (std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{31}, std::size_t{1000}, stream.size()}) {
        SCOPED_TRACE(chunk);
        VirtualProcessor sim;
        Bytes out;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            const auto n = std::min(chunk, stream.size() - at);
            const Bytes got = sim.Feed(std::span(stream).subspan(at, n));
            // An answer comes exactly with the chunk that holds the last byte of a frame.
            const bool endsFrame = std::any_of(kEnds.begin(), kEnds.end(), [&](std::size_t end) {
                return at < end && end <= at + n;
            });
            EXPECT_EQ(!got.empty(), endsFrame) << "chunk at " << at;
            out.insert(out.end(), got.begin(), got.end());
        }
        const auto frames = Split(out);
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0][4], 127);
        EXPECT_EQ(frames[1], Frame(132, 0));
        EXPECT_EQ(frames[2][4], 12);
        EXPECT_EQ(sim.CurrentMode()[100], 0x44);
        EXPECT_EQ(sim.FramesReceived(), 3);
    }
}

TEST(VirtualProcessorWire, DropsPaddingNoiseAndImpossibleHeaders) {
    VirtualProcessor sim;
    // USB pieces are padded with zeros; a stray FF 55 with an impossible length
    // must not swallow the frame after it; a corrupt frame is not answered.
    Bytes in(24, 0x00);
    for (std::uint8_t b : {0xFF, 0x55, 0xFF, 0xFF, 0x12}) in.push_back(b);
    const Bytes handshake = Frame(127, 0);
    in.insert(in.end(), handshake.begin(), handshake.end());
    Bytes corrupt = Frame(1, 0, {40});
    corrupt.back() ^= 0x01;
    in.insert(in.end(), corrupt.begin(), corrupt.end());
    const Bytes out = sim.Feed(in);
    EXPECT_EQ(One(out)[4], 127);
    ASSERT_EQ(sim.Log().size(), 2u);
    EXPECT_TRUE(sim.Log()[0].checksumOk);
    EXPECT_FALSE(sim.Log()[1].checksumOk);
    EXPECT_NE(sim.SystemBlock()[l::sys::kMusicMaster], 40);
}

TEST(VirtualProcessorWire, LogKeepsFramesButNoSecrets) {
    VirtualProcessor sim;
    std::vector<TracedFrame> observed;
    sim.SetTraceObserver([&](const TracedFrame& f) { observed.push_back(f); });
    sim.Advance(VirtualProcessor::ms{250});
    const Bytes volume = Frame(1, 0, {48});
    const Bytes volumeAck = One(sim.Feed(volume));
    const Bytes password = Text("123456654321");
    sim.Advance(VirtualProcessor::ms{5});
    const Bytes passwordAck =
        One(sim.Feed(Frame(140, password[0], std::span(password).subspan(1))));
    sim.Feed(Frame(131, 1, Bytes(l::sys::kSize, 0)));
    const Bytes readSystem = Frame(129, 0);
    sim.Feed(readSystem);

    ASSERT_EQ(sim.Log().size(), 4u);
    const ReceivedFrame& first = sim.Log()[0];
    EXPECT_EQ(first.at.count(), 250);
    EXPECT_EQ(first.code, 1);
    EXPECT_EQ(first.length, 4);
    EXPECT_EQ(first.bytes, volume);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_TRUE(sim.Log()[i].bytes.empty());
        EXPECT_TRUE(sim.Log()[i].checksumOk);
    }
    EXPECT_EQ(sim.Log()[1].index, 0) << "the first password character is not kept";
    EXPECT_EQ(sim.Log()[2].index, 1);

    // The trace observer sees both directions, each answer after its request, with
    // the same rule: the password change, the system write and the system
    // block sent back keep no bytes; their acknowledgements and the read
    // request are kept whole.
    struct Seen {
        FrameDirection direction;
        int code;
        bool kept;
    };
    const Seen want[] = {
        {FrameDirection::Received, 1, true},    {FrameDirection::Sent, 1, true},
        {FrameDirection::Received, 140, false}, {FrameDirection::Sent, 140, true},
        {FrameDirection::Received, 131, false}, {FrameDirection::Sent, 131, true},
        {FrameDirection::Received, 129, true},  {FrameDirection::Sent, 129, false},
    };
    ASSERT_EQ(observed.size(), std::size(want));
    for (std::size_t i = 0; i < observed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(observed[i].direction, want[i].direction);
        EXPECT_EQ(observed[i].code, want[i].code);
        EXPECT_EQ(!observed[i].bytes.empty(), want[i].kept);
        EXPECT_EQ(observed[i].index.has_value(), want[i].kept);
        EXPECT_TRUE(observed[i].checksumOk);
    }
    EXPECT_EQ(observed[0].bytes, volume);
    EXPECT_EQ(observed[1].bytes, volumeAck);
    EXPECT_EQ(observed[1].at.count(), 250);
    EXPECT_EQ(observed[3].bytes, passwordAck);
    EXPECT_EQ(observed[3].at.count(), 255);
    EXPECT_EQ(observed[6].bytes, readSystem);
    EXPECT_EQ(observed[7].length, 2 + l::sys::kSize);

    sim.KeepLog(false);
    sim.Feed(volume);
    EXPECT_EQ(sim.Log().size(), 4u);
    EXPECT_EQ(observed.size(), std::size(want) + 2);
}

TEST(VirtualProcessorWire, AnAnswerIsObservedAsSentOnceItsLastChunkIsTaken) {
    VirtualProcessor sim;
    FaultPlan plan;
    plan.fault = Fault::SplitReply;
    plan.chunkSize = 5;
    plan.chunkGap = VirtualProcessor::ms{2};
    sim.SetFaults(plan);
    std::vector<TracedFrame> sent;
    sim.SetTraceObserver([&](const TracedFrame& f) {
        if (f.direction == FrameDirection::Sent) sent.push_back(f);
    });
    sim.Receive(Frame(128, 2));  // a 27-byte answer in 6 chunks
    Bytes line;
    while (sim.PendingChunks() > 0) {
        EXPECT_TRUE(sent.empty()) << "observed before its last chunk";
        while (auto chunk = sim.NextChunk()) line.insert(line.end(), chunk->begin(), chunk->end());
        if (auto wait = sim.UntilNextChunk()) sim.Advance(*wait);
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, line);
    EXPECT_EQ(sent[0].at.count(), 10);

    plan.fault = Fault::DoubleReply;
    sim.SetFaults(plan);
    sim.Feed(Frame(1, 0, {48}));
    ASSERT_EQ(sent.size(), 3u) << "two answers in one chunk are two frames";
    EXPECT_EQ(sent[1].bytes, sent[2].bytes);
}

TEST(VirtualProcessorWire, AllModesImageRoundTrips) {
    VirtualProcessor a;
    a.Feed(Frame(134, 4, Text("Stored four         ")));
    const Bytes image = a.AllModesImage();
    ASSERT_EQ(image.size(), l::kAllModesSize);
    EXPECT_EQ(image[l::kAllModesValid], 1);

    Bytes edited = image;
    edited[l::sys::kLastMode] = 4;
    edited[l::StoredMode(4) + 30] = 0x5A;
    VirtualProcessor b;
    ASSERT_TRUE(b.LoadAllModesImage(edited));
    EXPECT_EQ(b.AllModesImage(), edited);
    EXPECT_EQ(Of(b.CurrentMode()), Of(b.StoredMode(4)));

    Bytes shortImage(edited.begin(), edited.end() - 1);
    VirtualProcessor c;
    const Bytes before = c.AllModesImage();
    EXPECT_FALSE(c.LoadAllModesImage(shortImage));
    EXPECT_EQ(c.AllModesImage(), before);
}

}  // namespace
}  // namespace orv
