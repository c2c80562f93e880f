/*
 * Ties each incoming datagram to the last request: sent() records the address and awaited code,
 * and take() parses only what comes from exactly that address.
 */
#include "core/service/service_session.h"

namespace trelmar::service {

void ServiceSession::sent(const Request& request, const std::string& address)
{
    m_destination = address;
    if (request.last_cmd != kUnchanged)
        m_last_cmd = request.last_cmd;
}

std::optional<Answer> ServiceSession::take(const std::string& sender, std::span<const std::uint8_t> datagram) const
{
    if (m_destination.empty() || sender != m_destination)
        return std::nullopt;
    return parse_answer(m_last_cmd, datagram);
}

} // namespace trelmar::service
