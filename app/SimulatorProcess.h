// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in virtual processor: the program orv-sim started as a child on a
// pseudo-terminal of its own, whose device path then serves as a serial port.
// orv-sim is taken from the directory of the running program (an installed
// orv), or from the build tree's sim/ folder beside it; it is never looked up
// on the search path. Its standard input is a pipe held here, so it also ends
// when this program ends in any way.

#include <QProcess>
#include <QString>
#include <string>

namespace orv {

class SimulatorProcess {
public:
    static constexpr int kStartTimeoutMs = 5000;
    static constexpr int kStopTimeoutMs = 2000;

    SimulatorProcess() = default;
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;
    ~SimulatorProcess() { Stop(); }

    // The orv-sim to run for a program in `programDir`; empty when there is none.
    static QString FindProgram(const QString& programDir);

    // Starts `program` (extra arguments passed on) and waits for the device
    // path on its first output line. False with the reason in `error`.
    bool Start(const QString& program, const QStringList& arguments, QString* error);
    // Start in two steps, so that the program gets going while the caller
    // does other work: Launch starts it, WaitForDevicePath reads the path.
    bool Launch(const QString& program, const QStringList& arguments, QString* error);
    bool WaitForDevicePath(QString* error);
    // Closes its input and waits for it to end (then terminates it).
    void Stop();
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    const std::string& DevicePath() const { return devicePath_; }

private:
    QProcess process_;
    std::string devicePath_;
};

}  // namespace orv
