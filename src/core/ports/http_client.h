// A bounded HTTP GET, replaceable in tests.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace trelmar {

class HttpClient
{
public:
    struct Response
    {
        bool ok = false;      // a complete 2xx answer arrived within the limits
        int status = 0;
        std::string body;
        std::string error;
    };
    virtual ~HttpClient() = default;
    // Redirects are not followed; a body over max_body bytes or a time-out is a failure.
    virtual Response get(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
        std::chrono::milliseconds timeout, std::size_t max_body) = 0;
};

} // namespace trelmar
