/*
 * Tracks which answer is awaited and lines up requests whose hosts must still be looked up. A
 * request goes through enqueue(), next_lookup() and looked_up(); the caller then sends it and
 * reports it to sent(), which sets what take() accepts. No timer runs here: the end of a wait is
 * noticed when the caller asks with a current time.
 */
#include "core/service/service_session.h"

#include "core/service/service_client.h"

#include <algorithm>

namespace trelmar::service {

void ServiceSession::open()
{
    close();
    m_last_cmd = kNoCommand;
}

void ServiceSession::close()
{
    m_wait.reset();
    drop_queue();
}

void ServiceSession::enqueue(Request request, std::string host, bool repeat)
{
    m_queue.push_back({std::move(request), std::move(host), repeat});
}

std::optional<ServiceSession::Lookup> ServiceSession::next_lookup()
{
    if (m_looking_up || m_queue.empty())
        return std::nullopt;
    m_looking_up = true;
    return Lookup{m_queue.front().host, ++m_ticket};
}

std::optional<ServiceSession::Pending> ServiceSession::looked_up(std::uint64_t ticket)
{
    // The ticket exposes a late result: if lookup 5 was dropped, the counter moved to 6 and the
    // next lookup is 7, so 5 is refused even while 7 is under way.
    if (!m_looking_up || ticket != m_ticket || m_queue.empty())
        return std::nullopt;
    m_looking_up = false;
    Pending p = std::move(m_queue.front());
    m_queue.pop_front();
    return p;
}

void ServiceSession::drop_queue()
{
    m_queue.clear();
    m_looking_up = false;
    // The answer of a lookup asked before is no longer one this session waits for.
    ++m_ticket;
}

void ServiceSession::sent(const Request& request, const std::string& address, const std::string& host, Time now)
{
    if (request.awaits_answer()) {
        ++m_reads;
        // The wait keeps its own host, so a later write to the same address under another name
        // does not alter the timeout text.
        m_wait = Wait{now + m_answer_wait, host, address};
    } else if (request.last_cmd != kUnchanged || address != m_destination) {
        m_wait.reset();
    }
    // Must follow the comparison above, which needs the previous destination.
    m_destination = address;
    m_host = host;
    if (request.last_cmd != kUnchanged)
        m_last_cmd = request.last_cmd;
}

std::optional<Answer> ServiceSession::take(const std::string& sender, std::span<const std::uint8_t> datagram)
{
    if (m_destination.empty() || sender != m_destination)
        return std::nullopt;
    auto answer = parse_answer(m_last_cmd, datagram);
    if (answer)
        m_wait.reset();
    return answer;
}

bool ServiceSession::awaiting(Time now) const
{
    // The end time itself already counts as run out, matching wait_ran_out().
    return m_wait && now < m_wait->until;
}

std::optional<std::chrono::milliseconds> ServiceSession::wait_left(Time now) const
{
    if (!m_wait)
        return std::nullopt;
    return std::max(m_wait->until - now, std::chrono::milliseconds(0));
}

std::optional<TextMessage> ServiceSession::wait_ran_out(Time now)
{
    if (!m_wait || now < m_wait->until)
        return std::nullopt;
    const Wait over = std::move(*m_wait);
    m_wait.reset();
    return no_answer_message(over.host, over.address, m_answer_wait);
}

TextMessage ServiceSession::empty_answer() const
{
    return empty_answer_message(m_host, m_destination);
}

} // namespace trelmar::service
