// Talking to a gateway through the UDP endpoint: the port, the device's address, one request
// and, for a read, its answer. Failures come back as the language text to show.
#pragma once

#include "core/lang/text_message.h"
#include "core/ports/clock.h"
#include "core/ports/udp_endpoint.h"
#include "core/service/service_session.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace trelmar::service {

// Opens the service port on local_address (empty: every local address) for this program alone;
// the message names a port already in use.
std::optional<TextMessage> open_port_on(UdpEndpoint& udp, const std::string& local_address);
// The same on the local address that reaches the device at address (dotted IPv4), so that a
// simulator on another local address can hold the port beside it; the message also says why no
// way leads there.
std::optional<TextMessage> open_port_for(UdpEndpoint& udp, const std::string& address);

// The device's address as typed: a dotted address at once, a host name through the endpoint's
// resolver. Text of digits and dots only that is no address is never looked up.
UdpEndpoint::Resolved resolve_device(UdpEndpoint& udp, const std::string& typed);
void resolve_device_async(UdpEndpoint& udp, const std::string& typed, UdpEndpoint::ResolvedHandler done);
TextMessage unresolved_message(const std::string& typed, const UdpEndpoint::Resolved& resolved);

// Sends request to address, typed as host, from the open port and records it in session as sent
// at now.
std::optional<TextMessage> send_request(UdpEndpoint& udp, ServiceSession& session, const std::string& address,
    const Request& request, const std::string& host, ServiceSession::Time now);

// "No answer from ... within ... s", naming the host as typed and, when it was a name, its address.
TextMessage no_answer_message(const std::string& typed, const std::string& address, std::chrono::milliseconds wait);
// The device answered the awaited code without data; named as in no_answer_message.
TextMessage empty_answer_message(const std::string& typed, const std::string& address);
// A status answer that reached fewer than all polls: which ones it covered; none for all of them.
std::optional<TextMessage> partial_status_message(const StatusAnswer& answer);

struct Exchange
{
    std::optional<Answer> answer;       // a read's answer, never an EmptyAnswer
    std::optional<TextMessage> failure; // why nothing was sent, or no answer or an empty one came
};

// For a caller that may wait: resolves typed, opens the port for it, sends request and, for a
// read, waits up to wait for the first datagram the session takes from the device (others are
// passed over, and so are empty answers while a whole one may still come); closes the port
// again.
Exchange exchange(UdpEndpoint& udp, const Clock& clock, const std::string& typed, const Request& request,
    std::chrono::milliseconds wait);

} // namespace trelmar::service
