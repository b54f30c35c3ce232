// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/TextFields.h"

#include <algorithm>
#include <vector>

namespace orv {
namespace {

// Comparing against fixed characters keeps the result independent of the locale, and bytes of 0x80
// and above are never taken for blanks.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string FieldToText(std::span<const std::uint8_t> field) {
    // Without a NUL, end is the field's end and the full width is used.
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    std::string raw(field.begin(), end);
    return Trimmed(raw);
}

std::string FieldToText(const ByteArea& field) {
    std::vector<std::uint8_t> bytes(field.size());
    field.Read(0, bytes);
    return FieldToText(std::span<const std::uint8_t>(bytes));
}

std::size_t FittingPrefix(std::string_view text, std::size_t limit) {
    // Returning here also keeps text[limit] in range below. With a limit of 20 and a two-byte
    // character at bytes 19 and 20, text[20] is a continuation byte and text[19] is not, so the
    // prefix is 19 bytes.
    if (text.size() <= limit) return text.size();
    // Step back over continuation bytes to the start of the character that
    // would be cut; that character is left out whole.
    std::size_t length = limit;
    while (length > 0 && IsContinuationByte(text[length])) --length;
    return length;
}

void TextToField(std::string_view text, std::span<std::uint8_t> field) {
    // The bytes left over by a shortened character become blanks too, so every byte of the field
    // is written and no old text remains.
    const std::size_t length = FittingPrefix(text, field.size());
    for (std::size_t i = 0; i < field.size(); ++i)
        field[i] = i < length ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{0x20};
}

void TextToField(std::string_view text, const ByteArea& field) {
    std::vector<std::uint8_t> bytes(field.size());
    TextToField(text, std::span<std::uint8_t>(bytes));
    field.Write(0, bytes);
}

}  // namespace orv
