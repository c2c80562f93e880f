/*
 * Drives GatewayTraffic with datagrams and a clock moved by hand, in front of a simulated gateway.
 * receive() returns an answer to send and a line to log, and either may be empty; what it drops or
 * ignores is counted and told later by summary(). Both the allowance per source and the pace of
 * the summaries depend on the clock, so the order of receives, clock steps and summary calls
 * matters in each test.
 */
#include "core/service/gateway_traffic.h"

#include "support/fake_ports.h"

#include <gtest/gtest.h>

namespace trelmar::service {
namespace {

using namespace std::chrono_literals;
using testing::FakeClock;
using Datagram = UdpEndpoint::Datagram;

struct Traffic : ::testing::Test
{
    // The simulator and the clock are declared before traffic because members are built in this
    // order and traffic is constructed from both.
    GatewaySim sim;
    FakeClock clock;
    GatewayTraffic traffic{sim, clock};

    // How many of n datagrams from sender were answered.
    int answered(const std::string& sender, const Bytes& bytes, int n)
    {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += traffic.receive({sender, bytes, 40000}).answer.empty() ? 0 : 1;
        return count;
    }
};

TEST_F(Traffic, EachSourceAddressHasTwentyAnswersASecond)
{
    // The limit counts requests per address whatever their kind: 20 of the 25 status requests use
    // it up, and the mode request 999 ms later is still refused.
    EXPECT_EQ(answered("10.0.0.9", read_status_request().bytes, 25), 20);
    EXPECT_EQ(answered("10.0.0.8", read_errors_request().bytes, 3), 3) << "another source has its own";
    clock.t += 999ms;
    EXPECT_EQ(answered("10.0.0.9", read_mode_request().bytes, 1), 0) << "still the same second";
    clock.t += 1ms;
    EXPECT_EQ(answered("10.0.0.9", read_mode_request().bytes, 25), 20) << "a new second";
}

// A flood of writes is not answered, but each applied one would be a line of the log: they
// share the reads' twenty a second.
TEST_F(Traffic, WritesShareTheTwentyASecond)
{
    int applied = 0;
    for (int i = 0; i < 30; ++i)
        applied += traffic.receive({"10.0.0.7", write_mode_request(i % 2).bytes, 10000}).log.empty() ? 0 : 1;
    EXPECT_EQ(applied, 20);
    EXPECT_TRUE(sim.transparent_mode()) << "the 20th write, an on, was the last applied; the offs after it dropped";
    // Sent from another port than the writes, yet refused: the allowance belongs to the address
    // alone. This makes 11 drops, 10 writes and this read, and the summary gives the port of the
    // last.
    EXPECT_EQ(answered("10.0.0.7", read_status_request().bytes, 1), 0) << "the reads' share is gone too";
    EXPECT_EQ(traffic.summary(),
        "dropped 11 requests over 20 taken a second from one address, the last from 10.0.0.7:40000");
    clock.t += 1s;
    EXPECT_EQ(answered("10.0.0.7", read_status_request().bytes, 1), 1);
}

TEST_F(Traffic, DroppedAndIgnoredDatagramsAreSummedUpOnceASecond)
{
    const auto answered_line = traffic.receive({"127.0.0.1", read_status_request().bytes, 10000});
    EXPECT_EQ(answered_line.log, "127.0.0.1:10000, 1 byte: B0 read poll status: answered, disabled none");
    EXPECT_EQ(answered_line.answer.size(), 129u);
    EXPECT_EQ(traffic.summary(), "") << "nothing dropped or ignored";

    // With the one answered above, 25 requests have come from this address, so 5 are over the
    // limit.
    answered("127.0.0.1", read_status_request().bytes, 24);
    for (const Bytes& noise : {Bytes{0x41}, Bytes{0xB0, 0x00}}) {
        const auto h = traffic.receive({"127.0.0.3", noise, 5000});
        EXPECT_TRUE(h.answer.empty());
        EXPECT_EQ(h.log, "") << "counted, not told one by one";
    }
    // Told at once although summary() was called a moment ago: a call that has nothing to tell
    // does not start the wait of a second. For ignored datagrams the count covers both, but only
    // the last is described.
    EXPECT_EQ(traffic.summary(),
        "dropped 5 requests over 20 taken a second from one address, the last from "
        "127.0.0.1:40000; ignored 2 datagrams, the last: 127.0.0.3:5000, 2 bytes: B0 takes "
        "1 byte, got 2");
    EXPECT_EQ(traffic.summary(), "") << "told once";

    traffic.receive({"127.0.0.3", {0x41}, 5000});
    clock.t += 999ms;
    EXPECT_EQ(traffic.summary(), "") << "less than a second after the last";
    clock.t += 1ms;
    EXPECT_EQ(traffic.summary(), "ignored 1 datagram: 127.0.0.3:5000, 1 byte: 0x41 is no service code (1 byte)");

    // The clock has moved on a second, so the address has a new allowance: 20 are answered and the
    // 21st is dropped.
    answered("127.0.0.1", read_status_request().bytes, 21);
    clock.t += 1s;
    EXPECT_EQ(traffic.summary(),
        "dropped 1 request over 20 taken a second from one address, the last from 127.0.0.1:40000");
}

TEST_F(Traffic, ForgedSourcesCannotFillTheMemory)
{
    // Every source answered once, until the table of this second's sources is full.
    int first = 0;
    // Builds 5000 different addresses. The first 4096 fill the table and the other 904 get no
    // answer, since a source that cannot be counted is not served.
    for (int i = 0; i < 5000; ++i)
        first += answered("10." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".1",
            read_status_request().bytes, 1);
    EXPECT_EQ(first, 4096);
    clock.t += 1s;
    EXPECT_EQ(answered("10.200.0.1", read_status_request().bytes, 1), 1) << "the seconds ended make room";
}

TEST(GatewayBind, TheLoopbackAddressProgramsSendFromIsRefused)
{
    testing::FakeUdpEndpoint udp; // sends to loopback addresses from 127.0.0.1
    EXPECT_EQ(refused_bind(udp, "127.0.0.1"),
        "127.0.0.1 is the address this computer sends from to its loopback addresses: a configurator beside the "
        "simulator would find port 10000 taken and hear no answer. Bind another loopback address, such as "
        "127.0.0.2.");
    // An empty string means that the address may be used; a refusal returns its reason as text.
    for (const char* fine : {"127.0.0.2", "127.1.2.3", "192.168.0.2", "10.0.0.5"})
        EXPECT_EQ(refused_bind(udp, fine), "") << fine;
}

} // namespace
} // namespace trelmar::service
