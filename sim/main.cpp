// SPDX-License-Identifier: GPL-3.0-or-later
// orv-sim: the virtual processor on a pseudo-terminal. Prints the terminal's
// device path on the first line of standard output and serves the processor
// there until SIGINT, SIGTERM or SIGHUP, or until a parent that holds our
// standard input as a pipe closes it.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/trace/FrameTraceLine.h"
#include "sim/ProcessorServer.h"
#include "sim/PseudoTerminal.h"
#include "sim/VirtualProcessor.h"

namespace {

using orv::Fault;
using orv::FaultPlan;

// Parse prints this text word for word on --help, but matches the option names and checks their
// ranges in code of its own. A new option or a changed default therefore has to be edited here as
// well.
constexpr const char* kUsage = R"(Usage: orv-sim [options]

Runs a virtual audio processor on a pseudo-terminal. The first line of standard
output is the terminal's device path; open it as a serial port. The processor
answers every frame, applies what is sent to its own image and can be told to
misbehave. It runs until SIGINT, SIGTERM or SIGHUP (exit code 0), or until
standard input, when it is a pipe or socket, reaches end of file.

Options:
  --link PATH          also make PATH a symbolic link to the terminal (an
                       existing symbolic link is replaced, any other file kept)
  --status N           device status in the handshake answer (0..255, default 0)
  --load FILE.dat      start from an all-modes file (alias --load-dat)
  --dump-dat FILE      write the processor's all-modes image to FILE on exit
  --frames LOG         one line per frame received (rx) and sent (tx), in the
                       format of orv's --trace (alias --log): seconds since the
                       start, direction, command name, index, length, checksum
                       verdict (ok/bad) and the frame in hex; frames that carry
                       passwords show neither index nor bytes
  --fault NAME         none, no-reply, bad-checksum, refuse, split, double,
                       noise, delay, overlong, close; for the read requests
                       only: ack-read, wrong-code, short-read
  --fault-after N      answer N frames normally before the fault starts
  --fault-times N      the fault hits N frames, then stops (0 = all, default)
  --fault-code C       the fault hits only frames with command code C
  --refusal-status S   status byte of the refuse fault (default 2)
  --delay-ms N         delay of the delay fault (default 300)
  --chunk-size N       bytes per chunk of the split fault (default 3)
  --chunk-gap-ms N     time between the chunks of the split fault (default 1)
  --break-after N      answer nothing after the first N frames
  --version            show the program's version
  --help               show this text
)";

// Write end of the pipe that carries a signal into the server's wait; -1 until main has made the
// pipe. The type is one that a signal handler may read.
volatile sig_atomic_t gSignalPipe = -1;

// A handler may call only async-signal-safe functions, so it writes one byte and leaves the
// shutdown to main. The byte makes the read end readable, which is the descriptor main gives the
// server to stop on.
void OnSignal(int) {
    const char byte = 1;
    // The pipe does not block: when it is full the byte is dropped, and the bytes already waiting
    // serve as well. The `!` is there because GCC warns about an ignored result of write even
    // behind a cast to void.
    if (gSignalPipe >= 0) (void)!::write(gSignalPipe, &byte, 1);
}

// Accepts a decimal number only if it fills the whole text and lies in low..high, both included.
// "12x", "+5", " 5" and an empty text give nullopt, and so does a number too large for long, which
// from_chars reports through ec.
std::optional<long> Number(std::string_view text, long low, long high) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// The four paths are empty when their option was not given, and main tests for that. The plan is
// filled field by field, so the fault options may come in any order; a repeated option keeps its
// last value.
struct Options {
    std::string link;
    std::string load;
    std::string dump;
    std::string frames;
    int status = 0;
    FaultPlan plan;
};

// Returns the exit code 2 so that callers can print and leave in one statement. Code 1 is kept for
// a server run that ended badly.
int Fail(const std::string& message) {
    std::fprintf(stderr, "orv-sim: %s\n", message.c_str());
    return 2;
}

