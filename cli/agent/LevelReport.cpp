// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/agent/LevelReport.h"

namespace orv::cli {

// Turns the processor's level reply into the JSON of the levels topic: LevelBytes copies the 24
// bytes out of the image, and LevelReport pairs them by meter name.
std::array<std::uint8_t, 24> LevelBytes(const ParameterImage& image) {
    std::array<std::uint8_t, 24> bytes{};
    const ByteArea levels = image.LevelReply();
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = levels.Get(i);
    return bytes;
}

Json LevelReport(const std::array<std::uint8_t, 24>& bytes) {
    Json report = Json::object();
    for (std::size_t i = 0; i < kMeterNames.size(); ++i) {
        Json meter = Json::object();
        meter["level"] = bytes[i];
        // The limits follow the twelve levels: mic-a, at index 2, has bytes 2 and 14.
        meter["limit"] = bytes[kMeterNames.size() + i];
        report[std::string(kMeterNames[i])] = std::move(meter);
    }
    return report;
}

}  // namespace orv::cli
