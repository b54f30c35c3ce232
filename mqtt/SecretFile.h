// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A secret (the broker password) is read from a file, never taken from the
// command line, where every user of the machine could read it in the process
// list. The file holds the secret on its first line; a trailing line break
// (and carriage return) is not part of it.

#include <optional>
#include <string>

namespace orv::mqtt {

// nullopt with `error` set when the file cannot be read or its first line is
// empty. The error names the file, never its content.
std::optional<std::string> ReadSecretFile(const std::string& path, std::string& error);

}  // namespace orv::mqtt
