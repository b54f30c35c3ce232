// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FrameClock.h"

#include <algorithm>

namespace orv {

void FrameClock::Ask(Client& client) {
    if (Asked(client)) return;
    waiting_.push_back(&client);
    if (waiting_.size() == 1) FrameWanted();
}

void FrameClock::Forget(Client& client) {
    std::erase(waiting_, &client);
    std::erase(due_, &client);
}

bool FrameClock::Asked(const Client& client) const {
    return std::find(waiting_.begin(), waiting_.end(), &client) != waiting_.end();
}

void FrameClock::RunFrame() {
    // Each client is taken off before it is called, so that it may ask again
    // (for the frame after this one); one that another client's call makes
    // forget itself (or go away) is no longer due.
    due_.insert(due_.end(), waiting_.begin(), waiting_.end());
    waiting_.clear();
    while (!due_.empty()) {
        Client* client = due_.front();
        due_.erase(due_.begin());
        client->OnFrame();
    }
}

}  // namespace orv
