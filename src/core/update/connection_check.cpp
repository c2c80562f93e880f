#include "core/update/connection_check.h"

namespace trelmar {

ConnectionCheck::ConnectionCheck(Pinger& pinger, const Clock& clock, CheckTiming timing)
    : m_pinger(pinger)
    , m_clock(clock)
    , m_timing(timing)
{
}

ConnectionCheck::Verdict ConnectionCheck::run(const std::string& address, const Pause& pause)
{
    m_sent = 0;
    const auto start = m_clock.now();
    int answered = 0;
    Pinger::Reply last = Pinger::Reply::NoAnswer;
    do {
        last = m_pinger.echo(address, m_timing.reply_wait);
        ++m_sent;
        if (last == Pinger::Reply::Unresolvable || last == Pinger::Reply::SendFailed)
            return Verdict::Error;
        // Runs before the answer is counted, so a cancel wins even over the echo that would have
        // completed the check.
        if (pause && !pause(m_timing.pause))
            return Verdict::Cancelled;
        if (last == Pinger::Reply::Answered)
            ++answered;
    } while (answered < m_timing.answers_needed && m_clock.now() - start <= m_timing.limit);
    // A device that answered once and then fell silent is not one to update.
    return last == Pinger::Reply::Answered ? Verdict::Found : Verdict::NotFound;
}

int verdict_text(ConnectionCheck::Verdict verdict)
{
    switch (verdict) {
    case ConnectionCheck::Verdict::Found:
        return 1712;
    case ConnectionCheck::Verdict::NotFound:
        return 1713;
    case ConnectionCheck::Verdict::Error:
        return 1714;
    case ConnectionCheck::Verdict::Cancelled:
        break;
    }
    // Not a text number: callers must test for it before a lookup.
    return -1;
}

} // namespace trelmar
