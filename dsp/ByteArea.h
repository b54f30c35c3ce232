// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A view of a block of parameter bytes shared between the window thread and the
// link worker. Every access goes through std::atomic_ref with relaxed order: the
// pages never wait for the link, yet no access is a data race in the C++ sense.
// Relaxed byte loads and stores compile to plain moves, so the change detector's
// byte-by-byte comparison stays as fast as a memcmp loop.

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv {

class ByteArea {
public:
    ByteArea() = default;
    ByteArea(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t size() const { return size_; }
    bool valid() const { return data_ != nullptr; }

    // A sub-view; offset and length must lie inside this area. Debug builds
    // (the sanitizer and fuzz builds among them) check every access, because
    // the areas lie side by side in one allocation where a stray index would
    // land in a neighbour unseen by the address sanitizer.
    ByteArea Sub(std::size_t offset, std::size_t length) const {
        assert(offset <= size_ && length <= size_ - offset);
        return ByteArea(data_ + offset, length);
    }

    std::uint8_t Get(std::size_t offset) const {
        assert(offset < size_);
        return std::atomic_ref<std::uint8_t>(data_[offset]).load(std::memory_order_relaxed);
    }
    void Set(std::size_t offset, std::uint8_t value) const {
        assert(offset < size_);
        std::atomic_ref<std::uint8_t>(data_[offset]).store(value, std::memory_order_relaxed);
    }
    // Little-endian u16, as every multi-byte value of the image.
    std::uint16_t GetU16(std::size_t offset) const {
        return static_cast<std::uint16_t>(Get(offset) | (Get(offset + 1) << 8));
    }
    void SetU16(std::size_t offset, std::uint16_t value) const {
        Set(offset, static_cast<std::uint8_t>(value & 0xFF));
        Set(offset + 1, static_cast<std::uint8_t>(value >> 8));
    }

    void Read(std::size_t offset, std::span<std::uint8_t> out) const {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = Get(offset + i);
    }
    void Write(std::size_t offset, std::span<const std::uint8_t> in) const {
        for (std::size_t i = 0; i < in.size(); ++i) Set(offset + i, in[i]);
    }
    void Fill(std::uint8_t value) const {
        for (std::size_t i = 0; i < size_; ++i) Set(i, value);
    }
    // Copies length bytes from another area (areas never overlap in the image
    // except when they are the same bytes, where the copy is a no-op).
    void CopyFrom(std::size_t offset, const ByteArea& from, std::size_t fromOffset,
                  std::size_t length) const {
        for (std::size_t i = 0; i < length; ++i) Set(offset + i, from.Get(fromOffset + i));
    }
    void CopyFrom(const ByteArea& from) const { CopyFrom(0, from, 0, size_); }
    // True when length bytes at offset equal those of other at the same offset.
    bool Equal(std::size_t offset, const ByteArea& other, std::size_t length) const {
        for (std::size_t i = 0; i < length; ++i)
            if (Get(offset + i) != other.Get(offset + i)) return false;
        return true;
    }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace orv
