// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the broker is: "mqtt://host:port" (plain TCP, port 1883 when left
// out) or "mqtts://host:port" (TLS, port 8883). A host may be a name, an IPv4
// address or an IPv6 address in brackets ("mqtt://[::1]:1883"). Nothing else
// is accepted: no user or password in the URL (they would show in process
// listings and shell histories), no path.

#include <optional>
#include <string>

namespace orv::mqtt {

struct BrokerUrl {
    std::string host;
    int port = 1883;
    bool tls = false;

    // nullopt with `error` set to a line for the user.
    static std::optional<BrokerUrl> Parse(const std::string& text, std::string& error);
    std::string Text() const;
};

}  // namespace orv::mqtt
