// A bounded HTTP GET, replaceable in tests.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace trelmar {

class HttpClient
{
public:
    struct Response
    {
        bool ok = false; // a complete 2xx answer arrived within the limits
        int status = 0;
        std::string body;
        std::string error;
    };
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using Done = std::function<void(const Response&)>;

    virtual ~HttpClient() = default;
    // Redirects are not followed; a body over max_body bytes or a time-out is a failure.
    // Blocks until the answer is complete: for callers that may wait, such as the command line.
    virtual Response get(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
        std::size_t max_body) = 0;
    // Same request, but returns at once; done runs exactly once, later, on the calling thread's
    // event loop, so a window stays responsive meanwhile. Clients without a loop answer at once.
    virtual void get_async(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
        std::size_t max_body, Done done)
    {
        done(get(url, headers, timeout, max_body));
    }
};

} // namespace trelmar
