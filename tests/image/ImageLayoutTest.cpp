// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "image/ImageLayout.h"
#include "image/ParameterImage.h"

namespace orv {
namespace {

using namespace layout;

// The sections of each block add up to the block, so no offset can drift unnoticed.
TEST(ImageLayout, BlocksAreTheSumOfTheirParts) {
    EXPECT_EQ(echo::kEqCount * eqband::kSize + 1 + 2 * mixsend::kSize + crossover::kPairSize + 4 * 2 + 1,
              echo::kSize);
    // kPreDelay is an offset and so already covers what precedes it; only the tail is added.
    EXPECT_EQ(reverb::kPreDelay + 2 + 2, reverb::kSize);
    EXPECT_EQ(mic::kReserved + 5, mic::kSize);
    EXPECT_EQ(music::kReserved + 5, music::kSize);
    EXPECT_EQ(output::kDelay + 2, output::kSize);
    EXPECT_EQ(mode::kName + mode::kNameSize + 2 * echo::kSize + 2 * reverb::kSize + 2 * mic::kSize + 1 +
                  2 * music::kSize + 1 + output::kSets * output::kSetSize + 6,
              mode::kSize);
    // Fixed numbers catch a change that moves the parts and the total together, which the sums
    // above would accept.
    EXPECT_EQ(mode::kSize, 2712u);
    EXPECT_EQ(sys::kSize, 66u);
    // One byte more than 66 + 21 * 2712 = 57018, the system block plus 21 modes.
    EXPECT_EQ(kAllModesSize, 57019u);
    EXPECT_EQ(mode::OutputChannel(2, 7) + output::kSize, mode::kOutputScene);
}

TEST(ImageLayout, StoredModesLieInsideTheAllModesImage) {
    ParameterImage image;
    // Modes count from 1: the sum byte of mode 21 is the last valid byte, and mode 1 starts at 66,
    // the length of a system block.
    image.StoredMode(21).Set(mode::kSum, 7);
    EXPECT_EQ(image.AllModes().Get(kAllModesValid - 1), 7);
    image.StoredMode(1).Set(0, 9);
    EXPECT_EQ(image.AllModes().Get(66), 9);
}

}  // namespace
}  // namespace orv
