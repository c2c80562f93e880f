// Stand-ins for the outside world, for tests that must not depend on it.
#pragma once

#include "core/ports/clock.h"
#include "core/ports/http_client.h"
#include "core/ports/pinger.h"
#include "core/ports/process_launcher.h"
#include "core/ports/text_normalizer.h"
#include "core/ports/wall_clock.h"

#include <deque>
#include <string>
#include <vector>

namespace trelmar::testing {

class FakeLauncher : public ProcessLauncher
{
public:
    Result run_and_wait(const std::string& program, const std::vector<std::string>& args, bool,
        std::chrono::milliseconds limit, const Tick& tick, const Options& options) override
    {
        started.push_back(program);
        last_args = args;
        last_limit = limit;
        last_options = options;
        for (const auto elapsed : ticks)
            if (tick)
                tick(elapsed);
        return result;
    }
    std::vector<std::string> started;
    std::vector<std::string> last_args;
    std::chrono::milliseconds last_limit{0};
    Options last_options;
    // Handed to the caller's tick in turn, as if that much time had passed.
    std::vector<std::chrono::milliseconds> ticks;
    Result result{Outcome::Finished, 0, {}};
};

// Time stands still unless a test or the pinger below moves it.
class FakeClock : public Clock
{
public:
    std::chrono::milliseconds now() const override { return t; }
    std::chrono::milliseconds t{123456};
};

class FakeWallClock : public WallClock
{
public:
    LocalDateTime now() const override { return at; }
    LocalDateTime at{2024, 7, 3, 13, 7, 0};
};

// Answers from a script. Given a clock, it spends the time a real echo would: a reply comes
// back at once, silence costs the whole reply wait.
class FakePinger : public Pinger
{
public:
    explicit FakePinger(FakeClock* clock = nullptr) : clock(clock) {}
    Reply echo(const std::string& address, std::chrono::milliseconds timeout) override
    {
        addresses.push_back(address);
        const Reply r = replies.empty() ? fallback : replies.front();
        if (!replies.empty())
            replies.pop_front();
        if (clock)
            clock->t += r == Reply::NoAnswer ? timeout : std::chrono::milliseconds(1);
        return r;
    }
    std::deque<Reply> replies;
    Reply fallback = Reply::NoAnswer;
    std::vector<std::string> addresses;
    // Without one, time stands still and a silent device is never given up.
    FakeClock* clock;
};

class FakeHttp : public HttpClient
{
public:
    Response get(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
        std::chrono::milliseconds, std::size_t) override
    {
        urls.push_back(url);
        last_headers = headers;
        return response;
    }
    Response response;
    std::vector<std::string> urls;
    std::vector<std::pair<std::string, std::string>> last_headers;
};

// Text as given: names compare byte for byte, letter case aside.
class FakeNormalizer : public TextNormalizer
{
public:
    std::string composed(const std::string& utf8) const override { return utf8; }
};

} // namespace trelmar::testing
