// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// orv-cli's JSON documents: built as nlohmann::ordered_json, so keys keep the
// order they were added in, and printed with two-space indents and a final
// newline. Bytes that are not valid UTF-8 (a mode name from a damaged file)
// become U+FFFD, so the output always parses.

#include <nlohmann/json.hpp>
#include <ostream>

namespace orv::cli {

using Json = nlohmann::ordered_json;

inline void WriteJson(const Json& document, std::ostream& out) {
    out << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace orv::cli
