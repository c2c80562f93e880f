/*
 * Checks the state kept between requests and answers: the queue of requests whose host is still
 * being looked up, the kind and sender of answer now accepted, and the time left to wait for it. A
 * request passes through enqueue, next_lookup and looked_up, and counts as sent once sent() is
 * called with the address found. From then on take() decides on incoming datagrams. Accepting
 * answers and waiting for them are separate: the wait can be over while an answer is still taken.
 * Moments are passed in, so no test has to sleep.
 */
#include "core/service/service_session.h"

#include "core/lang/lang_table.h"

#include <gtest/gtest.h>

#include <functional>

namespace trelmar::service {
namespace {

using namespace std::chrono_literals;
using Time = ServiceSession::Time;

const std::string kDevice = "192.168.0.5";
const Bytes kStatusAnswer = {0xB0, 0x01};
// One whole counter with the value 7, lowest byte first.
const Bytes kErrorsAnswer = {0xB2, 7, 0, 0, 0};
constexpr Time kT0{500000};

TEST(ServiceSession, LastCmdFollowsTheRequestsThatAwaitSomething)
{
    ServiceSession s;
    s.open();
    EXPECT_EQ(s.Last_CMD(), -1);
    // The steps run in one session, so a request that leaves Last_CMD alone shows the value set by
    // the step before it.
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
    for (const auto& step : steps) {
        s.sent(step.request, kDevice, kDevice, kT0);
        EXPECT_EQ(s.Last_CMD(), step.last_cmd_after);
    }
    s.open();
    EXPECT_EQ(s.Last_CMD(), -1) << "each opening forgets what was awaited";
}

TEST(ServiceSession, TakesTheAwaitedKindFromTheAddressedDeviceAsOftenAsItComes)
{
    ServiceSession s;
    s.open();
    // Last_CMD is still -1 here, and no answer code belongs to that value.
    EXPECT_FALSE(s.take(kDevice, kStatusAnswer)) << "nothing sent yet";

    s.sent(read_errors_request(), kDevice, kDevice, kT0);
    EXPECT_FALSE(s.take(kDevice, kStatusAnswer)) << "a B0 answer while B2 is awaited";
    EXPECT_TRUE(s.take(kDevice, kErrorsAnswer));
    EXPECT_TRUE(s.take(kDevice, kErrorsAnswer)) << "an answer does not end the wait: a repeat fills again";
    EXPECT_EQ(s.Last_CMD(), 2);
    EXPECT_FALSE(s.take("192.168.0.6", kErrorsAnswer)) << "another sender";

    // B1 and B3 leave Last_CMD, but the address they went to is the one answers must come from.
    s.sent(write_mode_request(true), "10.0.0.9", "10.0.0.9", kT0);
    EXPECT_FALSE(s.take(kDevice, kErrorsAnswer));
    EXPECT_TRUE(s.take("10.0.0.9", kErrorsAnswer));

    // The address fits again, but Last_CMD is now 5, and parse_answer returns nothing for it.
    s.sent(*slave_request("1", 0).request, kDevice, kDevice, kT0);
    EXPECT_FALSE(s.take(kDevice, kErrorsAnswer)) << "B5 awaits nothing that is examined";
}

TEST(ServiceSession, WhatEndsTheWaitForAReadsAnswer)
{
    using Then = std::function<void(ServiceSession&)>;
    const auto send = [](Request r, const std::string& to) {
        // The request and address are captured by value, because the function returned here runs
        // long after send() has ended. The extra 1 ms would show a write that restarted the wait:
        // 1001 ms would be left at 2 s instead of 1000.
        return [r, to](ServiceSession& s) { s.sent(r, to, to, kT0 + 1ms); };
    };
    const auto answer = [](const std::string& from, Bytes bytes) {
        return [from, bytes](ServiceSession& s) { s.take(from, bytes); };
    };
    // A wait ends with an answer of the right kind from the right sender, with a new B5 or B6,
    // with a change of address, or with opening or closing. Other datagrams leave it running, as
    // do B1 and B3 to the same device.
    const struct
    {
        const char* after_the_read;
        Then then;
        bool still_awaited;
    } cases[] = {
        {"nothing", [](ServiceSession&) {}, true},
        {"B1 to the device", send(write_status_request(PollFlags(kPolls)), kDevice), true},
        {"B3 to the device", send(write_mode_request(false), kDevice), true},
        {"B1 to another address, whose answers are then the only ones taken",
            send(write_status_request(PollFlags(kPolls)), "192.168.0.6"), false},
        {"B5", send(*slave_request("1", 0).request, kDevice), false},
        {"B6", send(*poll_request("1", 1).request, kDevice), false},
        {"its answer", answer(kDevice, kErrorsAnswer), false},
        {"its code without data", answer(kDevice, {0xB2}), false},
        {"its answer from another sender", answer("192.168.0.6", kErrorsAnswer), true},
        {"an answer of another kind", answer(kDevice, kStatusAnswer), true},
        {"closing", [](ServiceSession& s) { s.close(); }, false},
        {"opening", [](ServiceSession& s) { s.open(); }, false},
    };
    for (const auto& c : cases) {
        // A new session for each case, so that nothing carries over from the last one.
        ServiceSession s;
        s.open();
        s.sent(read_errors_request(), kDevice, kDevice, kT0);
        c.then(s);
        EXPECT_EQ(s.awaiting(kT0 + 2s), c.still_awaited) << c.after_the_read;
        // The read left at kT0 and is given 3 s, so 1000 ms remain at 2 s if it is still awaited.
        // Once the wait has ended there is no time to name, which differs from 0 ms.
        EXPECT_EQ(s.wait_left(kT0 + 2s), c.still_awaited ? std::optional(1000ms) : std::nullopt) << c.after_the_read;
        EXPECT_EQ(s.wait_ran_out(kT0 + 3s).has_value(), c.still_awaited) << c.after_the_read;
    }
}

TEST(ServiceSession, AWaitRunsOutOnceAtItsEndAndNamesTheDevice)
{
    const LangTable lang;
    ServiceSession s;
    s.open();
    // The address is what answers are matched against; the typed text serves the messages, which
    // drop its leading blank.
    s.sent(read_status_request(), "10.0.0.7", " plc.local", kT0);
    EXPECT_EQ(s.wait_left(kT0), 3000ms);
    EXPECT_EQ(s.wait_left(kT0 + 2999ms), 1ms);
    EXPECT_TRUE(s.awaiting(kT0 + 2999ms));
    EXPECT_FALSE(s.wait_ran_out(kT0 + 2999ms));
    EXPECT_FALSE(s.awaiting(kT0 + 3000ms));
    // After the end the time left stays at zero instead of going negative, until wait_ran_out()
    // has handed out the notice. Only then is it empty, so a caller that sleeps for wait_left()
    // wakes at once and finds the notice.
    EXPECT_EQ(s.wait_left(kT0 + 3500ms), 0ms) << "run out, not yet told";

    const auto notice = s.wait_ran_out(kT0 + 3500ms);
    ASSERT_TRUE(notice);
    EXPECT_EQ(render_message(lang, *notice), "No answer from plc.local (10.0.0.7) within 3 s.");
    EXPECT_FALSE(s.wait_ran_out(kT0 + 4s)) << "told once";
    EXPECT_EQ(s.wait_left(kT0 + 4s), std::nullopt);
    // The notice ends the wait but leaves Last_CMD and the address as they were, which is what
    // take() goes by.
    EXPECT_TRUE(s.take("10.0.0.7", kStatusAnswer)) << "a late answer is still taken";
    EXPECT_EQ(render_message(lang, s.empty_answer()),
        "The answer from plc.local (10.0.0.7) held no data, so nothing was read.");

    // Each read waits from its own leaving.
    s.sent(read_status_request(), kDevice, kDevice, kT0 + 10s);
    // The second read starts its own 3 s at 12 s, replacing the end at 13 s that the first one
    // had. With the read at the start of the test, that makes three reads sent.
    s.sent(read_mode_request(), kDevice, kDevice, kT0 + 12s);
    EXPECT_EQ(s.wait_left(kT0 + 12s), 3000ms);
    EXPECT_EQ(s.reads_sent(), 3u);

    // The wait can be set for a session, and the message names that length.
    ServiceSession quick(500ms);
    quick.sent(read_errors_request(), kDevice, kDevice, kT0);
    EXPECT_EQ(render_message(lang, *quick.wait_ran_out(kT0 + 500ms)), "No answer from 192.168.0.5 within 0.5 s.");
}

TEST(ServiceSession, RequestsLeaveInTurnOneLookupAtATime)
{
    ServiceSession s;
    s.open();
    EXPECT_TRUE(s.idle());
    EXPECT_FALSE(s.next_lookup());
    s.enqueue(read_status_request(), "plc.local");
    s.enqueue(read_errors_request(), "10.0.0.7", true);
    EXPECT_FALSE(s.idle());

    // Handing out a lookup leaves its request in the queue; looked_up() takes it out. Until that
    // happens next_lookup() gives nothing, which keeps the requests in the order they were asked
    // for.
    const auto first = s.next_lookup();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->host, "plc.local");
    EXPECT_FALSE(s.next_lookup()) << "the next waits for this lookup";
    const auto p = s.looked_up(first->ticket);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->request.bytes, Bytes{0xB0});
    EXPECT_EQ(p->host, "plc.local");
    EXPECT_FALSE(p->repeat);
    EXPECT_FALSE(s.looked_up(first->ticket)) << "a lookup answers once";

