// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/trace/FrameTraceLine.h"

#include "link/frame/CommandCode.h"

namespace orv {

namespace {

void AppendSeconds(std::string& line, std::chrono::milliseconds at) {
    const long long ms = at.count() < 0 ? 0 : at.count();
    const std::string fraction = std::to_string(1000 + ms % 1000);  // "1xyz": three digits
    line += std::to_string(ms / 1000);
    line += '.';
    line += fraction.substr(1);
}

void AppendHex(std::string& line, const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    line.reserve(line.size() + bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        line += kDigits[b >> 4];
        line += kDigits[b & 15];
    }
}

}  // namespace

std::string FrameTraceLine(const TracedFrame& frame) {
    std::string line;
    AppendSeconds(line, frame.at);
    line += frame.direction == FrameDirection::Sent ? " tx " : " rx ";
    const std::string_view name = CommandName(frame.code);
    if (name.empty())
        line += std::to_string(frame.code);
    else
        line += name;
    line += ' ';
    line += frame.index ? std::to_string(*frame.index) : "-";
    line += ' ';
    line += std::to_string(frame.length);
    line += frame.checksumOk ? " ok " : " bad ";
    if (frame.bytes.empty())
        line += '-';
    else
        AppendHex(line, frame.bytes);
    return line;
}

}  // namespace orv
