// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// orv-cli's connection to the processor: the GUI's connect flow (serial
// candidates, then USB bridges; with --port the named serial ports are the
// only candidates), the read-back of the blocks the command uses (a value's
// block, a tuning's system block and current mode; a pull of all modes and a
// push read everything, as the GUI does), and the waits of a command that
// ends when its work has reached the processor. The main thread drives it, as the window thread drives the GUI's.
//
// ORV_PACING_SCALE=N in the environment divides every delay of the link by N
// (1..1000), for runs against the virtual processor; without it the link keeps
// the processor's real pacing.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliLinkNotices.h"
#include "cli/EndSignals.h"
#include "image/ParameterImage.h"
#include "link/Command.h"
#include "link/ReadBackBlocks.h"
#include "link/usb/HidDevice.h"
#include "session/CommandPresetLink.h"
#include "session/ConnectFlow.h"
#include "session/ConnectFlowOwner.h"

namespace orv::cli {

class ProcessorSession : public ConnectFlowOwner {
public:
    // The repeatable "--port PORT" option of every command that connects.
    static OptionSpec PortOption() { return {"port", true, true}; }

    // `ports`: the --port values; `blocks`: what the read-back after the
    // handshake reads.
    ProcessorSession(CliStreams& io, std::vector<std::string> ports,
                     ReadBackBlocks blocks = ReadBackBlocks::Everything());
    ~ProcessorSession() override;
    ProcessorSession(const ProcessorSession&) = delete;
    ProcessorSession& operator=(const ProcessorSession&) = delete;

    // Connects and waits until the read-back of its blocks is complete; a candidate that
    // does not answer the handshake in time is given up like a silent one.
    // kExitOk;
    // kExitNoDevice when no candidate answered; kExitFailure when the link
    // broke after the processor answered; kExitUsage for a bad
    // ORV_PACING_SCALE.
    int Open();
    // Waits until every queued frame and every change of the image was sent
    // and acknowledged (LinkSettled). kExitOk, or kExitFailure when the link
    // broke first.
    int WaitSettled();
    // Waits for a posted notice (Notice::AllModesReceived ...) that has not been
    // seen yet; false when the link broke first.
    bool WaitForNotice(Notice notice);
    // Disconnects (no message). Also done when the session ends.
    void Close();
    // For a program that keeps the link open between commands (the room
    // agent): handles the notices posted so far, waiting up to `wait` for
    // one, and forgets those nobody waits for. False when the link is closed.
    bool Idle(std::chrono::milliseconds wait);
    bool LinkOpen() const;

    ParameterImage& Image() { return image_; }
    Command& Link() { return link_; }
    PresetLink& Presets() { return presets_; }
    CliLinkNotices& Notices() { return notices_; }
    // The processor allows storing modes (its handshake said so).
    bool StoreRight() const { return link_.state.deviceStatus.load() != 0; }
    // The port or device path of the open link.
    std::string Connection() const;

    // ConnectFlowOwner
    void ShowLookup() override;
    ReadBackBlocks BlocksToReadBack() const override { return blocks_; }

private:
    // Takes one notice (waiting up to `wait`) and handles it.
    void Pump(std::chrono::milliseconds wait);
    // When a wait for `frames` more exchanges (and the frames queued now)
    // must have ended: each exchange may take its pauses after writing and
    // three tries of the longest reply time-out of the link's pacing.
    std::chrono::steady_clock::time_point DeadlineFor(std::size_t frames);
    // Past the deadline: says what did not arrive and ends the link.
    void GiveUp(const std::string& what);
    // A signal asked orv-cli to end: the link is closed (once), the user told,
    // and the command's own account of the broken link left out. True then.
    bool EndAsked();
    // Handles what was posted so far; false when the link is closed now.
    bool DrainStillOpen();
    // The flow's notices go to the flow; the others are remembered.
    void Handle(const PostedNotice& notice);
    int ClosedCode() const;

    ReadBackBlocks blocks_;
    // First made, last gone: signals wait for the link to close.
    EndSignals::Held endSignalsHeld_;
    ParameterImage image_;
    CliLinkNotices notices_;
    Command link_;
    std::unique_ptr<HidDevice> usbDevice_;
    std::unique_ptr<ConnectFlow> flow_;
    CommandPresetLink presets_;
    std::string pacingError_;
    bool answered_ = false;
    bool endSaid_ = false;
    std::size_t failures_ = 0;  // LinkFailed notices handled
    std::vector<Notice> seen_;  // notices posted since the session opened
};

}  // namespace orv::cli
