/*
 * Drives UDP endpoints over real sockets, with several loopback addresses playing separate
 * machines that share one port number. Datagrams come in by two routes, and both are tested:
 * next_datagram waits for one directly, while a receiver set with set_receiver is called through
 * the event loop, which wait_until keeps running. The tests also settle when a port counts as in
 * use, which address a datagram leaves from, and how broadcasts reach several listeners at once.
 */
#include "platform/qt_udp_endpoint.h"

#include "qt_application_test.h"
#include "support/private_network.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trelmar {
namespace {

using namespace std::chrono_literals;
using Datagram = UdpEndpoint::Datagram;

// Each test in a network of its own, where port 10000 is free.
class QtUdpEndpointTest : public testing::QtApplicationTest
{
protected:
    // Runs before each test body, and a skip here keeps the body from running at all.
    void SetUp() override
    {
        if (!testing::enter_private_network())
            GTEST_SKIP() << "needs a private network namespace (root)";
    }
};

TEST_F(QtUdpEndpointTest, ExchangesDatagramsAndNamesTheSenderDotted)
{
    QtUdpEndpoint window;
    QtUdpEndpoint device;
    std::string error;
    ASSERT_EQ(window.open(10000, "127.0.0.1", error), UdpEndpoint::Opened::Yes) << error;
    ASSERT_EQ(device.open(10000, "127.0.0.2", error), UdpEndpoint::Opened::Yes) << "another address: " << error;
    // The endpoint's own socket must not make its port count as in use.
    EXPECT_EQ(window.open(10000, "127.0.0.1", error), UdpEndpoint::Opened::Yes) << "opening an open endpoint";

    // Sent before anyone reads: the datagram waits in the device's socket, so a single thread can
    // play both sides.
    ASSERT_TRUE(window.send("127.0.0.2", 10000, {0xB0}, error)) << error;
    const auto request = device.next_datagram(5s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->sender, "127.0.0.1");
    EXPECT_EQ(request->sender_port, 10000);
    EXPECT_EQ(request->bytes, std::vector<std::uint8_t>{0xB0});

    // The window's way: handed over by the event loop.
    std::vector<Datagram> received;
    window.set_receiver([&](const Datagram& d) { received.push_back(d); });
    // The answer goes to the address and port taken from the request, as a device that knows
    // nothing else about the asker would do it.
    ASSERT_TRUE(device.send(request->sender, request->sender_port, {0xB0, 0x05}, error)) << error;
    ASSERT_TRUE(device.send(request->sender, request->sender_port, {}, error)) << error;
    // Both datagrams are awaited together, and the checks below take them in the order they were
    // sent.
    ASSERT_TRUE(wait_until([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0].sender, "127.0.0.2");
    EXPECT_EQ(received[0].bytes, (std::vector<std::uint8_t>{0xB0, 0x05}));
    EXPECT_TRUE(received[1].bytes.empty()) << "an empty datagram is one too";

    EXPECT_FALSE(device.next_datagram(50ms)) << "nothing more came";
    window.close();
    EXPECT_FALSE(window.is_open());
    EXPECT_FALSE(window.send("127.0.0.2", 10000, {0xB0}, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(QtUdpEndpointTest, APortIsHeldAloneOnOverlappingAddresses)
{
    // Our own programs too: sharing would hand the answers to whichever bound last.
    const struct
    {
        const char* first;
        const char* second;
        UdpEndpoint::Opened opened;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", UdpEndpoint::Opened::InUse},
        {"127.0.0.2", "127.0.0.2", UdpEndpoint::Opened::InUse},
        {"", "", UdpEndpoint::Opened::InUse},
        {"", "127.0.0.2", UdpEndpoint::Opened::InUse},
        {"127.0.0.1", "", UdpEndpoint::Opened::InUse},
        {"127.0.0.1", "127.0.0.2", UdpEndpoint::Opened::Yes},
    };
    // Both endpoints live inside the loop body, so their destruction frees the port before the
    // next pair is tried.
    for (const auto& c : cases) {
        QtUdpEndpoint first, second;
        std::string error;
        ASSERT_EQ(first.open(10000, c.first, error), UdpEndpoint::Opened::Yes) << error;
        EXPECT_EQ(second.open(10000, c.second, error), c.opened) << "'" << c.first << "' then '" << c.second << "'";
        // is_open must agree with the result of open, so a refused endpoint does not pass for a
        // usable one.
        EXPECT_EQ(second.is_open(), c.opened == UdpEndpoint::Opened::Yes);
    }

    // Opened on another address, an endpoint lets go of the first.
    QtUdpEndpoint moving, other;
    std::string error;
    ASSERT_EQ(moving.open(10000, "127.0.0.1", error), UdpEndpoint::Opened::Yes);
    ASSERT_EQ(moving.open(10000, "127.0.0.3", error), UdpEndpoint::Opened::Yes) << error;
    EXPECT_EQ(other.open(10000, "127.0.0.1", error), UdpEndpoint::Opened::Yes) << error;
}

TEST_F(QtUdpEndpointTest, APortAnotherProgramHoldsAloneIsInUse)
{
    // A bare socket plays the other program. It sets no option for sharing the port, and the
    // zeroed sockaddr_in leaves its address at INADDR_ANY, so it holds the port on every local
    // address.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(10000);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    QtUdpEndpoint endpoint;
    std::string error;
    EXPECT_EQ(endpoint.open(10000, "", error), UdpEndpoint::Opened::InUse);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(endpoint.is_open());
    ::close(fd);
    // The same endpoint is tried again, which shows that a refused open leaves it fit for another
    // attempt.
    EXPECT_EQ(endpoint.open(10000, "", error), UdpEndpoint::Opened::Yes) << "free again: " << error;

    QtUdpEndpoint nowhere;
    // An address that no interface holds cannot be bound. That must be told apart from a port in
    // use, where trying again later may help.
    EXPECT_EQ(nowhere.open(10000, "192.0.2.1", error), UdpEndpoint::Opened::Failed) << "no address of this network";
}

TEST_F(QtUdpEndpointTest, TheRoutesNameTheAddressToSendFromAndOwnDatagramsAreNotHeard)
{
    QtUdpEndpoint endpoint;
    EXPECT_EQ(endpoint.source_for("127.0.0.2").address, "127.0.0.1");
    EXPECT_EQ(endpoint.source_for("127.0.0.1").address, "127.0.0.1");
    const auto nowhere = endpoint.source_for("192.0.2.1"); // only the loopback is up here
    EXPECT_FALSE(nowhere.ok());
    EXPECT_FALSE(nowhere.error.empty());

    // A request sent to this computer's own address comes back to its sender: not an answer.
    std::string error;
    ASSERT_EQ(endpoint.open(10000, "127.0.0.1", error), UdpEndpoint::Opened::Yes) << error;
    QtUdpEndpoint device;
    ASSERT_EQ(device.open(10000, "127.0.0.2", error), UdpEndpoint::Opened::Yes) << error;
    // The endpoint's own request is sent first and so lies ahead of the device's answer.
    // next_datagram has to drop it and go on to the next one. Both senders use port 10000, so only
    // the address tells them apart.
    ASSERT_TRUE(endpoint.send("127.0.0.1", 10000, {0xB0}, error)) << error;
    ASSERT_TRUE(device.send("127.0.0.1", 10000, {0xB0, 0x01}, error)) << error;
    const auto first = endpoint.next_datagram(5s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sender, "127.0.0.2") << "its own request was passed over";
    std::vector<Datagram> received;
    endpoint.set_receiver([&](const Datagram& d) { received.push_back(d); });
    // The same order again for the receiver's route: if the own datagram were handed over, it
    // would be received[0] with sender 127.0.0.1.
    ASSERT_TRUE(endpoint.send("127.0.0.1", 10000, {0xB2}, error)) << error;
    ASSERT_TRUE(device.send("127.0.0.1", 10000, {0xB2, 0x01}, error)) << error;
    ASSERT_TRUE(wait_until([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].sender, "127.0.0.2");
}

TEST_F(QtUdpEndpointTest, ResolvesWithoutHoldingTheCaller)
{
    QtUdpEndpoint endpoint;
    // A dotted address comes back unchanged and needs no name server.
    EXPECT_EQ(endpoint.resolve("127.0.0.7").address, "127.0.0.7");
    // No name server can be reached from this network.
    const auto unknown = endpoint.resolve("no-such-gateway.invalid");
    EXPECT_FALSE(unknown.ok());
    EXPECT_FALSE(unknown.error.empty());

    std::optional<UdpEndpoint::Resolved> later;
    endpoint.resolve_async("127.0.0.8", [&](const UdpEndpoint::Resolved& r) { later = r; });
    // Checked before the event loop has run: the callback must not be called from inside
    // resolve_async, even for an address that needs no lookup.
    EXPECT_FALSE(later) << "the answer comes through the event loop";
    ASSERT_TRUE(wait_until([&] { return later.has_value(); }));
    EXPECT_EQ(later->address, "127.0.0.8");
}

TEST_F(QtUdpEndpointTest, BroadcastsReachEveryListenerAndLeaveByTheInterfaceNamed)
{
    QtUdpEndpoint first;
    QtUdpEndpoint second;
    QtUdpEndpoint searcher;
    std::string error;
    ASSERT_EQ(first.open_broadcast_listener(44818, "127.255.255.255", error), UdpEndpoint::Opened::Yes) << error;
    ASSERT_EQ(second.open_broadcast_listener(44818, "127.255.255.255", error), UdpEndpoint::Opened::Yes) << error;
    EXPECT_EQ(first.open_broadcast_listener(44818, "no address", error), UdpEndpoint::Opened::Failed);
    // Opened again, so that the rest does not depend on what the failed open left of the earlier
    // socket.
    ASSERT_EQ(first.open_broadcast_listener(44818, "127.255.255.255", error), UdpEndpoint::Opened::Yes) << error;
    // Port 0 lets the system choose a free one, which is enough for a searcher that only sends
    // here.
    ASSERT_EQ(searcher.open(0, "", error), UdpEndpoint::Opened::Yes) << error;
    int heard = 0;
    // A right datagram counts 1 and a wrong one 100, so a single sum checks number and content:
    // one right and one wrong give 101, which ends the wait but fails the comparison with 2.
    first.set_receiver([&](const Datagram& d) { heard += d.bytes == std::vector<std::uint8_t>{1} ? 1 : 100; });
    second.set_receiver([&](const Datagram& d) { heard += d.bytes == std::vector<std::uint8_t>{1} ? 1 : 100; });
    ASSERT_TRUE(searcher.send("127.255.255.255", 44818, {1}, error)) << error;
    EXPECT_TRUE(wait_until([&] { return heard >= 2; }));
    EXPECT_EQ(heard, 2);

    // The limited broadcast needs the interface: through the one that holds the address named.
    EXPECT_FALSE(searcher.send_from("10.9.9.9", "255.255.255.255", 44818, {2}, error));
    // The error must name the address that was asked for, not merely report a failed send.
    EXPECT_EQ(error, "no interface holds 10.9.9.9");
    if (!testing::add_private_lan())
        GTEST_SKIP() << "needs veth interfaces and the ip command";
    QtUdpEndpoint limited;
    ASSERT_EQ(limited.open_broadcast_listener(44818, "255.255.255.255", error), UdpEndpoint::Opened::Yes) << error;
    std::vector<std::string> senders;
    limited.set_receiver([&](const Datagram& d) { senders.push_back(d.sender); });
    ASSERT_TRUE(searcher.send_from("10.77.0.2", "255.255.255.255", 44818, {3}, error)) << error;
    // One arrival is enough and no exact count is asked for. What matters is the sender, which
    // shows that the datagram left with the address named.
    EXPECT_TRUE(wait_until([&] { return !senders.empty(); }));
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders[0], "10.77.0.2");
}

} // namespace
} // namespace trelmar
