// orv-sim as a program: the device path on its first line, serving the
// processor until a signal or the end of its input pipe, the all-modes load
// and dump, the frame log and the command line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kAllModesSize = 57019;

std::string SimPath() {
    const char* dir = std::getenv("ORV_BUILD_DIR");
    return std::string(dir ? dir : ".") + "/sim/orv-sim";
}

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "orv-sim-" + std::to_string(getpid()) + "-" + name;
}

Bytes Frame(std::uint8_t code, std::uint8_t index, const Bytes& payload = {}) {
    const std::size_t length = payload.size() + 3;
    Bytes f(length + 4, 0);
    f[0] = 0xFF;
    f[1] = 0x55;
    f[2] = std::uint8_t(length & 0xFF);
    f[3] = std::uint8_t(length >> 8);
    f[4] = code;
    f[5] = index;
    std::copy(payload.begin(), payload.end(), f.begin() + 6);
    unsigned sum = 0;
    for (std::size_t i = 2; i < length + 3; ++i) sum += f[i];
    f[length + 3] = std::uint8_t(sum);
    return f;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// orv-sim running as a child, with pipes on its standard input and output.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::vector<char*> argv;
            const std::string path = SimPath();
            argv.push_back(const_cast<char*>(path.c_str()));
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~SimProcess() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (stdin_ >= 0) close(stdin_);
        if (stdout_ >= 0) close(stdout_);
        if (line_ >= 0) close(line_);
    }
    // The first line of standard output (the device path).
    std::string FirstLine() {
        std::string line;
        char c;
        while (true) {
            pollfd p{stdout_, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0 || ::read(stdout_, &c, 1) != 1 || c == '\n') break;
            line.push_back(c);
        }
        return line;
    }
    bool OpenLine(const std::string& path) {
        line_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (line_ < 0) return false;
        termios tio{};
        tcgetattr(line_, &tio);
        cfmakeraw(&tio);
        return tcsetattr(line_, TCSANOW, &tio) == 0;
    }
    Bytes Exchange(const Bytes& frame, std::size_t want) {
        if (::write(line_, frame.data(), frame.size()) != ssize_t(frame.size())) return {};
        Bytes got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (got.size() < want && std::chrono::steady_clock::now() < end) {
            pollfd p{line_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            std::uint8_t buffer[4096];
            const ssize_t n = ::read(line_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }
    void Signal(int sig) { kill(pid_, sig); }
    void CloseStdin() {
        close(stdin_);
        stdin_ = -1;
    }
    // The exit code, or -1 when it did not end normally within five seconds.
    int Wait() {
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                waited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    int line_ = -1;
    bool waited_ = false;
};

TEST(OrvSimProgram, ServesTheLoadedImageAndDumpsWhatChanged) {
    // An all-modes file: system block, 21 modes with a marker each, validity byte.
    Bytes dat(kAllModesSize, 0);
    const std::string passwords = "43216543210";
    std::copy(passwords.begin(), passwords.begin() + 10, dat.begin() + 15);
    dat[0] = 3;  // the mode last recalled: it becomes current
    for (int k = 1; k <= 21; ++k) dat[66 + std::size_t(k - 1) * 2712 + 25] = std::uint8_t(0xA0 + k);
    dat[kAllModesSize - 1] = 1;
    const std::string load = TempPath("load.dat"), dump = TempPath("dump.dat"),
                      frames = TempPath("frames.log"), link = TempPath("line");
    {
        std::ofstream(load, std::ios::binary)
            .write(reinterpret_cast<const char*>(dat.data()), std::streamsize(dat.size()));
    }

    SimProcess sim(
        {"--load", load, "--dump-dat", dump, "--frames", frames, "--status", "5", "--link", link});
    const std::string path = sim.FirstLine();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), path);
    ASSERT_TRUE(sim.OpenLine(link));

    const Bytes handshake = sim.Exchange(Frame(127, 0), 8);
    ASSERT_EQ(handshake.size(), 8u);
    EXPECT_EQ(handshake[6], 5);
    const Bytes current = sim.Exchange(Frame(130, 0), 2719);
    ASSERT_EQ(current.size(), 2719u);
    EXPECT_EQ(current[6 + 25], 0xA3);
    // Store the current mode as mode 7 and change the system password.
    const Bytes name(20, 'N');
    EXPECT_EQ(sim.Exchange(Frame(134, 7, name), 7), Frame(134, 0));
    // Old password 654321 (its first character in the index byte), new 111111.
    const Bytes change = {'5', '4', '3', '2', '1', '1', '1', '1', '1', '1', '1'};
    EXPECT_EQ(sim.Exchange(Frame(140, '6', change), 7), Frame(140, 0));

    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(), 0);
    struct stat st {};
    EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link is removed on exit";

    Bytes want = dat;
    want[0] = 7;
    std::copy(name.begin(), name.end(), want.begin() + 66 + 6 * 2712);
    std::copy(dat.begin() + 66 + 2 * 2712 + 20, dat.begin() + 66 + 3 * 2712,
              want.begin() + 66 + 6 * 2712 + 20);
    std::fill(want.begin() + 19, want.begin() + 25, '1');
    EXPECT_EQ(ReadFile(dump), want);

    std::ifstream log(frames);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    std::istringstream first(lines[0]);
    std::string time, code, index, length, verdict, hex;
    first >> time >> code >> index >> length >> verdict >> hex;
    EXPECT_EQ(code + " " + index + " " + length + " " + verdict + " " + hex,
              "127 0 3 ok ff5503007f0082");
    // The password change shows neither its index byte nor its payload.
    EXPECT_NE(lines[3].find(" 140 - 14 ok -"), std::string::npos) << lines[3];
    EXPECT_EQ(lines[3].find("3534333231"), std::string::npos);
    for (const auto& f : {load, dump, frames}) std::remove(f.c_str());
}

TEST(OrvSimProgram, EndsWhenItsInputPipeCloses) {
    SimProcess sim({});
    ASSERT_FALSE(sim.FirstLine().empty());
    sim.CloseStdin();
    EXPECT_EQ(sim.Wait(), 0);
}

TEST(OrvSimProgram, CommandLineErrorsAndHelp) {
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    const Case cases[] = {
        {{"--help"}, 0},   {{"--fault", "bogus"}, 2},  {{"--status", "256"}, 2},
        {{"--status"}, 2}, {{"--frobnicate", "1"}, 2}, {{"--load", "/nonexistent/file.dat"}, 2},
    };
    for (const Case& c : cases) {
        SimProcess sim(c.args);
        EXPECT_EQ(sim.Wait(), c.exit) << c.args.front();
    }
}

}  // namespace
