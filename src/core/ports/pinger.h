// One ICMP echo request and its reply, replaceable in tests.
#pragma once

#include <chrono>
#include <string>

namespace trelmar {

class Pinger
{
public:
    enum class Reply { Answered, NoAnswer, Unresolvable, SendFailed };
    virtual ~Pinger() = default;
    // Sends one echo request to address and waits up to timeout for its own reply.
    virtual Reply echo(const std::string& address, std::chrono::milliseconds timeout) = 0;
};

} // namespace trelmar
