// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// First-in first-out queue of owned packets. Callers hold linkLock.

#include <cstddef>
#include <deque>
#include <memory>

#include "link/frame/SendData.h"

namespace orv {

class SendDataQueue {
public:
    void Append(std::unique_ptr<SendData> packet) { packets_.push_back(std::move(packet)); }
    bool IsEmpty() const { return packets_.empty(); }
    std::size_t Count() const { return packets_.size(); }
    // Copies the first packet's whole record (frame and attributes) over `into`,
    // then destroys and removes the packet. The queue must not be empty.
    void PopInto(FrameRecord& into) {
        into = packets_.front()->record;
        packets_.pop_front();
    }
    void RemoveFirst() {
        if (!packets_.empty()) packets_.pop_front();
    }
    void Clear() { packets_.clear(); }
    // Packets in queue order, for numbering them (ArmProgress) and for tests.
    SendData& At(std::size_t i) { return *packets_[i]; }

private:
    std::deque<std::unique_ptr<SendData>> packets_;
};

}  // namespace orv
