// Stand-ins for the outside world, for tests that must not depend on it.
#pragma once

#include "core/ports/http_client.h"
#include "core/ports/pinger.h"
#include "core/ports/process_launcher.h"

#include <deque>
#include <string>
#include <vector>

namespace trelmar::testing {

class FakeLauncher : public ProcessLauncher
{
public:
    Result run_and_wait(const std::string& program, const std::vector<std::string>& args, bool,
        std::chrono::milliseconds, const Tick&) override
    {
        started.push_back(program);
        last_args = args;
        return result;
    }
    std::vector<std::string> started;
    std::vector<std::string> last_args;
    Result result{Outcome::Finished, 0, {}};
};

class FakePinger : public Pinger
{
public:
    Reply echo(const std::string& address, std::chrono::milliseconds) override
    {
        addresses.push_back(address);
        if (replies.empty())
            return fallback;
        const auto r = replies.front();
        replies.pop_front();
        return r;
    }
    std::deque<Reply> replies;
    Reply fallback = Reply::NoAnswer;
    std::vector<std::string> addresses;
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

} // namespace trelmar::testing
