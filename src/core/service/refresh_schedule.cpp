/*
 * Decides from times passed in, with no timer of its own: the caller asks due, sends the read,
 * then reports it through sent and its answer through answered.
 */
#include "core/service/refresh_schedule.h"

#include <algorithm>

namespace trelmar::service {

void RefreshSchedule::start(std::chrono::seconds interval, Time now)
{
    m_on = true;
    m_interval = interval;
    // Backdated by one interval: started at 10 s with 2 s, m_last is 8 s, so due holds at 10 s.
    m_last = now - interval;
    m_unanswered.reset();
    m_sent = 0;
    m_answered = 0;
}

bool RefreshSchedule::due(Time now, const ServiceSession& session) const
{
    return m_on && session.idle() && !session.awaiting(now) && now >= m_last + m_interval;
}

std::optional<std::chrono::milliseconds> RefreshSchedule::left(Time now, const ServiceSession& session) const
{
    if (!m_on || !session.idle())
        return std::nullopt;
    // An overdue repeat gives 0, not a negative time; an awaited answer can still lengthen it.
    std::chrono::milliseconds until = std::max(m_last + m_interval - now, std::chrono::milliseconds(0));
    if (session.awaiting(now))
        until = std::max(until, *session.wait_left(now));
    return until;
}

void RefreshSchedule::sent(Time now, std::uint64_t read)
{
    m_last = now;
    m_unanswered = read;
    ++m_sent;
}

void RefreshSchedule::answered(std::uint64_t read)
{
    // An earlier repeat's late answer, a manual read's or a second one for the same read does not
    // match and is not counted.
    if (m_unanswered != read)
        return;
    m_unanswered.reset();
    ++m_answered;
}

} // namespace trelmar::service
