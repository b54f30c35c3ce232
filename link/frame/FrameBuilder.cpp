// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame/FrameBuilder.h"

#include <array>

namespace orv {

namespace {

// How the payload is formed from the item.
enum class Shape : std::uint8_t {
    Item,          // payload = item
    LeadingZero,   // 0, item
    TrailingZero,  // item, 0
    ZeroPair,      // 0, 0 (the value travels in the index)
    GateFlag,      // item, threshold != 0
    ExciterFlag,   // harmonics or timbre != 0, item
    NoIndex,       // item from byte 5 on
};

struct FrameShape {
    std::uint8_t code = 0;
    std::uint16_t length = 0;
    std::uint16_t itemSize = 0;
    Shape shape = Shape::Item;
};

constexpr FrameShape kShapes[] = {
    {CmdMasterVolume, 4, 1, Shape::Item},
    {CmdLevel, 4, 1, Shape::Item},
    {CmdEqBand, 8, 5, Shape::Item},
    {CmdCrossover, 7, 4, Shape::Item},
    {CmdTime, 5, 2, Shape::Item},
    {CmdFeedback, 5, 1, Shape::LeadingZero},
    {CmdLimiter, 7, 4, Shape::Item},
    // The processor ignores the second byte of a mute or pitch frame; the
    // builder sends 0 there rather than whatever the record held before.
    {CmdOutputMute, 5, 1, Shape::TrailingZero},
    {CmdPitch, 5, 0, Shape::ZeroPair},
    {CmdNoiseGate, 7, 3, Shape::GateFlag},
    {CmdLevelButton, 4, 1, Shape::Item},
    {CmdPollA, 3, 0, Shape::Item},
    {CmdInputSelect, 3, 0, Shape::Item},
    {CmdDynEq, 13, 10, Shape::Item},
    {CmdExciter, 8, 4, Shape::ExciterFlag},
    {CmdGain, 4, 1, Shape::Item},
    {CmdEqBypass, 4, 1, Shape::Item},
    {CmdPollB, 3, 0, Shape::Item},
    {CmdHandshake, 3, 0, Shape::Item},
    {CmdReadName, 3, 0, Shape::Item},
    {CmdReadSystem, 3, 0, Shape::Item},
    {CmdReadMode, 3, 0, Shape::Item},
    {CmdWriteSystem, 69, 66, Shape::Item},
    {CmdWriteMode, 2715, 2712, Shape::Item},
    {CmdRecallMode, 3, 0, Shape::Item},
    {CmdStoreMode, 23, 20, Shape::Item},
    {CmdLink, 4, 1, Shape::Item},
    {CmdMaxVolume, 4, 1, Shape::Item},
    {CmdPhantomPower, 3, 0, Shape::Item},
    {CmdRemote, 3, 0, Shape::Item},
    {CmdSystemPassword, 14, 12, Shape::NoIndex},
    {CmdPanelPassword, 10, 8, Shape::NoIndex},
    {CmdOutputScene, 3, 0, Shape::Item},
};

// Shape of every byte value, so a lookup is one load.
constexpr std::array<FrameShape, 256> MakeShapeTable() {
    std::array<FrameShape, 256> table{};
    for (const FrameShape& s : kShapes) table[s.code] = s;
    return table;
}
constexpr std::array<FrameShape, 256> kShapeTable = MakeShapeTable();

constexpr std::size_t kPayload = 6;  // first payload byte after code and index

}  // namespace

std::uint8_t SumForChecksum(std::span<const std::uint8_t> bytes, std::size_t length) {
    unsigned sum = 0;
    for (std::size_t i = 2; i <= length + 2; ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

bool FrameChecksum(FrameRecord& record) {
    const std::size_t length = record.Length();
    if (length + 4 > kFrameAreaSize) return false;
    const std::uint8_t sum = SumForChecksum(record.bytes, length);
    record.bytes[length + 3] = sum;
    record.rxChecksum = sum;
    return true;
}

std::uint16_t FrameLength(std::uint8_t code) {
    return kShapeTable[code].length;
}

std::size_t FrameItemSize(std::uint8_t code) {
    return kShapeTable[code].itemSize;
}

bool BuildFrame(FrameRecord& record, std::uint8_t code, std::uint8_t index,
                std::span<const std::uint8_t> item) {
    const FrameShape& s = kShapeTable[code];
    if (s.length == 0 || item.size() != s.itemSize) return false;

    auto& b = record.bytes;
    b[2] = static_cast<std::uint8_t>(s.length & 0xFF);
    b[3] = static_cast<std::uint8_t>(s.length >> 8);
    b[4] = code;
    b[5] = index;
    std::size_t at = kPayload;
    auto put = [&](std::uint8_t v) { b[at++] = v; };
    auto putItem = [&] {
        for (std::uint8_t v : item) put(v);
    };
    switch (s.shape) {
        case Shape::Item:
            putItem();
            break;
        case Shape::LeadingZero:
            put(0);
            putItem();
            break;
        case Shape::TrailingZero:
            putItem();
            put(0);
            break;
        case Shape::ZeroPair:
            put(0);
            put(0);
            break;
        case Shape::GateFlag:
            putItem();
            put(item[0] != 0 ? 1 : 0);
            break;
        case Shape::ExciterFlag:
            put(item[2] != 0 || item[3] != 0 ? 1 : 0);
            putItem();
            break;
        case Shape::NoIndex:
            at = 5;
            putItem();
            break;
    }
    return FrameChecksum(record);
}

}  // namespace orv
