// Which answer the window or command waits for (Last_CMD) and from whom.
#pragma once

#include "core/service/service_protocol.h"

#include <optional>
#include <span>
#include <string>

namespace trelmar::service {

class ServiceSession
{
public:
    // Each opening: nothing awaited.
    void open() { m_last_cmd = kNoCommand; }
    // request has left for address (dotted IPv4): answers must come from there, and Last_CMD
    // follows the request (B1 and B3 leave it as it was).
    void sent(const Request& request, const std::string& address);

    int Last_CMD() const { return m_last_cmd; }
    // Where the last request went; empty before the first.
    const std::string& destination() const { return m_destination; }

    // The answer a datagram from sender is; none from another sender or of another kind. An
    // answer leaves Last_CMD as it is, so a repeated one is taken again.
    std::optional<Answer> take(const std::string& sender, std::span<const std::uint8_t> datagram) const;

private:
    int m_last_cmd = kNoCommand;
    std::string m_destination;
};

} // namespace trelmar::service
