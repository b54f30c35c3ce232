// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A CurveModelHook that records which curve models the image asked to
// rebuild, in order ("all", "section N", "micB", "musicB", "right N").

#include <algorithm>
#include <string>
#include <vector>

#include "image/CurveModelHook.h"

namespace orv::test {

class RecordingHook : public CurveModelHook {
public:
    std::vector<std::string> calls;

    void RebuildAll() override { calls.push_back("all"); }
    void RebuildSection(CurveKind section) override {
        calls.push_back("section " + std::to_string(KindIndex(section)));
    }
    void RebuildMicB() override { calls.push_back("micB"); }
    void RebuildMusicB() override { calls.push_back("musicB"); }
    void RebuildOutputRight(OutputPair pair) override {
        calls.push_back("right " + std::to_string(static_cast<int>(pair)));
    }

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

}  // namespace orv::test
