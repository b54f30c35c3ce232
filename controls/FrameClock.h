// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's frames, for what is shown of a value that changes far more
// often than a screen shows it. A drag edits its band on every move (the
// image, and so what the link sends, never lags), but the controls that
// display the band need repainting only once per frame: a client asks for
// the next frame and is called once then, however often it asked, and
// shows the values as they are at that moment, so the last ones always win.
//
// The window's clock is a coarse timer (TimerFrameClock); tests use a clock
// they step themselves, so that what a frame shows is never a matter of time.

#include <vector>

namespace orv {

class FrameClock {
public:
    // What asks for a frame; it is called once per frame it asked for.
    class Client {
    public:
        virtual void OnFrame() = 0;

    protected:
        ~Client() = default;
    };

    virtual ~FrameClock() = default;

    // `client` is called at the next frame; asking again before then changes
    // nothing.
    void Ask(Client& client);
    // `client` is not called at the next frame (it caught up by itself, or
    // it goes away).
    void Forget(Client& client);
    bool Asked(const Client& client) const;
    bool AnyAsked() const { return !waiting_.empty(); }

protected:
    // The frame: every client asked so far is called once, in the order they
    // asked. A client that asks again while called is called at the frame
    // after this one.
    void RunFrame();
    // The first client since the last frame asked: the clock starts timing
    // the next frame.
    virtual void FrameWanted() = 0;

private:
    std::vector<Client*> waiting_;
    std::vector<Client*> due_;  // the frame running: not called yet
};

}  // namespace orv
