// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pseudo-terminal pair for serving the virtual processor: the program keeps
// the master, a client opens the slave by its path like any serial port.

#include <string>

namespace orv {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    PseudoTerminal(PseudoTerminal&& other) noexcept;
    PseudoTerminal& operator=(PseudoTerminal&& other) noexcept;
    ~PseudoTerminal();

    // Opens the master (non-blocking), grants and unlocks the slave, and opens
    // the slave once itself in raw mode, so that the line stays up while no
    // client has it open and the master never reads a hang-up. False with a
    // reason in `error` when the system refuses.
    bool Open(std::string* error);
    bool IsOpen() const { return master_ >= 0; }
    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }
    // Closes both ends: a client of the slave sees the line hang up.
    void Close();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace orv
