// Millisecond time source for waits and limits, replaceable in tests.
#pragma once

#include <chrono>

namespace trelmar {

class Clock
{
public:
    virtual ~Clock() = default;
    // Any fixed origin: only differences count.
    virtual std::chrono::milliseconds now() const = 0;
};

} // namespace trelmar
