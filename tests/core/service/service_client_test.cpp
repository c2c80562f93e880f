/*
 * Checks a whole exchange with a device: resolve the typed address, open the UDP port, send the
 * request, then wait for an answer if the request calls for one. A fake endpoint stands in for the
 * network and a fake clock for time, so a wait of 3 s takes no real time and can be measured
 * exactly. Each stage can end the exchange with its own message, and the tests compare the
 * rendered text. The port is held only for the length of one exchange.
 */
#include "core/service/service_client.h"

#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "support/fake_ports.h"

#include <gtest/gtest.h>

namespace trelmar::service {
namespace {

using namespace std::chrono_literals;
using testing::FakeClock;
using testing::FakeUdpEndpoint;
using Datagram = UdpEndpoint::Datagram;

TEST(ServiceClient, OnlyHostNamesAreLookedUp)
{
    FakeUdpEndpoint udp;
    udp.hosts["gateway.local"] = "10.0.0.7";
    const struct
    {
        const char* typed;
        const char* address; // empty: not resolved
        bool looked_up;
    } cases[] = {
        {" 192.168.0.5 ", "192.168.0.5", false},
        {"192.168.0.256", "", false},
        {"   ", "", false},
        {"gateway.local", "10.0.0.7", true},
        {"unknown.local", "", true},
    };
    for (const auto& c : cases) {
        // Emptied for each case, since the list would otherwise still hold the names from earlier
        // ones.
        udp.looked_up.clear();
        const auto r = resolve_device(udp, c.typed);
        EXPECT_EQ(r.address, c.address) << c.typed;
        EXPECT_EQ(r.ok(), !r.address.empty());
        EXPECT_EQ(r.error.empty(), r.ok()) << c.typed << ": a failure says why";
        EXPECT_EQ(!udp.looked_up.empty(), c.looked_up) << c.typed;
    }
    const LangTable lang;
    EXPECT_EQ(render_message(lang, unresolved_message(" unknown.local", resolve_device(udp, "unknown.local"))),
        "The device address unknown.local cannot be resolved: Host not found");
}

// Gives the exchange tests one clock that the endpoint also uses, so that time spent waiting for
// datagrams shows in clock.t. The helper run() fixes the wait at 3 s, and failure() turns a
// missing failure into an empty text for easy comparison.
struct Exchanges : ::testing::Test
{
    FakeClock clock;
    FakeUdpEndpoint udp{&clock};
    const LangTable lang;

