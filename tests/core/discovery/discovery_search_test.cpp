#include "core/discovery/discovery_search.h"

#include "core/lang/lang_builtin.h"
#include "support/fake_ports.h"

#include <gtest/gtest.h>

namespace trelmar::discovery {
namespace {

using namespace std::chrono_literals;
using testing::FakeClock;
using testing::FakeUdpEndpoint;
using Datagram = UdpEndpoint::Datagram;
using Network = NetworkInterfaces::Network;

Identity identity(std::uint32_t serial, const std::string& name)
{
    Identity id;
    id.vendor = 0x0123;
    id.device_type = 12;
    id.product_code = 4821;
    id.revision_major = 1;
    id.revision_minor = 203;
    id.serial = serial;
    id.product_name = name;
    return id;
}

// Devices at these addresses answer every request they hear, with their identity.
FakeUdpEndpoint::Datagram answer_of(const std::string& from, const Identity& id,
    const std::vector<std::uint8_t>& request)
{
    return {from, list_identity_answer(id, *parse_list_identity_request(request)), kPort};
}

const std::vector<Network> kNetworks{
    {"lo", "127.0.0.1", "255.0.0.0", ""},
    {"eth0", "192.168.0.2", "255.255.255.0", "192.168.0.255"},
    {"eth0", "10.1.0.9", "255.255.0.0", "10.1.255.255"},
    {"eth1", "192.168.0.3", "255.255.255.0", "192.168.0.255"},
};

TEST(DiscoverySearch, BroadcastsGoToEachNetworkOnceAndOutOfEachInterface)
{
    EXPECT_EQ(broadcast_targets(kNetworks), (std::vector<std::string>{"192.168.0.255", "10.1.255.255"}));
    EXPECT_EQ(search_targets(kNetworks),
        (std::vector<Target>{Target("192.168.0.255"), Target("10.1.255.255"), Target("255.255.255.255", "192.168.0.2"),
            Target("255.255.255.255", "10.1.0.9"), Target("255.255.255.255", "192.168.0.3")}));
    EXPECT_TRUE(search_targets({kNetworks[0]}).empty());
    EXPECT_EQ(Target("255.255.255.255", "10.1.0.9").text(), "255.255.255.255 (10.1.0.9)");
}

TEST(DiscoverySearch, LocalNetworksAndTheirBroadcasts)
{
    const struct
    {
        const char* address;
        const char* broadcast; // empty: outside every network
    } cases[] = {
        {"192.168.0.77", "192.168.0.255"},
        {"10.1.200.3", "10.1.255.255"},
        {"127.0.0.3", "127.255.255.255"}, // loopback states none: the mask gives it
        {"192.168.2.205", ""},
        {"10.2.0.1", ""},
        {"not an address", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(broadcast_of_network(c.address, kNetworks), c.broadcast) << c.address;
        EXPECT_EQ(in_local_network(c.address, kNetworks), *c.broadcast != '\0') << c.address;
    }
}

TEST(DiscoverySearch, SerialAndRevisionTexts)
{
    EXPECT_EQ(serial_text(0x4821), "0x00004821");
    EXPECT_EQ(serial_text(0xDEADBEEF), "0xDEADBEEF");
    EXPECT_EQ(revision_text(identity(1, "x")), "1.203");
}

TEST(DiscoverySearch, TheListIsBounded)
{
    DiscoverySession session;
    const auto request = session.request();
    for (std::size_t i = 0; i < DiscoverySession::kMaxDevices + 5; ++i)
        session.take(answer_of("10." + std::to_string(i / 256) + '.' + std::to_string(i % 256) + ".1",
            identity(static_cast<std::uint32_t>(i), "n"), request));
    EXPECT_EQ(session.devices().size(), DiscoverySession::kMaxDevices);
    EXPECT_EQ(session.refused(), 5);
}

TEST(DiscoverySearch, SessionListsEachDeviceOnceAndRefusesStrangers)
{
    DiscoverySession session({9, 9, 9, 9, 9, 9, 9, 9});
    const auto request = session.request();
    const auto first = answer_of("192.168.0.7", identity(7, "A"), request);
    EXPECT_TRUE(session.take(first));
    EXPECT_FALSE(session.take(first)) << "the same device again";
    EXPECT_TRUE(session.take(answer_of("192.168.0.8", identity(8, "B"), request)));
    // Another search's answer, and garbage.
    EXPECT_FALSE(session.take({"192.168.0.9", list_identity_answer(identity(9, "C"), {1}), kPort}));
    EXPECT_FALSE(session.take({"192.168.0.10", {0x63, 0x00, 0x01}, kPort}));
    ASSERT_EQ(session.devices().size(), 2u);
    EXPECT_EQ(session.devices()[0].address, "192.168.0.7");
    EXPECT_EQ(session.devices()[0].identity, identity(7, "A"));
    EXPECT_EQ(session.devices()[1].address, "192.168.0.8");
    EXPECT_EQ(session.refused(), 2);
}

TEST(DiscoverySearch, ContextsDiffer)
{
    EXPECT_NE(random_context(), random_context());
}

TEST(DiscoverySearch, SearchCollectsUntilTheWaitEnds)
{
    FakeClock clock;
    FakeUdpEndpoint udp(&clock);
    udp.device = [](const std::string& to, const std::vector<std::uint8_t>& bytes) {
        std::vector<Datagram> answers;
        if (to == "192.168.0.255") {
            answers.push_back(answer_of("192.168.0.7", identity(7, "A"), bytes));
            answers.push_back(answer_of("192.168.0.7", identity(7, "A"), bytes));
            answers.push_back({"192.168.0.9", {1, 2, 3}, kPort});
        } else {
            answers.push_back(answer_of("10.1.0.20", identity(20, "B"), bytes));
        }
        return answers;
    };
    std::vector<std::string> seen;
    const auto started = clock.t;
    const auto outcome = search(udp, clock, {Target("192.168.0.255"), Target("255.255.255.255", "10.1.0.9")}, 3s,
        [&](const Device& d) { seen.push_back(d.address); });
    EXPECT_FALSE(outcome.failure);
    EXPECT_TRUE(outcome.warnings.empty());
    EXPECT_EQ(seen, (std::vector<std::string>{"192.168.0.7", "10.1.0.20"}));
    ASSERT_EQ(outcome.devices.size(), 2u);
    EXPECT_EQ(outcome.devices[1].identity.product_name, "B");
    ASSERT_EQ(udp.sent.size(), 2u);
    EXPECT_EQ(udp.sent[0].from, "");
    EXPECT_EQ(udp.sent[1].address, "255.255.255.255");
    EXPECT_EQ(udp.sent[1].from, "10.1.0.9");
    EXPECT_EQ(udp.sent[0].port, 44818);
    EXPECT_EQ(udp.sent[0].bytes.size(), 24u);
    EXPECT_EQ(udp.sent[0].bytes, udp.sent[1].bytes);
    EXPECT_EQ(udp.bound_address, "") << "closed again";
    EXPECT_FALSE(udp.is_open());
    EXPECT_EQ(clock.t - started, 3s);
}

TEST(DiscoverySearch, FailuresAreTold)
{
    const struct
    {
        const char* what;
        std::vector<Target> targets;
        UdpEndpoint::Opened opened;
        std::map<std::string, std::string> refused;
        std::optional<TextMessage> failure;
        std::vector<TextMessage> warnings;
    } cases[] = {
        {"no network", {}, UdpEndpoint::Opened::Yes, {}, TextMessage{kTextFindNoBroadcast, {}}, {}},
        {"port", {Target("192.168.0.255")}, UdpEndpoint::Opened::Failed, {},
            TextMessage{kTextFindPortFailed, {"no sockets"}}, {}},
        {"one of two targets", {Target("192.168.0.255"), Target("10.1.255.255")}, UdpEndpoint::Opened::Yes,
            {{"10.1.255.255", "Network unreachable"}}, std::nullopt,
            {{kTextFindSendFailed, {"10.1.255.255", "Network unreachable"}}}},
        {"the only target", {Target("255.255.255.255", "10.1.0.9")}, UdpEndpoint::Opened::Yes,
            {{"255.255.255.255", "Permission denied"}},
            TextMessage{kTextFindSendFailed, {"255.255.255.255 (10.1.0.9)", "Permission denied"}}, {}},
        {"both targets", {Target("192.168.0.255"), Target("10.1.255.255")}, UdpEndpoint::Opened::Yes,
            {{"192.168.0.255", "down"}, {"10.1.255.255", "unreachable"}},
            TextMessage{kTextFindSendFailed, {"10.1.255.255", "unreachable"}},
            {{kTextFindSendFailed, {"192.168.0.255", "down"}}}},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        FakeUdpEndpoint udp(&clock);
        udp.open_result = c.opened;
        udp.open_error = "no sockets";
        udp.send_errors_to = c.refused;
        const auto outcome = search(udp, clock, c.targets, 1s);
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
        EXPECT_EQ(outcome.warnings, c.warnings) << c.what;
        EXPECT_TRUE(outcome.devices.empty()) << c.what;
        EXPECT_FALSE(udp.is_open()) << c.what;
    }
}

TEST(DiscoverySearch, NobodyAnsweredNamesTheWait)
{
    EXPECT_EQ(nobody_answered_message(3s), (TextMessage{kTextFindNobody, {"3"}}));
    EXPECT_EQ(nobody_answered_message(1500ms), (TextMessage{kTextFindNobody, {"1.5"}}));
}

} // namespace
} // namespace trelmar::discovery
