// SPDX-License-Identifier: GPL-3.0-or-later
#include "mqtt/BrokerUrl.h"

#include <charconv>

namespace orv::mqtt {

// Splits a broker URL into host, port and TLS flag, and joins them again. Parse takes off the
// scheme, which also sets the default port, then refuses user data and paths before it separates
// host from port, so the later steps see only the address. Every refusal sets the error and
// returns nothing; on success the error string is left untouched. Text writes the port even when
// it is the default.
std::optional<BrokerUrl> BrokerUrl::Parse(const std::string& text, std::string& error) {
    BrokerUrl url;
    std::string rest;
    if (text.rfind("mqtt://", 0) == 0) {
        rest = text.substr(7);
    } else if (text.rfind("mqtts://", 0) == 0) {
        rest = text.substr(8);
        url.tls = true;
        // Only a default: an explicit port replaces it further down.
        url.port = 8883;
    } else {
        error = "a broker URL starts with mqtt:// or mqtts:// ('" + text + "' does not)";
        return std::nullopt;
    }
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    // Unlike the path message below, this one does not quote the URL, which would repeat a
    // password on the screen or in a log.
    if (rest.find('@') != std::string::npos) {
        error = "a broker URL holds no user or password: use --user and --password-file";
        return std::nullopt;
    }
    if (rest.find('/') != std::string::npos) {
        error = "a broker URL has no path ('" + text + "')";
        return std::nullopt;
    }
    std::string portText;
    bool hasPort = false;
    // An IPv6 address has colons of its own, so the brackets are what tells the address from the
    // port.
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos) {
            error = "unclosed '[' in the broker URL '" + text + "'";
            return std::nullopt;
        }
        // The host is kept without brackets: for "[::1]:1883" close is 4, the host is the 3
        // characters "::1" and ":1883" remains.
        url.host = rest.substr(1, close - 1);
        const std::string after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                error = "the broker URL '" + text + "' is not host:port";
                return std::nullopt;
            }
            portText = after.substr(1);
            hasPort = true;
        }
    } else {
        const std::size_t colon = rest.rfind(':');
        // Without a colon the position is npos and the whole rest becomes the host.
        url.host = rest.substr(0, colon);
        if (colon != std::string::npos) {
            portText = rest.substr(colon + 1);
            hasPort = true;
        }
    }
    if (url.host.empty()) {
        error = "the broker URL '" + text + "' names no host";
        return std::nullopt;
    }
    // Kept apart from the port text so that "host:" with nothing after the colon is an error and
    // does not fall back to the default port.
    if (hasPort) {
        int port = 0;
        const char* end = portText.data() + portText.size();
        const auto [ptr, ec] = std::from_chars(portText.data(), end, port);
        // The end check refuses trailing characters, as in "1883x", and a number too large for int
        // is caught through ec.
        if (portText.empty() || ec != std::errc() || ptr != end || port < 1 || port > 65535) {
            error = "the port of the broker URL '" + text + "' is not 1..65535";
            return std::nullopt;
        }
        url.port = port;
    }
    return url;
}

std::string BrokerUrl::Text() const {
    // A colon in the host marks an IPv6 address, which gets back the brackets that Parse removed,
    // so the result can be parsed again.
    const bool v6 = host.find(':') != std::string::npos;
    return std::string(tls ? "mqtts://" : "mqtt://") + (v6 ? "[" + host + "]" : host) + ":" +
           std::to_string(port);
}

}  // namespace orv::mqtt
