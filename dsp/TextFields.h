// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed-width text fields of the image: the 20-byte mode names and the
// password bytes. A field holds its characters padded with blanks (0x20) and no
// terminating NUL; a NUL inside a field (from older data) ends the text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dsp/ByteArea.h"

namespace orv {

// The text of a field: its bytes up to the first NUL, with blanks (spaces and
// other ASCII white space) removed at both ends. Bytes are passed through as
// they are, so a UTF-8 name comes back as UTF-8.
std::string FieldToText(std::span<const std::uint8_t> field);
std::string FieldToText(const ByteArea& field);

// Writes text into the field and pads the rest with blanks. Text longer than the
// field is cut at the last whole UTF-8 character that fits, so a name never ends
// in half a character.
void TextToField(std::string_view text, std::span<std::uint8_t> field);
void TextToField(std::string_view text, const ByteArea& field);

// The length of the longest prefix of text that fits in limit bytes without
// splitting a UTF-8 character.
std::size_t FittingPrefix(std::string_view text, std::size_t limit);

}  // namespace orv
