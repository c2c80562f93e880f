#include "core/update/connection_check.h"
#include "support/fake_ports.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace trelmar {
namespace {

using namespace std::chrono_literals;
using Reply = Pinger::Reply;
using Verdict = ConnectionCheck::Verdict;
using testing::FakeClock;
using testing::FakePinger;

// Found takes two answers, which need not follow each other: answered, silent, answered ends after
// 3 echoes. One answer is not enough, so a device that then falls silent is NotFound once the time
// is up.
TEST(ConnectionCheck, VerdictFollowsTheLastEcho)
{
    struct Case
    {
        const char* name;
        // Played in order; once they are used up, fallback is the reply to every further echo.
        std::deque<Reply> replies;
        Reply fallback;
        Verdict verdict;
        int echoes;
    };
    // A silent echo costs 400 ms plus the 10 ms pause, an answered one 11 ms: 25 silent ones end
    // past 10 s, 24 end just before it.
    const std::vector<Case> cases = {
        {"answers every echo", {}, Reply::Answered, Verdict::Found, 2},
        {"never answers", {}, Reply::NoAnswer, Verdict::NotFound, 25},
        {"answers once, then silent", {Reply::Answered}, Reply::NoAnswer, Verdict::NotFound, 26},
        {"silent first, then answers", {Reply::NoAnswer}, Reply::Answered, Verdict::Found, 3},
        {"answers with a gap", {Reply::Answered, Reply::NoAnswer}, Reply::Answered, Verdict::Found, 3},
        {"answers just before the limit", std::deque<Reply>(24, Reply::NoAnswer), Reply::Answered, Verdict::Found, 26},
        {"answers only after the limit", std::deque<Reply>(25, Reply::NoAnswer), Reply::Answered, Verdict::NotFound,
            25},
        {"address cannot be resolved", {}, Reply::Unresolvable, Verdict::Error, 1},
        {"echo cannot be sent midway", {Reply::Answered}, Reply::SendFailed, Verdict::Error, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        FakePinger pinger(&clock);
        pinger.replies = c.replies;
        pinger.fallback = c.fallback;
        ConnectionCheck check(pinger, clock);
        int pauses = 0;
        const auto verdict = check.run("10.0.0.7", [&](std::chrono::milliseconds ms) {
            EXPECT_EQ(ms, 10ms);
            // The pause has to move the fake clock itself, since nothing else accounts for the
            // waiting time.
            clock.t += ms;
            ++pauses;
            return true;
        });
        EXPECT_EQ(verdict, c.verdict);
        EXPECT_EQ(check.echoes_sent(), c.echoes);
        EXPECT_EQ(static_cast<int>(pinger.addresses.size()), c.echoes);
        for (const auto& a : pinger.addresses)
            EXPECT_EQ(a, "10.0.0.7");
        // A pause follows every echo, even the one that settles the verdict, except an echo that
        // ends in an error: that one returns at once, hence one pause fewer.
        EXPECT_EQ(pauses, c.verdict == Verdict::Error ? c.echoes - 1 : c.echoes);
    }
}

TEST(ConnectionCheck, LimitIsStrictlyMoreThanTenSeconds)
{
    FakeClock clock;
    FakePinger pinger(&clock);
    ConnectionCheck check(pinger, clock);
    // Each attempt takes exactly 1000 ms: at 10000 ms another one is still made.
    check.run("10.0.0.7", [&](std::chrono::milliseconds) {
        // The unscripted pinger stays silent for 400 ms, and these 600 ms fill up the second.
        // After ten attempts the clock stands at exactly 10000 ms, which is not yet over the
        // limit, so an eleventh echo goes out.
        clock.t += 600ms;
        return true;
    });
    EXPECT_EQ(check.echoes_sent(), 11);
}

TEST(ConnectionCheck, PauseCanAbandonTheCheck)
{
    FakeClock clock;
    FakePinger pinger(&clock);
    ConnectionCheck check(pinger, clock);
    int pauses = 0;
    // The third pause returns false, which ends the run after the third echo with Cancelled.
    EXPECT_EQ(check.run("10.0.0.7", [&](std::chrono::milliseconds) { return ++pauses < 3; }), Verdict::Cancelled);
    EXPECT_EQ(check.echoes_sent(), 3);
}

TEST(ConnectionCheck, VerdictTexts)
{
    EXPECT_EQ(verdict_text(Verdict::Found), 1712);
    EXPECT_EQ(verdict_text(Verdict::NotFound), 1713);
    EXPECT_EQ(verdict_text(Verdict::Error), 1714);
}

} // namespace
} // namespace trelmar