// Parses the command line; returns an exit code when the program should stop.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help and version are looked at before the check for a value, since they take none and
        // may stand last.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("orv-sim %s\n", ORV_VERSION);
            return 0;
        }
        // From here on each option takes a value, and the next argument is consumed as that value
        // even if it begins with dashes.
        if (i + 1 >= argc) return Fail("missing value after " + std::string(arg) + " (see --help)");
        const std::string_view value = argv[++i];
        // Prints the complaint itself, so the branches below only have to return 2, the code Fail
        // would give.
        const auto number = [&](long low, long high) -> std::optional<long> {
            auto n = Number(value, low, high);
            if (!n)
                Fail("bad value '" + std::string(value) + "' for " + std::string(arg) + " (" +
                     std::to_string(low) + ".." + std::to_string(high) + ")");
            return n;
        };
        std::optional<long> n;
        if (arg == "--link") {
            o.link = value;
        } else if (arg == "--load" || arg == "--load-dat") {
            o.load = value;
        } else if (arg == "--dump-dat") {
            o.dump = value;
        } else if (arg == "--frames" || arg == "--log") {
            o.frames = value;
        } else if (arg == "--fault") {
            auto fault = orv::FaultFromName(value);
            if (!fault) return Fail("unknown fault '" + std::string(value) + "' (see --help)");
            o.plan.fault = *fault;
        } else if (arg == "--status") {
            // The condition tests whether a number was found, not whether it is nonzero, so a
            // status of 0 passes.
            if (!(n = number(0, 255))) return 2;
            o.status = int(*n);
        } else if (arg == "--fault-after") {
            // The upper bound of 2^30 fits an int, so the cast below loses nothing.
            if (!(n = number(0, 1L << 30))) return 2;
            o.plan.after = int(*n);
        } else if (arg == "--fault-times") {
            if (!(n = number(0, 1L << 30))) return 2;
            o.plan.times = int(*n);
        } else if (arg == "--fault-code") {
            if (!(n = number(0, 255))) return 2;
            o.plan.code = int(*n);
        } else if (arg == "--refusal-status") {
            if (!(n = number(0, 255))) return 2;
            o.plan.refusalStatus = static_cast<std::uint8_t>(*n);
        } else if (arg == "--delay-ms") {
            if (!(n = number(0, 600000))) return 2;
            o.plan.delay = std::chrono::milliseconds(*n);
        } else if (arg == "--chunk-size") {
            if (!(n = number(1, 4096))) return 2;
            o.plan.chunkSize = std::size_t(*n);
        } else if (arg == "--chunk-gap-ms") {
            if (!(n = number(0, 600000))) return 2;
            o.plan.chunkGap = std::chrono::milliseconds(*n);
        } else if (arg == "--break-after") {
            if (!(n = number(0, 1L << 30))) return 2;
            o.plan.breakAfter = int(*n);
        } else {
            return Fail("unknown option " + std::string(arg) + " (see --help)");
        }
    }
    return std::nullopt;
}

// Replaces what `out` held. An empty file counts as read and leaves `out` empty; whether the size
// will do is for the caller to find out.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written beside the target and renamed over it, so a reader never sees half a file.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The same folder means the same file system, which rename needs to swap the file in one step.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // One check covers opening, writing and flushing, because a stream that failed earlier
        // stays failed. The target is untouched in that case.
        if (!out.flush()) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Makes `link` point at `target`; an existing symbolic link is replaced, any
// other file is left alone.
bool MakeLink(const std::string& link, const std::string& target) {
    struct stat st {};
    // lstat looks at the link itself, so a dangling link left by an earlier run is found and
    // replaced too.
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            // No system call failed here, so errno is set by hand for the message main builds from
            // it.
            errno = EEXIST;
            return false;
        }
        if (unlink(link.c_str()) != 0) return false;
    }
    return symlink(target.c_str(), link.c_str()) == 0;
}

// Removes `link` only while it still points at our terminal.
void RemoveLink(const std::string& link, const std::string& target) {
    char buffer[512];
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
    // readlink adds no terminating zero, hence the view with an explicit length. A missing link or
    // a file that is no link gives -1, and a link that now names another terminal differs from
    // `target`; both are left alone.
    if (n > 0 && std::string_view(buffer, std::size_t(n)) == target) unlink(link.c_str());
}