    Exchange run(const std::string& typed, const Request& request) { return exchange(udp, clock, typed, request, 3s); }
    std::string failure(const Exchange& e) const { return e.failure ? render_message(lang, *e.failure) : ""; }
};

TEST_F(Exchanges, AReadTakesTheFirstMatchingAnswerAndPassesOverTheRest)
{
    udp.device = [](const std::string& address, const std::vector<std::uint8_t>&) {
        // The order is the point: three datagrams that must be passed over, then the answer, then
        // one with the opposite mode. Taking the first or the last B4 datagram, or ignoring the
        // sender, would give a different result from ModeAnswer{false}.
        return std::vector<Datagram>{
            {"10.0.0.99", {0xB4, 0x01}}, // another sender
            {address, {0xB0, 0xFF}},     // another kind
            {address, {0xB4}},           // empty, while a whole answer may still come
            {address, {0xB4, 0x00}},     // the answer
            {address, {0xB4, 0x01}},     // too late to count
        };
    };
    const auto e = run("10.0.0.5", read_mode_request());
    EXPECT_EQ(failure(e), "");
    EXPECT_EQ(e.answer, Answer(ModeAnswer{false}));
    ASSERT_EQ(udp.sent.size(), 1u);
    EXPECT_EQ(udp.sent[0].address, "10.0.0.5");
    EXPECT_EQ(udp.sent[0].port, 10000);
    EXPECT_EQ(udp.bound_port, 0) << "the port is closed again";
    EXPECT_EQ(udp.opens, 1);
}

TEST_F(Exchanges, ASilentDeviceOrAStrangerGivesNoAnswerAfterTheWholeWait)
{
    udp.device = [](const std::string&, const std::vector<std::uint8_t>&) {
        return std::vector<Datagram>{{"10.0.0.99", {0xB0, 0x00}}};
    };
    // Measured as a difference, so that the test does not depend on where the fake clock starts.
    // The stranger's datagram neither shortens nor prolongs the wait.
    const auto start = clock.t;
    const auto e = run("10.0.0.5", read_status_request());
    EXPECT_FALSE(e.answer);
    EXPECT_EQ(failure(e), "No answer from 10.0.0.5 within 3 s.");
    EXPECT_EQ(clock.t - start, 3s);

    udp.hosts["plc.local"] = "10.0.0.6";
    // When a name was typed, the message shows it with the address found for it; a typed address
    // is shown once.
    EXPECT_EQ(failure(run("plc.local", read_errors_request())), "No answer from plc.local (10.0.0.6) within 3 s.");
}

TEST_F(Exchanges, AnAnswerWithoutDataIsToldAsSuch)
{
    for (const auto& request : {read_status_request(), read_errors_request(), read_mode_request()}) {
        udp.device = [](const std::string& address, const std::vector<std::uint8_t>& bytes) {
            // Sends back the request's own code byte and nothing else, which is the right kind of
            // answer for each of the three reads but has no content.
            return std::vector<Datagram>{{address, {bytes[0]}}};
        };
        const auto start = clock.t;
        const auto e = run("10.0.0.5", request);
        EXPECT_FALSE(e.answer);
        EXPECT_EQ(failure(e), "The answer from 10.0.0.5 held no data, so nothing was read.") << int(request.bytes[0]);
        EXPECT_EQ(clock.t - start, 3s) << "a whole answer could still have come";
    }
    udp.hosts["plc.local"] = "10.0.0.6";
    udp.device = [](const std::string& address, const std::vector<std::uint8_t>&) {
        // Two bytes after the code are less than one four-byte counter, so this is treated like an
        // answer with no data at all.
        return std::vector<Datagram>{{address, {0xB2, 0x01, 0x00}}};
    };
    EXPECT_EQ(failure(run("plc.local", read_errors_request())),
        "The answer from plc.local (10.0.0.6) held no data, so nothing was read.");
}

TEST_F(Exchanges, ThePortIsOpenedOnTheAddressThatReachesTheDevice)
{
    udp.source = "10.0.0.1";
    run("10.0.0.5", write_mode_request(true));
    EXPECT_EQ(udp.opens, 1);
    ASSERT_EQ(udp.sent.size(), 1u);
    std::string bound;
    udp.device = [&](const std::string&, const std::vector<std::uint8_t>&) {
        // Noted while the exchange is still running, because the port is closed again by the time
        // run() returns.
        bound = udp.bound_address;
        return std::vector<Datagram>{};
    };
    run("127.0.0.2", write_mode_request(true));
    EXPECT_EQ(bound, "127.0.0.1");
    run("10.0.0.5", write_mode_request(true));
    EXPECT_EQ(bound, "10.0.0.1");

    // The route is looked for before the port is opened, so the failure leaves both counts at the
    // three from the exchanges before it.
    udp.route_error = "Network is unreachable";
    EXPECT_EQ(failure(run("10.0.0.5", read_status_request())),
        "The request could not be sent to 10.0.0.5: Network is unreachable");
    EXPECT_EQ(udp.opens, 3) << "no way out: nothing to open the port for";
    EXPECT_EQ(udp.sent.size(), 3u);
}

TEST(ServiceClient, AStatusAnswerShortOfAllPollsSaysWhichItCovered)
{
    const LangTable lang;
    // The number of flags is the number of polls covered: 16 flags give polls 1 to 16. With all
    // kPolls present there is nothing to tell, and no message comes back.
    const auto partial = partial_status_message(StatusAnswer{PollFlags(16)});
    ASSERT_TRUE(partial);
    EXPECT_EQ(render_message(lang, *partial), "The answer covered polls 1 to 16 of 1024; the others were not read.");
    EXPECT_FALSE(partial_status_message(StatusAnswer{PollFlags(kPolls)}));
}

// A write has no answer to wait for, so the exchange ends after sending, with neither an answer
// nor a failure and with the clock unmoved.
TEST_F(Exchanges, WritesDoNotWait)
{
    const auto start = clock.t;
    const auto e = run("10.0.0.5", write_mode_request(true));
    EXPECT_EQ(failure(e), "");
    EXPECT_FALSE(e.answer);
    EXPECT_EQ(clock.t, start);
    EXPECT_EQ(udp.sent.size(), 1u);
}

TEST_F(Exchanges, FailuresBeforeAnythingIsSentNameTheirCause)
{
    EXPECT_EQ(failure(run("no.such.host", read_status_request())),
        "The device address no.such.host cannot be resolved: Host not found");
    EXPECT_EQ(udp.opens, 0) << "nothing to open the port for";

    // The settings of the fake stay in force from one step to the next, so each stage must be made
    // to succeed again before the next can be reached.
    udp.open_result = UdpEndpoint::Opened::InUse;
    EXPECT_EQ(failure(run("10.0.0.5", read_status_request())),
        "UDP port 10000 is already in use by another program, so no request can be sent and no answer received. "
        "Close that program, then try again.");
    udp.open_result = UdpEndpoint::Opened::Failed;
    udp.open_error = "Network unreachable";
    EXPECT_EQ(failure(run("10.0.0.5", read_status_request())), "UDP port 10000 cannot be opened: Network unreachable");
    EXPECT_TRUE(udp.sent.empty());

    // Opening works again here, which lets the exchange get as far as sending. The port must be
    // closed after a failed send too.
    udp.open_result = UdpEndpoint::Opened::Yes;
    udp.send_error = "No route to host";
    EXPECT_EQ(failure(run("10.0.0.5", read_status_request())),
        "The request could not be sent to 10.0.0.5: No route to host");
    EXPECT_EQ(udp.bound_port, 0);
}

TEST(ServiceClient, NoAnswerNamesFractionsOfASecond)
{
    const LangTable lang;
    // The wait is written in seconds with no trailing zeros: 250 ms becomes 0.25 and 1500 ms
    // becomes 1.5.
    EXPECT_EQ(render_message(lang, no_answer_message("10.0.0.5", "10.0.0.5", 250ms)),
        "No answer from 10.0.0.5 within 0.25 s.");
    EXPECT_EQ(render_message(lang, no_answer_message("10.0.0.5", "10.0.0.5", 1500ms)),
        "No answer from 10.0.0.5 within 1.5 s.");
}

} // namespace
} // namespace trelmar::service
