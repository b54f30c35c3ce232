// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A processor of a test's own, for what the virtual processor's faults cannot
// make.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/frame/CommandCode.h"
#include "support/FrameBytes.h"
#include "support/PtyPair.h"

namespace orv::testing {

using Bytes = std::vector<std::uint8_t>;

// A processor of the test's own on a pseudo-terminal: it answers the
// handshake, the reads and the polls properly (names, a system block naming
// mode 1, modes filled with their number), acknowledges everything else, and
// lets the test change any answer before it goes out.
class ScriptedProcessor {
public:
    // Gets the request and the proper answer; returns what is sent.
    using Twist = std::function<Bytes(const Bytes& request, Bytes answer)>;

    explicit ScriptedProcessor(Twist twist)
        : twist_(std::move(twist)), thread_([this] { Serve(); }) {}
    ~ScriptedProcessor() {
        stop_ = true;
        thread_.join();
    }
    std::string Path() const { return line_.SlavePath(); }

    static Bytes ProperAnswer(const Bytes& request) {
        const std::uint8_t code = request[4];
        const std::uint8_t index = request[5];
        switch (code) {
            case CmdHandshake:
                return FrameBytes(code, 0, {1});
            case CmdReadName: {
                std::string name = "MODE " + std::to_string(index);
                name.resize(20, ' ');
                return FrameBytes(code, index, Bytes(name.begin(), name.end()));
            }
            case CmdReadSystem: {
                Bytes rest(65, 0);  // byte 0 (the mode number, 1) goes as the index
                return FrameBytes(code, 1, rest);
            }
            case CmdReadMode:
                return FrameBytes(code, index, Bytes(2712, index));
            case CmdPollA:
            case CmdPollB:
                return FrameBytes(code, 0, Bytes(11, 0));
            default:
                return FrameBytes(code, 0);
        }
    }

private:
    void Serve() {
        Bytes input;
        while (!stop_) {
            const Bytes got = line_.Read(4096, std::chrono::milliseconds(10));
            input.insert(input.end(), got.begin(), got.end());
            while (input.size() >= 4) {
                if (input[0] != 0xFF || input[1] != 0x55) {
                    input.erase(input.begin());
                    continue;
                }
                const std::size_t size = std::size_t(input[2] | input[3] << 8) + 4;
                if (input.size() < size) break;
                const Bytes request(input.begin(), input.begin() + std::ptrdiff_t(size));
                input.erase(input.begin(), input.begin() + std::ptrdiff_t(size));
                line_.Write(twist_(request, ProperAnswer(request)));
            }
        }
    }

    Twist twist_;
    orv::test::PtyPair line_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace orv::testing