// Only a pipe or socket is watched for its end. Standard input from /dev/null is at end of file
// from the start and would stop the program at once.
bool StdinIsPipe() {
    struct stat st {};
    return fstat(STDIN_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

}  // namespace

// Options, the image to load and the frame log are dealt with before the terminal is opened, so a
// bad argument ends the program before a path is printed. Exit codes are 0 for a good run, 1 when
// Run returns false and 2 for what Fail reports.
int main(int argc, char** argv) {
    // The processor's clock, and so the times of the frame log, count from
    // here, as the tool's trace counts from its own start.
    const auto started = std::chrono::steady_clock::now();
    Options options;
    if (auto code = Parse(argc, argv, options)) return *code;

    orv::FactorySettings factory;
    factory.deviceStatus = static_cast<std::uint8_t>(options.status);
    orv::VirtualProcessor processor(factory);
    processor.SetFaults(options.plan);
    processor.KeepLog(false);
    if (!options.load.empty()) {
        std::vector<std::uint8_t> image;
        if (!ReadFile(options.load, image)) return Fail("cannot read " + options.load);
        if (!processor.LoadAllModesImage(image))
            return Fail(options.load + " is shorter than an all-modes file (" +
                        std::to_string(orv::layout::kAllModesSize) + " bytes)");
    }

    std::FILE* log = nullptr;
    if (!options.frames.empty()) {
        log = std::fopen(options.frames.c_str(), "w");
        if (!log) return Fail("cannot write " + options.frames + ": " + std::strerror(errno));
        // Written and flushed before the frame is answered (or sent on), so
        // whoever reads the log after an exchange finds it there.
        processor.SetTraceObserver([log](const orv::TracedFrame& f) {
            std::fprintf(log, "%s\n", orv::FrameTraceLine(f).c_str());
            std::fflush(log);
        });
    }

    int signalPipe[2];
    // Non-blocking, so that OnSignal cannot hang in its write.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return Fail("pipe failed");
    // Set before the handlers are installed, so a signal that arrives right after finds the pipe.
    gSignalPipe = signalPipe[1];
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
    // Writing to a reader that has gone then fails with an error instead of killing the program.
    signal(SIGPIPE, SIG_IGN);

    orv::PseudoTerminal terminal;
    std::string error;
    if (!terminal.Open(&error)) return Fail("cannot open a pseudo-terminal: " + error);
    // The link is made before the path is printed, so whoever waits for that line can open either
    // name.
    if (!options.link.empty() && !MakeLink(options.link, terminal.SlavePath()))
        return Fail("cannot link " + options.link + ": " + std::strerror(errno));
    std::printf("%s\n", terminal.SlavePath().c_str());
    // Standard output to a pipe is buffered in blocks; without the flush a parent would wait for
    // the path in vain.
    std::fflush(stdout);

    // Hands over the time that setup took, so the processor's clock starts at `started` and not at
    // Run.
    processor.Advance(std::chrono::duration_cast<orv::VirtualProcessor::ms>(
        std::chrono::steady_clock::now() - started));
    orv::ProcessorServer server(processor, terminal.MasterFd());
    server.AddStopFd(signalPipe[0], true);
    if (StdinIsPipe()) server.AddStopFd(STDIN_FILENO, false);
    // A closed line takes its link with it, so nobody reaches a terminal
    // number that another processor may take next through our name.
    server.onLineClosed = [&terminal, &options] {
        if (!options.link.empty()) RemoveLink(options.link, terminal.SlavePath());
        terminal.Close();
    };
    const bool clean = server.Run();

    terminal.Close();
    // Does nothing if onLineClosed has already removed the link, as readlink then finds none.
    if (!options.link.empty()) RemoveLink(options.link, terminal.SlavePath());
    if (log) std::fclose(log);
    // Taken after Run has returned, so the file holds what was changed during the session.
    if (!options.dump.empty() && !WriteFile(options.dump, processor.AllModesImage()))
        return Fail("cannot write " + options.dump);
    return clean ? 0 : 1;
}
