// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// orv-sim as a separate program for the end-to-end tests: started with its
// options and pipes on its standard input and output, its pseudo-terminal
// path read from its first line, stopped with SIGTERM (it then writes
// --dump-dat). Its frame log (--frames) is read back as frames, and frames are
// built independently of the link code (FrameBytes), so a test compares what
// the processor received with what the wire format says.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "link/frame/CommandCode.h"
#include "support/FrameBytes.h"

namespace orv::testing {

using Bytes = std::vector<std::uint8_t>;

inline std::string SimProgramPath() {
    const char* dir = std::getenv("ORV_BUILD_DIR");
    return std::string(dir ? dir : ".") + "/sim/orv-sim";
}

class SimProgram {
public:
    explicit SimProgram(std::vector<std::string> args) {
        const std::string program = SimProgramPath();
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        char c;
        pollfd p{stdout_, POLLIN, 0};
        while (::poll(&p, 1, 5000) > 0 && ::read(stdout_, &c, 1) == 1 && c != '\n') path_ += c;
    }
    ~SimProgram() { Stop(); }
    SimProgram(const SimProgram&) = delete;
    SimProgram& operator=(const SimProgram&) = delete;

    // The pseudo-terminal to open as a serial port (the first line of
    // standard output; empty when the program wrote none within 5 s).
    const std::string& Path() const { return path_; }
    // Ends the program (SIGTERM: --dump-dat is written); its exit code.
    int Stop() {
        if (pid_ <= 0) return exitCode_;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        Ended(status);
        return exitCode_;
    }
    void Signal(int signal) {
        if (pid_ > 0) ::kill(pid_, signal);
    }
    // Closes the program's standard input (it ends when its input pipe closes).
    void CloseInput() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
    }
    // Waits up to five seconds for the program to end by itself; its exit
    // code, -1 when it did not end normally or in time.
    int Wait() {
        for (int i = 0; i < 500 && pid_ > 0; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                Ended(status);
                return exitCode_;
            }
            ::usleep(10000);
        }
        return pid_ > 0 ? -1 : exitCode_;
    }

private:
    void Ended(int status) {
        pid_ = -1;
        CloseInput();
        ::close(stdout_);
        stdout_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    int exitCode_ = -1;
    std::string path_;
};

// One line of the frame log (or of a trace: the same format).
struct LoggedFrame {
    double at = 0;          // seconds since the program started
    std::string direction;  // "tx" sent, "rx" received, as the writer saw it
    std::string name;       // the command's name, or its number
    int code = 0;
    int index = -1;  // -1: not logged (frames that carry passwords)
    int length = 0;
    bool checksumOk = false;
    Bytes bytes;  // the whole frame; empty when not logged
};

inline Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Every frame line of a frame log or trace, in order; other lines are skipped.
inline std::vector<LoggedFrame> ReadTrace(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::vector<LoggedFrame> frames;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        LoggedFrame f;
        std::string index, verdict, hex;
        if (!(fields >> f.at >> f.direction >> f.name >> index >> f.length >> verdict >> hex))
            continue;
        f.code = -1;
        for (int c = 0; c < 256; ++c)
            if (CommandName(static_cast<std::uint8_t>(c)) == f.name) f.code = c;
        if (f.code < 0) f.code = std::stoi(f.name);
        if (index != "-") f.index = std::stoi(index);
        f.checksumOk = verdict == "ok";
        if (hex != "-") f.bytes = FromHex(hex);
        frames.push_back(std::move(f));
    }
    return frames;
}

// The frames the virtual processor received, as its log (--frames) holds them.
inline std::vector<LoggedFrame> ReadFrameLog(const std::filesystem::path& log) {
    std::vector<LoggedFrame> received;
    for (LoggedFrame& f : ReadTrace(log))
        if (f.direction == "rx") received.push_back(std::move(f));
    return received;
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Sets an environment variable for the life of the object (orv-cli inherits it).
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (hadOld_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

// A folder of its own for one test, removed afterwards.
class TestFolder {
public:
    explicit TestFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("orv-cli-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const std::string& file) const { return path_ / file; }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace orv::testing