    const auto second = s.next_lookup();
    ASSERT_TRUE(second);
    // A typed address takes the same path as a name, so it cannot overtake a request queued before
    // it.
    EXPECT_EQ(second->host, "10.0.0.7");
    const auto q = s.looked_up(second->ticket);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->request.bytes, Bytes{0xB2});
    // The repeat mark given to enqueue() comes back with the request, so the caller can tell a
    // scheduled read from one that was clicked.
    EXPECT_TRUE(q->repeat);
    EXPECT_TRUE(s.idle());
}

TEST(ServiceSession, ALookupAnsweredAfterTheQueueWentTakesNothing)
{
    // Three ways to empty the queue while a lookup is still running. Its result may arrive later,
    // and must not release any request.
    const struct
    {
        const char* what;
        std::function<void(ServiceSession&)> drop;
    } cases[] = {
        {"closing", [](ServiceSession& s) { s.close(); }},
        {"opening", [](ServiceSession& s) { s.open(); }},
        {"a failure", [](ServiceSession& s) { s.drop_queue(); }},
    };
    for (const auto& c : cases) {
        ServiceSession s;
        s.open();
        s.enqueue(read_status_request(), "plc.local");
        s.enqueue(read_errors_request(), "plc.local");
        // Two requests are queued but only the first has a lookup, so the check after the drop
        // also covers one that was still waiting its turn.
        const auto stale = s.next_lookup();
        ASSERT_TRUE(stale);
        c.drop(s);
        EXPECT_TRUE(s.idle()) << c.what;
        EXPECT_FALSE(s.next_lookup()) << c.what << ": the requests behind it are gone too";

        // Nor the request asked for after it.
        s.enqueue(read_mode_request(), "other.local");
        const auto fresh = s.next_lookup();
        ASSERT_TRUE(fresh);
        // The stale ticket is tried while the new request is waiting for its own lookup. Without
        // the ticket check the result for plc.local would release the request meant for
        // other.local. The refusal must also leave the fresh ticket usable.
        EXPECT_FALSE(s.looked_up(stale->ticket)) << c.what;
        const auto p = s.looked_up(fresh->ticket);
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->request.bytes, Bytes{0xB4}) << c.what;
    }
}

} // namespace
} // namespace trelmar::service
