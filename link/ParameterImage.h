#pragma once
// The processor's parameter image: one object for the whole run, shared by the
// pages (window thread) and the link worker. All bytes are reached through
// ByteArea views, whose accesses are atomic (relaxed), so the two threads never
// race in the C++ sense and the pages never wait for the link.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/ByteArea.h"
#include "link/ImageLayout.h"

namespace orv {

class ParameterImage {
public:
    ParameterImage();
    ParameterImage(const ParameterImage&) = delete;
    ParameterImage& operator=(const ParameterImage&) = delete;
    ~ParameterImage();

    // The areas. Views stay valid for the life of the image.
    ByteArea CurrentMode() const;
    ByteArea SentMode() const;
    ByteArea SystemBlock() const;
    ByteArea SentSystem() const;
    ByteArea AllModes() const;          // AllModesImage, 57019 bytes
    ByteArea StoredMode(int k) const;   // k = 1..21, a view into AllModes()
    ByteArea PasswordEntry() const;     // 21 bytes
    ByteArea LevelReply() const;        // 24 bytes

    std::atomic<bool> levelArmed{true};   // forward the next level reply to the system page
    std::atomic<bool> levelToggle{false}; // false: CmdPollA comes next, true: CmdPollB

private:
    struct Storage;
    std::unique_ptr<Storage> storage_;
};

}  // namespace orv
