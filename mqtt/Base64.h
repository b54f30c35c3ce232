// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard base64 (RFC 4648, with padding): preset files travel inside JSON
// commands and replies this way.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::mqtt {

std::string EncodeBase64(std::span<const std::uint8_t> bytes);
// nullopt for anything that is not whole, padded base64 (line breaks and
// blanks are skipped).
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace orv::mqtt
