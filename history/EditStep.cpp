// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/EditStep.h"

#include "image/ParameterImage.h"

namespace orv {
namespace {

// Differing bytes at most this far apart go into one range: fewer ranges for
// a record whose fields changed together, and the bytes between are equal
// before and after, so writing them back changes nothing.
constexpr std::size_t kJoinGap = 4;

template <std::size_t N>
void Compare(const std::array<std::uint8_t, N>& start, const ByteArea& now, ImageBlock area,
             std::vector<EditRange>& out) {
    std::size_t i = 0;
    while (i < N) {
        if (area == ImageBlock::System && IsPasswordByte(i)) {
            ++i;
            continue;
        }
        if (now.Get(i) == start[i]) {
            ++i;
            continue;
        }
        // A run of changes: extend while another change follows within the gap.
        const std::size_t first = i;
        std::size_t last = i;
        for (std::size_t j = i + 1; j < N && j <= last + kJoinGap; ++j) {
            if (area == ImageBlock::System && IsPasswordByte(j)) break;
            if (now.Get(j) != start[j]) last = j;
        }
        EditRange& r = out.emplace_back();
        r.area = area;
        r.offset = static_cast<std::uint16_t>(first);
        r.before.assign(start.begin() + static_cast<std::ptrdiff_t>(first),
                        start.begin() + static_cast<std::ptrdiff_t>(last + 1));
        r.after.resize(last + 1 - first);
        now.Read(first, r.after);
        i = last + 1;
    }
}

}  // namespace

std::size_t EditStep::Bytes() const {
    std::size_t bytes = sizeof(EditStep) + name.chinese.capacity() + name.english.capacity();
    if (slotChange) bytes += slotChange->before.kept.capacity() + slotChange->after.kept.capacity();
    for (const EditRange& r : ranges)
        bytes += sizeof(EditRange) + r.before.capacity() + r.after.capacity();
    return bytes;
}

void ImageCopy::Take(const ParameterImage& image) {
    image.CurrentMode().Read(0, mode);
    image.SystemBlock().Read(0, system);
    for (std::size_t i = 0; i < system.size(); ++i)
        if (IsPasswordByte(i)) system[i] = 0;
}

std::vector<EditRange> ChangedRanges(const ImageCopy& start, const ParameterImage& image) {
    std::vector<EditRange> out;
    Compare(start.mode, image.CurrentMode(), ImageBlock::Mode, out);
    Compare(start.system, image.SystemBlock(), ImageBlock::System, out);
    return out;
}

void WriteRanges(const std::vector<EditRange>& ranges, const ParameterImage& image, bool after) {
    for (const EditRange& r : ranges) {
        const ByteArea area =
            r.area == ImageBlock::Mode ? image.CurrentMode() : image.SystemBlock();
        const std::vector<std::uint8_t>& bytes = after ? r.after : r.before;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::size_t at = r.offset + i;
            if (r.area == ImageBlock::System && IsPasswordByte(at)) continue;
            area.Set(at, bytes[i]);
        }
    }
}

}  // namespace orv
