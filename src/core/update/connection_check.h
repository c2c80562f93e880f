// The Update Device window's connection check by ICMP echo.
#pragma once

#include "core/ports/clock.h"
#include "core/ports/pinger.h"

#include <chrono>
#include <functional>
#include <string>

namespace trelmar {

struct CheckTiming
{
    std::chrono::milliseconds reply_wait{400};
    std::chrono::milliseconds pause{10};
    std::chrono::milliseconds limit{10000};
    int answers_needed = 2;
};

class ConnectionCheck
{
public:
    enum class Verdict { Found, NotFound, Error, Cancelled };

    // Lets the caller keep its window alive between echoes; returns false to abandon the check.
    using Pause = std::function<bool(std::chrono::milliseconds)>;

    ConnectionCheck(Pinger& pinger, const Clock& clock, CheckTiming timing = CheckTiming{});

    // Echoes until enough have been answered or the limit has passed (always at least one);
    // the verdict follows the last echo. An address that cannot be resolved or an echo that
    // cannot be sent ends the check at once with Error.
    Verdict run(const std::string& address, const Pause& pause);

    int echoes_sent() const { return m_sent; }

private:
    Pinger& m_pinger;
    const Clock& m_clock;
    CheckTiming m_timing;
    int m_sent = 0;
};

// The language text that reports a verdict in LPing (none for a cancelled check).
int verdict_text(ConnectionCheck::Verdict verdict);

} // namespace trelmar
