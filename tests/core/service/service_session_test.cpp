/*
 * Follows a service session that remembers what was last asked and of which device. Calling open
 * forgets any awaited kind, sent records a request with its address, and take accepts a datagram
 * only if both its sender and its kind fit that record. Taking an answer changes nothing, so
 * repeats are accepted until another request is sent.
 */
#include "core/service/service_session.h"

#include <gtest/gtest.h>

namespace trelmar::service {
namespace {

const std::string kDevice = "192.168.0.5";
const Bytes kStatusAnswer = {0xB0, 0x01};
// One counter of value 7, least significant byte first.
const Bytes kErrorsAnswer = {0xB2, 7, 0, 0, 0};

TEST(ServiceSession, LastCmdFollowsTheRequestsThatAwaitSomething)
{
    ServiceSession s;
    s.open();
    EXPECT_EQ(s.Last_CMD(), -1);
    const struct
    {
        Request request;
        int last_cmd_after;
    } steps[] = {
        {read_status_request(), 0},
        {write_status_request(PollFlags(kPolls)), 0}, // B1 leaves it
        {read_errors_request(), 2},
        {write_mode_request(true), 2}, // B3 leaves it
        {read_mode_request(), 4},
        {*slave_request("3", 0).request, 5},
        {*poll_request("3", 0).request, 6},
        {read_status_request(), 0},
    };
    // The steps share one session, so each expected value depends on the requests before it.
    for (const auto& step : steps) {
        s.sent(step.request, kDevice);
        EXPECT_EQ(s.Last_CMD(), step.last_cmd_after);
    }
    s.open();
    EXPECT_EQ(s.Last_CMD(), -1) << "each opening forgets what was awaited";
}

TEST(ServiceSession, TakesTheAwaitedKindFromTheAddressedDeviceAsOftenAsItComes)
{
    ServiceSession s;
    s.open();
    EXPECT_FALSE(s.take(kDevice, kStatusAnswer)) << "nothing sent yet";

    s.sent(read_errors_request(), kDevice);
    EXPECT_FALSE(s.take(kDevice, kStatusAnswer)) << "a B0 answer while B2 is awaited";
    EXPECT_TRUE(s.take(kDevice, kErrorsAnswer));
    EXPECT_TRUE(s.take(kDevice, kErrorsAnswer)) << "an answer does not end the wait: a repeat fills again";
    EXPECT_EQ(s.Last_CMD(), 2);
    EXPECT_FALSE(s.take("192.168.0.6", kErrorsAnswer)) << "another sender";

    // B1 and B3 leave Last_CMD, but the address they went to is the one answers must come from.
    s.sent(write_mode_request(true), "10.0.0.9");
    // The awaited kind is still B2 from the earlier request, but the former device is now a
    // stranger.
    EXPECT_FALSE(s.take(kDevice, kErrorsAnswer));
    EXPECT_TRUE(s.take("10.0.0.9", kErrorsAnswer));

    // The sender is right this time; Last_CMD is 5, for which no datagram is accepted.
    s.sent(*slave_request("1", 0).request, kDevice);
    EXPECT_FALSE(s.take(kDevice, kErrorsAnswer)) << "B5 awaits nothing that is examined";
}

} // namespace
} // namespace trelmar::service
