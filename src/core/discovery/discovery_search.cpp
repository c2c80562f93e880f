/*
 * Finds devices by a broadcast ListIdentity and tells which local network holds an address. The
 * targets from search_targets go to search, which lets send_search open the endpoint and send,
 * then hands each datagram to DiscoverySession::take until the wait is over. The session's random
 * context joins the two halves: it goes out in the request, and an answer has to carry it back. A
 * failure from send_search ends the search before any waiting.
 */
#include "core/discovery/discovery_search.h"

#include "core/lang/lang_builtin.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace trelmar::discovery {

namespace {

// A netmask that does not parse counts as all ones, so such a network holds nothing but its own
// address.
std::uint32_t mask_of(const NetworkInterfaces::Network& n)
{
    return parse_dotted(n.netmask).value_or(0xFFFFFFFF);
}

} // namespace

std::vector<std::string> broadcast_targets(const std::vector<NetworkInterfaces::Network>& networks)
{
    std::vector<std::string> targets;
    for (const auto& n : networks)
        if (!n.broadcast.empty() && std::find(targets.begin(), targets.end(), n.broadcast) == targets.end())
            targets.push_back(n.broadcast);
    return targets;
}

// The directed targets leave from empty while the limited ones name the sending address, and
// equality compares both. Two networks with different addresses but the same broadcast therefore
// give one directed target and two limited ones; a network without a broadcast adds none.
std::vector<Target> search_targets(const std::vector<NetworkInterfaces::Network>& networks)
{
    std::vector<Target> targets;
    for (const auto& address : broadcast_targets(networks))
        targets.emplace_back(address);
    for (const auto& n : networks) {
        const Target limited(kLimitedBroadcast, n.address);
        if (!n.broadcast.empty() && std::find(targets.begin(), targets.end(), limited) == targets.end())
            targets.push_back(limited);
    }
    return targets;
}

bool in_local_network(const std::string& address, const std::vector<NetworkInterfaces::Network>& networks)
{
    return !broadcast_of_network(address, networks).empty();
}

std::string broadcast_of_network(const std::string& address, const std::vector<NetworkInterfaces::Network>& networks)
{
    const auto a = parse_dotted(address);
    if (!a)
        return {};
    for (const auto& n : networks) {
        const auto own = parse_dotted(n.address);
        const std::uint32_t mask = mask_of(n);
        if (own && (*own & mask) == (*a & mask))
            return !n.broadcast.empty() ? n.broadcast : dotted(*own | ~mask);
    }
    return {};
}

std::string serial_text(std::uint32_t serial)
{
    // "0x", eight digits and the terminating zero: 2 + 8 + 1 = 11.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", serial);
    return text;
}

std::string revision_text(const Identity& identity)
{
    return std::to_string(identity.revision_major) + '.' + std::to_string(identity.revision_minor);
}

SenderContext random_context()
{
    std::random_device random;
    SenderContext context{};
    for (auto& b : context)
        b = static_cast<std::uint8_t>(random());
    return context;
}

std::optional<Device> DiscoverySession::take(const UdpEndpoint::Datagram& datagram)
{
    const auto answer = parse_list_identity_answer(datagram.bytes, m_context);
    if (!answer.identity) {
        ++m_refused;
        return std::nullopt;
    }
    // A device hears the request once per broadcast that reaches it, and may answer each.
    const auto known = std::find_if(m_devices.begin(), m_devices.end(),
        [&](const Device& d) { return d.address == datagram.sender; });
    // Repeats are sorted out before the bound is tested, so a listed device that answers again
    // does not count as refused, even when the list is full.
    if (known != m_devices.end())
        return std::nullopt;
    if (m_devices.size() >= kMaxDevices) {
        ++m_refused;
        return std::nullopt;
    }
    m_devices.push_back({datagram.sender, *answer.identity});
    return m_devices.back();
}

Sending send_search(UdpEndpoint& udp, const DiscoverySession& session, const std::vector<Target>& targets)
{
    Sending sending;
    if (targets.empty()) {
        sending.failure = no_broadcast_message();
        return sending;
    }
    std::string error;
    if (udp.open(0, {}, error) != UdpEndpoint::Opened::Yes) {
        sending.failure = TextMessage{kTextFindPortFailed, {error}};
        return sending;
    }
    const auto request = session.request();
    for (const auto& target : targets) {
        // Cleared for each target, so that a warning cannot carry the reason of an earlier one.
        error.clear();
        if (!udp.send_from(target.from, target.address, kPort, request, error))
            sending.warnings.push_back({kTextFindSendFailed, {target.text(), error}});
    }
    if (sending.warnings.size() == targets.size()) {
        // Every target refused: say so once for one target, else each is named.
        if (targets.size() == 1) {
            sending.failure = sending.warnings.front();
            sending.warnings.clear();
        } else {
            // With three refused targets, the last message becomes the failure and the other two
            // stay as warnings.
            sending.failure = sending.warnings.back();
            sending.warnings.pop_back();
        }
        // The endpoint has to be closed here, because search returns on a failure without reaching
        // its own close.
        udp.close();
    }
    return sending;
}

TextMessage no_broadcast_message()
{
    return {kTextFindNoBroadcast, {}};
}

TextMessage nobody_answered_message(std::chrono::milliseconds wait)
{
    // Rounds to the nearest tenth of a second: 1250 ms gives 13 tenths and "1.3", 3000 ms gives 30
    // and plain "3".
    const auto tenths = (wait.count() + 50) / 100;
    std::string seconds = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        seconds += '.' + std::to_string(tenths % 10);
    return {kTextFindNobody, {seconds}};
}

Outcome search(UdpEndpoint& udp, const Clock& clock, const std::vector<Target>& targets, std::chrono::milliseconds wait,
    const std::function<void(const Device&)>& found)
{
    DiscoverySession session;
    auto sending = send_search(udp, session, targets);
    Outcome outcome{{}, sending.failure, std::move(sending.warnings)};
    if (outcome.failure)
        return outcome;
    // The deadline is set after sending, and each pass waits only for what is left, so a stream of
    // repeats or foreign datagrams cannot prolong the search.
    const auto until = clock.now() + wait;
    for (auto left = wait; left > std::chrono::milliseconds(0); left = until - clock.now()) {
        const auto datagram = udp.next_datagram(left);
        if (!datagram)
            break;
        if (const auto device = session.take(*datagram); device && found)
            found(*device);
    }
    udp.close();
    outcome.devices = session.devices();
    return outcome;
}

} // namespace trelmar::discovery
