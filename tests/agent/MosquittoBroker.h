// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Mosquitto broker of the test's own: /usr/sbin/mosquitto on a free
// loopback port with a configuration written into the test's scratch
// folder, never a broker of the system. Optionally users from a password
// file (made with mosquitto_passwd), an ACL, and TLS with a CA and a server
// certificate made with openssl when the broker is made. It can be stopped
// and started again on the same port, as a broker that restarts.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "agent/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace orv::testing {

class MosquittoBroker {
public:
    struct Options {
        bool tls = false;
        // Users and their passwords; none: anonymous clients are let in.
        std::vector<std::pair<std::string, std::string>> users;
        std::string acl;  // the ACL file's text; empty: none
    };

    MosquittoBroker() = default;
    explicit MosquittoBroker(Options options) : options_(std::move(options)) {}

    // Writes the configuration (and certificates), picks a port and starts
    // the broker; true once it accepts connections.
    bool Start() {
        if (!scratch_.Made()) return false;
        if (!written_ && !WriteFiles()) return false;
        written_ = true;
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (port_ == 0 || attempt > 0) {
                if (fixedPort_) return false;
                port_ = FreePort();
            }
            WriteConfig();
            if (!process_.Start("/usr/sbin/mosquitto", {"-c", (scratch_ / "mosquitto.conf").string()},
                                scratch_ / "broker.log"))
                return false;
            if (WaitAccepting()) {
                fixedPort_ = true;  // a restart keeps the port clients know
                return true;
            }
            process_.Stop(SIGKILL);
        }
        return false;
    }
    void Stop() { process_.Stop(SIGTERM); }

    int Port() const { return port_; }
    std::string Url() const {
        return options_.tls ? "mqtts://localhost:" + std::to_string(port_)
                            : "mqtt://127.0.0.1:" + std::to_string(port_);
    }
    std::filesystem::path CaFile() const { return scratch_ / "ca.crt"; }
    std::filesystem::path Folder() const { return scratch_.Path(); }
    std::string Log() const { return Slurp(scratch_ / "broker.log"); }

private:
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

    bool Accepting() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }

    // Until the broker listens, or it ended (its port was taken meanwhile).
    bool WaitAccepting() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Accepting()) return true;
            if (!process_.Running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    bool Run(const std::string& program, const std::vector<std::string>& args) {
        const ProcessResult r = RunProgram(program, args, environ, std::chrono::seconds(60));
        return r.exitCode == 0;
    }

    bool WriteFiles() {
        if (!options_.users.empty()) {
            const std::string file = (scratch_ / "passwords").string();
            std::ofstream(file).close();
            for (const auto& [user, password] : options_.users)
                if (!Run("/usr/bin/mosquitto_passwd", {"-b", file, user, password})) return false;
        }
        if (!options_.acl.empty()) std::ofstream(scratch_ / "acl") << options_.acl;
        if (options_.tls) {
            const std::string dir = scratch_.Path().string() + "/";
            std::ofstream(dir + "san.ext") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
            if (!Run("/usr/bin/openssl",
                     {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir + "ca.key",
                      "-out", dir + "ca.crt", "-days", "2", "-subj", "/CN=Orv test CA"}) ||
                !Run("/usr/bin/openssl",
                     {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", dir + "server.key",
                      "-out", dir + "server.csr", "-subj", "/CN=localhost"}) ||
                !Run("/usr/bin/openssl",
                     {"x509", "-req", "-in", dir + "server.csr", "-CA", dir + "ca.crt", "-CAkey",
                      dir + "ca.key", "-CAcreateserial", "-out", dir + "server.crt", "-days", "2",
                      "-extfile", dir + "san.ext"}))
                return false;
        }
        return true;
    }

    void WriteConfig() {
        std::ofstream conf(scratch_ / "mosquitto.conf");
        // Run as root (CI), the broker would change to a user that cannot
        // read the scratch folder.
        if (::geteuid() == 0) conf << "user root\n";
        // A subscriber of a whole venue gets every retained state at once:
        // the default queue of 1000 messages a client would drop the rest.
        conf << "max_queued_messages 1000000\n"
             << "set_tcp_nodelay true\n"
             << "persistence false\n"
             << "log_dest stderr\n"
             << "log_type error\nlog_type warning\nlog_type notice\n"
             << "listener " << port_ << " 127.0.0.1\n";
        if (options_.users.empty()) {
            conf << "allow_anonymous true\n";
        } else {
            conf << "allow_anonymous false\n"
                 << "password_file " << (scratch_ / "passwords").string() << "\n";
        }
        if (!options_.acl.empty()) conf << "acl_file " << (scratch_ / "acl").string() << "\n";
        if (options_.tls)
            conf << "cafile " << (scratch_ / "ca.crt").string() << "\n"
                 << "certfile " << (scratch_ / "server.crt").string() << "\n"
                 << "keyfile " << (scratch_ / "server.key").string() << "\n";
    }

    Options options_;
    ScratchFolder scratch_{"orv-broker-"};
    ChildProcess process_;
    int port_ = 0;
    bool written_ = false;
    bool fixedPort_ = false;
};

}  // namespace orv::testing
