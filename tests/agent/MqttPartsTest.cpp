// SPDX-License-Identifier: GPL-3.0-or-later
// The small parts of the MQTT layer: broker URLs, base64, names that become
// topic levels.

#include <gtest/gtest.h>

#include "mqtt/Base64.h"
#include "mqtt/BrokerUrl.h"
#include "mqtt/RoomTopics.h"

namespace orv::mqtt {
namespace {

TEST(BrokerUrlTest, TakesHostAndPortAndRefusesTheRest) {
    const struct {
        const char* text;
        bool ok;
        const char* host;
        int port;
        bool tls;
    } cases[] = {
        {"mqtt://broker.lan", true, "broker.lan", 1883, false},
        {"mqtt://broker.lan:1884/", true, "broker.lan", 1884, false},
        {"mqtts://broker.lan", true, "broker.lan", 8883, true},
        {"mqtts://10.0.0.2:9000", true, "10.0.0.2", 9000, true},
        {"mqtt://[::1]:1883", true, "::1", 1883, false},
        {"mqtt://[fe80::1]", true, "fe80::1", 1883, false},
        {"tcp://broker.lan", false, "", 0, false},
        {"mqtt://", false, "", 0, false},
        {"mqtt://broker.lan:", false, "", 0, false},
        {"mqtt://broker.lan:0", false, "", 0, false},
        {"mqtt://broker.lan:x1", false, "", 0, false},
        {"mqtt://user:secret@broker.lan", false, "", 0, false},
        {"mqtt://broker.lan/orv", false, "", 0, false},
        {"mqtt://[::1", false, "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<BrokerUrl> url = BrokerUrl::Parse(c.text, error);
        ASSERT_EQ(url.has_value(), c.ok) << error;
        if (!url) {
            EXPECT_FALSE(error.empty());
            // A refused URL is never echoed with a password in it.
            EXPECT_EQ(error.find("secret"), std::string::npos);
            continue;
        }
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->tls, c.tls);
        std::string again;
        EXPECT_EQ(BrokerUrl::Parse(url->Text(), again)->Text(), url->Text());
    }
}

TEST(Base64Test, RoundTripsEveryLengthAndRefusesWhatIsNotWhole) {
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < 70; ++n) {
        const std::string text = EncodeBase64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(DecodeBase64(text), bytes) << n;
        bytes.push_back(static_cast<std::uint8_t>(n * 37 + 11));
    }
    EXPECT_EQ(EncodeBase64(std::vector<std::uint8_t>{'M', 'a', 'n'}), "TWFu");
    EXPECT_EQ(DecodeBase64("TW\nFu"), (std::vector<std::uint8_t>{'M', 'a', 'n'}));
    for (const char* bad : {"TWF", "TW=u", "T===", "TWFu=", "TW!u", "=TWF"})
        EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
}

TEST(RoomTopicsTest, NamesThatCannotChangeATopic) {
    for (const char* good : {"room-01", "Hall_2", "a.b", "x"}) EXPECT_TRUE(IsPlainName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "+", "#", "room 1", "r\n", "räume"})
        EXPECT_FALSE(IsPlainName(bad)) << bad;
    EXPECT_FALSE(IsPlainName(std::string(65, 'a')));
    EXPECT_EQ(RoomOfTopic("orv/room-01/reply/x"), "room-01");
    EXPECT_EQ(RoomOfTopic("other/room-01/status"), "");
    const RoomTopics topics{"r1"};
    EXPECT_EQ(topics.State("master.music"), "orv/r1/state/master.music");
    EXPECT_EQ(topics.Reply("a1"), "orv/r1/reply/a1");
}

}  // namespace
}  // namespace orv::mqtt
