// SPDX-License-Identifier: GPL-3.0-or-later
#include "mqtt/SecretFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace orv::mqtt {

std::optional<std::string> ReadSecretFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
        error = path + ": the first line is empty; it must hold the password";
        return std::nullopt;
    }
    return line;
}

}  // namespace orv::mqtt
