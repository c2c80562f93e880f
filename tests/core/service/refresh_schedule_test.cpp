/*
 * Checks when a repeated read is due, how long is left until then, and how repeats and their
 * answers are counted. The schedule reads no clock: the tests pass each moment in, and it asks the
 * session whether a request is queued or an answer still awaited. The two are tied together by
 * reads_sent(), the session's running count of reads, which lets the schedule tell the answer to
 * its own repeat from the answer to a read sent in between.
 */
#include "core/service/refresh_schedule.h"

#include <gtest/gtest.h>

#include <functional>

namespace trelmar::service {
namespace {

using namespace std::chrono_literals;
using Time = RefreshSchedule::Time;

const std::string kDevice = "192.168.0.5";
// An arbitrary start well away from zero; the tests use only distances from it.
constexpr Time kT0{700000};

struct Refresh : ::testing::Test
{
    ServiceSession session;
    RefreshSchedule refresh;

    void SetUp() override { session.open(); }
    // The repeat the window sends when the schedule says it is due.
    void repeat_at(Time now, Request read = read_status_request())
    {
        // The session goes first, so that reads_sent() already includes this read when the
        // schedule notes it as its own repeat.
        session.sent(read, kDevice, kDevice, now);
        refresh.sent(now, session.reads_sent());
    }
    void answer()
    {
        // The session takes these bytes only while a status read is the last one it awaits, so
        // answer() has to follow a read of that kind.
        const Bytes status{0xB0, 0x00};
        ASSERT_TRUE(session.take(kDevice, status));
        refresh.answered(session.reads_sent());
    }
};

TEST_F(Refresh, OffItIsNeverDue)
{
    EXPECT_FALSE(refresh.on());
    EXPECT_FALSE(refresh.due(kT0, session));
    EXPECT_EQ(refresh.left(kT0, session), std::nullopt);
    refresh.start(2s, kT0);
    refresh.stop();
    EXPECT_FALSE(refresh.due(kT0 + 1h, session));
    EXPECT_EQ(refresh.left(kT0, session), std::nullopt);
}

TEST_F(Refresh, AnsweredRepeatsLeaveEveryInterval)
{
    refresh.start(2s, kT0);
    EXPECT_TRUE(refresh.due(kT0, session)) << "the first at once";
    EXPECT_EQ(refresh.left(kT0, session), 0ms);
    repeat_at(kT0);
    answer();
    EXPECT_FALSE(refresh.due(kT0 + 1999ms, session));
    EXPECT_EQ(refresh.left(kT0 + 500ms, session), 1500ms);
    EXPECT_TRUE(refresh.due(kT0 + 2s, session));
    EXPECT_EQ(refresh.left(kT0 + 2500ms, session), 0ms) << "late: at once";

    // A new interval counts from the last repeat.
    repeat_at(kT0 + 2s);
    answer();
    // The last repeat left at 2 s, so the new interval ends at 2 + 5 = 7 s, not 5 s after this
    // call.
    refresh.set_interval(5s);
    EXPECT_FALSE(refresh.due(kT0 + 6s, session));
    EXPECT_TRUE(refresh.due(kT0 + 7s, session));
    EXPECT_EQ(refresh.interval(), 5s);
}

TEST_F(Refresh, ASilentDeviceIsGivenTheWholeWait)
{
    refresh.start(2s, kT0);
    repeat_at(kT0);
    EXPECT_FALSE(refresh.due(kT0 + 2s, session)) << "its answer may still come";
    // The interval is over at 2 s, but the session waits 3 s for an answer. The later of the two
    // ends decides, which leaves 1000 ms here and 3000 ms at the start.
    EXPECT_EQ(refresh.left(kT0 + 2s, session), 1000ms);
    EXPECT_EQ(refresh.left(kT0, session), 3000ms);
    EXPECT_TRUE(refresh.due(kT0 + 3s, session));

    // A write that ends the wait lets the next repeat go on time.
    repeat_at(kT0 + 3s);
    // The B6 request replaces the awaited read, so only the interval counts: 3 + 2 = 5 s instead
    // of the 6 s the full wait would give.
    session.sent(*poll_request("4", 1).request, kDevice, kDevice, kT0 + 4s);
    EXPECT_TRUE(refresh.due(kT0 + 5s, session));
}

TEST_F(Refresh, NothingIsDueWhileARequestIsStillToLeave)
{
    refresh.start(2s, kT0);
    session.enqueue(read_errors_request(), "plc.local");
    EXPECT_FALSE(refresh.due(kT0 + 10s, session));
    // No time can be named while a request is queued, because its leaving depends on the lookup
    // and not on the clock.
    EXPECT_EQ(refresh.left(kT0 + 10s, session), std::nullopt);
    const auto lookup = session.next_lookup();
    ASSERT_TRUE(lookup);
    EXPECT_FALSE(refresh.due(kT0 + 10s, session)) << "nor while its lookup runs";
    // Taking the request out empties the queue. No repeat has been sent since start(), so the
    // first one is due at once.
    ASSERT_TRUE(session.looked_up(lookup->ticket));
    EXPECT_TRUE(refresh.due(kT0 + 10s, session));
}

TEST_F(Refresh, EachRepeatIsCountedAndItsAnswerOnce)
{
    refresh.start(2s, kT0);
    // The steps build on one another in the same session and schedule, so their order matters. An
    // answer counts once, and only if the newest read was the repeat: after the clicked read the
    // count stays at 1.
    const struct
    {
        const char* step;
        std::function<void(Refresh&)> run;
        int sent, answered;
    } steps[] = {
        {"a repeat", [](Refresh& t) { t.repeat_at(kT0); }, 1, 0},
        {"its answer", [](Refresh& t) { t.answer(); }, 1, 1},
        {"the same answer again", [](Refresh& t) { t.answer(); }, 1, 1},
        {"a repeat left unanswered", [](Refresh& t) { t.repeat_at(kT0 + 2s); }, 2, 1},
        {"a clicked read", [](Refresh& t) { t.session.sent(read_status_request(), kDevice, kDevice, kT0 + 3s); }, 2, 1},
        {"the clicked read's answer", [](Refresh& t) { t.answer(); }, 2, 1},
        {"a repeat", [](Refresh& t) { t.repeat_at(kT0 + 6s); }, 3, 1},
        {"a write that leaves Last_CMD",
            [](Refresh& t) { t.session.sent(write_status_request(PollFlags(kPolls)), kDevice, kDevice, kT0 + 6s); }, 3,
            1},
        {"the repeat's answer after it", [](Refresh& t) { t.answer(); }, 3, 2},
    };
    for (const auto& s : steps) {
        s.run(*this);
        EXPECT_EQ(refresh.sent_count(), s.sent) << s.step;
        EXPECT_EQ(refresh.answered_count(), s.answered) << s.step;
    }
    refresh.start(2s, kT0 + 10s);
    EXPECT_EQ(refresh.sent_count(), 0) << "switched on again: counted anew";
    EXPECT_EQ(refresh.answered_count(), 0);
}

} // namespace
} // namespace trelmar::service
