// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A mode file loaded as the GUI loads it off-line: into an image with the
// start-up defaults, the file's links applied, and the curve models rebuilt
// from it, so that a curve or an EQ text is the one the graph would show.

#include <cstdint>
#include <span>

#include "image/CurveModels.h"
#include "image/ParameterImage.h"

namespace orv::cli {

class OfflineMode {
public:
    OfflineMode();
    OfflineMode(const OfflineMode&) = delete;
    OfflineMode& operator=(const OfflineMode&) = delete;

    // Loads `file` (a mode file's bytes); false when it does not load.
    bool Load(std::span<const std::uint8_t> file);

    const ParameterImage& Image() const { return image_; }
    CurveModels& Models() { return models_; }

private:
    ParameterImage image_;
    CurveModels models_;  // after image_: built over its defaults
};

}  // namespace orv::cli
