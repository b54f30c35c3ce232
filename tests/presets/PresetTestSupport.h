// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the preset tests: a scratch folder, an image filled with a
// recognisable pattern, a snapshot of every area, and a link that records the
// requests a load makes.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "image/ParameterImage.h"
#include "presets/PresetLink.h"

namespace orv::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orv-presets-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Fills an area with bytes that differ from position to position and from
// seed to seed, so a byte copied to the wrong place is noticed.
inline void FillPattern(const ByteArea& area, unsigned seed) {
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < area.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        area.Set(i, static_cast<std::uint8_t>(x >> 24));
    }
}

// Clears the link flags of a mode block so that no link copy changes it.
inline void ClearLinks(const ByteArea& mode) {
    for (std::size_t at :
         {layout::mode::kMicLink, layout::mode::kMusicLink, layout::mode::kLinkFront,
          layout::mode::kLinkCentreSub, layout::mode::kLinkRear, layout::mode::kLinkSurround})
        mode.Set(at, 0);
}

inline std::vector<std::uint8_t> Bytes(const ByteArea& area) {
    std::vector<std::uint8_t> out(area.size());
    area.Read(0, out);
    return out;
}

// Every area a load could change, one after the other.
inline std::vector<std::uint8_t> Snapshot(const ParameterImage& image) {
    std::vector<std::uint8_t> all;
    for (const ByteArea& a : {image.CurrentMode(), image.SentMode(), image.SystemBlock(),
                              image.SentSystem(), image.AllModes()}) {
        auto b = Bytes(a);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

// A link that is open or not and records what a load asks of it, and whether
// the lock was held at that moment (tried from another thread, since the
// lock is recursive).
class RecordingLink : public PresetLink {
public:
    struct Request {
        int code;  // -1: ArmProgress
        int argument;
        bool locked;
    };

    explicit RecordingLink(bool open) : open_(open) {}
    std::recursive_mutex& LinkLock() override { return lock_; }
    bool LinkOpen() const override { return open_; }
    void SendCommand(std::uint8_t code, int argument) override {
        requests.push_back({code, argument, HeldByCaller()});
    }
    void ArmProgress() override { requests.push_back({-1, 0, HeldByCaller()}); }

    std::vector<Request> requests;

private:
    bool HeldByCaller() {
        bool free = false;
        std::thread probe([&] {
            if (lock_.try_lock()) {
                free = true;
                lock_.unlock();
            }
        });
        probe.join();
        return !free;
    }

    bool open_;
    std::recursive_mutex lock_;
};

inline bool operator==(const RecordingLink::Request& a, const RecordingLink::Request& b) {
    return a.code == b.code && a.argument == b.argument && a.locked == b.locked;
}

}  // namespace orv::testing
