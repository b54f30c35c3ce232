// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/TextFields.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {
namespace {

// Checks the conversion between fixed-width byte fields and text in both directions. Reading stops
// at the first NUL and trims blanks at both ends but keeps inner ones; writing fills the caller's
// buffer, whose size sets the width. The last test writes and reads back through one window of a
// larger image.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(TextFieldsTest, FieldToText) {
    struct Case {
        std::string bytes;
        std::string expected;
    };
    // The cases with an embedded NUL pass an explicit length, since a plain literal would end at
    // the NUL and the bytes after it would not be tested.
    const Case cases[] = {
        {"Mode 1              ", "Mode 1"},
        {"  Party   Hall      ", "Party   Hall"},
        {std::string("ab\0cd   ", 8), "ab"},
        {std::string(" x\0   ", 6), "x"},
        {"                    ", ""},
        {std::string(20, '\0'), ""},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"\t123456", "123456"},
        {"卡拉OK 模式        ", "卡拉OK 模式"},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldToText(Bytes(c.bytes)), c.expected) << c.bytes;
}

TEST(TextFieldsTest, TextToField) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", 6, "abc   "},
        {"", 4, "    "},
        {"123456", 6, "123456"},
        {"1234567", 6, "123456"},
        // 9 bytes of three characters into 8: the third character is left out
        // whole rather than cut in half.
        {"模式一", 8, "模式  "},
        {"模式一", 9, "模式一"},
        {"a模", 2, "a "},
    };
    for (const Case& c : cases) {
        // Prefilled with 0xEE so that a byte TextToField fails to write, padding included, shows
        // as a mismatch.
        std::vector<std::uint8_t> field(c.width, 0xEE);
        TextToField(c.text, field);
        EXPECT_EQ(std::string(field.begin(), field.end()), c.expected) << c.text;
    }
}

TEST(TextFieldsTest, ByteAreaFieldTouchesOnlyItsBytes) {
    std::array<std::uint8_t, 30> image{};
    image.fill(0xAA);
    const ByteArea area(image.data(), image.size());
    // Sub(5, 20) covers bytes 5 to 24, so 4 and 25 are the guards on either side.
    TextToField("My Mode", area.Sub(5, 20));
    EXPECT_EQ(image[4], 0xAA);
    EXPECT_EQ(image[25], 0xAA);
    EXPECT_EQ(image[5], 'M');
    EXPECT_EQ(image[24], ' ');
    EXPECT_EQ(FieldToText(area.Sub(5, 20)), "My Mode");
}

}  // namespace
}  // namespace orv
