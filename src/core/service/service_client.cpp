/*
 * Carries one request to the gateway over UDP and words what goes wrong as language texts. The
 * helpers are steps a caller can run one by one: resolve the typed host, open the port, send, and
 * phrase the failure. exchange() runs them in that order, blocks for a read's answer and closes
 * the port. They keep no state of their own: the endpoint holds the port, and a ServiceSession
 * decides which datagram counts as the answer. An optional text that comes back empty means there
 * is nothing to report.
 */
#include "core/service/service_client.h"

#include "core/app/ipv4_address.h"
#include "core/app/text_convert.h"
#include "core/lang/lang_builtin.h"

#include <algorithm>
#include <variant>

namespace trelmar::service {

namespace {

std::string trimmed(const std::string& typed)
{
    return std::string(trim(typed));
}

// Whole seconds get no decimal point and other waits lose their trailing zeros: 3000 ms gives "3",
// 1500 ms gives "1.5".
std::string seconds_text(std::chrono::milliseconds wait)
{
    const auto ms = wait.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000) {
        // Adding 1000 keeps the leading zeros that to_string would lose: 1050 ms leaves 50, "1050"
        // is cut to "050", and the text becomes "1.05".
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += "." + fraction;
    }
    return text;
}

// The host as typed and, when it was a name, its address.
std::string device_name(const std::string& typed, const std::string& address)
{
    const std::string host = trimmed(typed);
    return host == address || host.empty() ? address : host + " (" + address + ")";
}

} // namespace

std::optional<TextMessage> open_port_on(UdpEndpoint& udp, const std::string& local_address)
{
    std::string error;
    switch (udp.open(kPort, local_address, error)) {
    case UdpEndpoint::Opened::Yes:
        return std::nullopt;
    case UdpEndpoint::Opened::InUse:
        return TextMessage{kTextServicePortInUse, {std::to_string(kPort)}};
    case UdpEndpoint::Opened::Failed:
        break;
    }
    return TextMessage{kTextServicePortFailed, {std::to_string(kPort), error}};
}

std::optional<TextMessage> open_port_for(UdpEndpoint& udp, const std::string& address)
{
    const auto source = udp.source_for(address);
    if (!source.ok())
        return TextMessage{kTextServiceSendFailed, {address, source.error}};
    return open_port_on(udp, source.address);
}

UdpEndpoint::Resolved resolve_device(UdpEndpoint& udp, const std::string& typed)
{
    const std::string host = trimmed(typed);
    if (const auto address = dotted_ipv4(host))
        return {*address, {}};
    if (host.empty())
        return {{}, "no address given"};
    // A valid address has already returned above, so digits and dots here mean a mistyped one,
    // such as one with 256 in it.
    if (digits_and_dots_only(host))
        return {{}, "not an IPv4 address (four numbers 0 to 255 separated by dots)"};
    return udp.resolve(host);
}

void resolve_device_async(UdpEndpoint& udp, const std::string& typed, UdpEndpoint::ResolvedHandler done)
{
    const std::string host = trimmed(typed);
    // Text that needs no lookup, a valid dotted address included, is answered through done before
    // this function returns, so the caller must be ready for the handler at once.
    if (host.empty() || digits_and_dots_only(host)) {
        done(resolve_device(udp, host));
        return;
    }
    udp.resolve_async(host, std::move(done));
}

TextMessage unresolved_message(const std::string& typed, const UdpEndpoint::Resolved& resolved)
{
    return {kTextServiceUnresolved, {trimmed(typed), resolved.error}};
}

std::optional<TextMessage> send_request(UdpEndpoint& udp, ServiceSession& session, const std::string& address,
    const Request& request, const std::string& host, ServiceSession::Time now)
{
    std::string error;
    if (!udp.send(address, kPort, request.bytes, error))
        return TextMessage{kTextServiceSendFailed, {address, error}};
    // Recorded only once the send has succeeded: a failed send leaves the session's wait and
    // destination as they were.
    session.sent(request, address, host, now);
    return std::nullopt;
}

TextMessage no_answer_message(const std::string& typed, const std::string& address, std::chrono::milliseconds wait)
{
    return {kTextServiceNoAnswer, {device_name(typed, address), seconds_text(wait)}};
}

TextMessage empty_answer_message(const std::string& typed, const std::string& address)
{
    return {kTextServiceEmptyAnswer, {device_name(typed, address)}};
}

std::optional<TextMessage> partial_status_message(const StatusAnswer& answer)
{
    // disabled holds a flag for each poll covered, true or false, so its size is the reach of the
    // answer: 800 flags give the numbers 800 and 1024.
    if (answer.disabled.size() >= static_cast<size_t>(kPolls))
        return std::nullopt;
    return TextMessage{kTextServicePartialStatus, {std::to_string(answer.disabled.size()), std::to_string(kPolls)}};
}

Exchange exchange(UdpEndpoint& udp, const Clock& clock, const std::string& typed, const Request& request,
    std::chrono::milliseconds wait)
{
    Exchange out;
    const auto resolved = resolve_device(udp, typed);
    if (!resolved.ok()) {
        out.failure = unresolved_message(typed, resolved);
        return out;
    }
    if ((out.failure = open_port_for(udp, resolved.address)))
        return out;
    ServiceSession session(wait);
    session.open();
    out.failure = send_request(udp, session, resolved.address, request, typed, clock.now());
    if (!out.failure && request.awaits_answer()) {
        // An empty answer is told only when no whole one follows it in time.
        bool empty = false;
        // The loop keeps a deadline of its own because whatever answer the session takes, an empty
        // one too, ends the session's wait.
        const auto deadline = clock.now() + wait;
        for (;;) {
            // Worked out anew on each pass, so datagrams passed over do not lengthen the wait: of
            // 3000 ms, 1800 remain if one arrives after 1200.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.now());
            if (left.count() <= 0)
                break;
            const auto datagram = udp.next_datagram(left);
            if (!datagram)
                break;
            // Holds nothing when the sender or the kind is wrong; out.answer then stays empty and
            // the loop goes on.
            auto answer = session.take(datagram->sender, datagram->bytes);
            if (answer && std::holds_alternative<EmptyAnswer>(*answer))
                empty = true;
            else if ((out.answer = std::move(answer)))
                break;
        }
        if (!out.answer)
            out.failure = empty ? empty_answer_message(typed, resolved.address)
                                : no_answer_message(typed, resolved.address, wait);
    }
    // Reached after a failed send as well, so the port opened above is released either way.
    udp.close();
    return out;
}

} // namespace trelmar::service
