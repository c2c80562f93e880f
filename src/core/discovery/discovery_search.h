// A search for devices by ListIdentity: where it goes, the answers it takes (each device once),
// and the wait for them, bounded by the Clock port.
#pragma once

#include "core/discovery/list_identity.h"
#include "core/ports/clock.h"
#include "core/ports/network_interfaces.h"
#include "core/ports/udp_endpoint.h"
#include "core/lang/text_message.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trelmar::discovery {

inline constexpr std::chrono::seconds kDefaultWait{3};

struct Device
{
    std::string address; // where the answer came from, dotted
    Identity identity;
};

inline constexpr const char* kLimitedBroadcast = "255.255.255.255";

// Where a search goes: address, sent from the local address from (empty: as the routes choose).
struct Target
{
    Target(std::string address, std::string from = {})
        : address(std::move(address))
        , from(std::move(from))
    {
    }
    std::string address;
    std::string from;
    // "192.168.0.255", "255.255.255.255 (192.168.0.2)".
    std::string text() const { return from.empty() ? address : address + " (" + from + ')'; }
    friend bool operator==(const Target&, const Target&) = default;
};

// Every distinct broadcast address of the computer's networks, in their order.
std::vector<std::string> broadcast_targets(const std::vector<NetworkInterfaces::Network>& networks);
// The search of every network: each network's broadcast address, which devices of that network
// take, and the limited broadcast out of each network's interface, which a device set up for
// another network takes too.
std::vector<Target> search_targets(const std::vector<NetworkInterfaces::Network>& networks);
// Whether address (dotted) lies in one of the networks.
bool in_local_network(const std::string& address, const std::vector<NetworkInterfaces::Network>& networks);
// The broadcast address of the network that holds address: the one the network states, else the
// one its mask gives; empty when no network holds it.
std::string broadcast_of_network(const std::string& address, const std::vector<NetworkInterfaces::Network>& networks);

// "0x00004821".
std::string serial_text(std::uint32_t serial);
// "2.3".
std::string revision_text(const Identity& identity);

SenderContext random_context();

class DiscoverySession
{
public:
    explicit DiscoverySession(SenderContext context = random_context())
        : m_context(context)
    {
    }

    std::vector<std::uint8_t> request() const { return list_identity_request(m_context); }
    // The device a datagram makes known, the first time it answers; none for a repeat, for a
    // datagram that is no answer to our request, or for one from another port than 44818's.
    std::optional<Device> take(const UdpEndpoint::Datagram& datagram);

    const std::vector<Device>& devices() const { return m_devices; }
    // Datagrams refused as no answer of ours, and answers past the list's bound.
    int refused() const { return m_refused; }
    // A segment holds far fewer; forged senders must not grow the list without end.
    static constexpr std::size_t kMaxDevices = 1024;

private:
    SenderContext m_context;
    std::vector<Device> m_devices;
    int m_refused = 0;
};

struct Sending
{
    std::optional<TextMessage> failure; // nothing was sent: the port, or every target, failed
    std::vector<TextMessage> warnings;  // targets the request could not be sent to
};

// Opens the endpoint on an ephemeral port of every local address and sends the session's
// request to port 44818 of each target; the endpoint stays open for the answers.
Sending send_search(UdpEndpoint& udp, const DiscoverySession& session, const std::vector<Target>& targets);

// The message when the computer has no network to broadcast on.
TextMessage no_broadcast_message();
// The message when the wait ended without a device.
TextMessage nobody_answered_message(std::chrono::milliseconds wait);

struct Outcome
{
    std::vector<Device> devices;
    std::optional<TextMessage> failure;
    std::vector<TextMessage> warnings;
};

// For a caller that may wait: sends, then takes answers until wait has passed by clock; found
// runs for each new device as it answers. Closes the endpoint again.
Outcome search(UdpEndpoint& udp, const Clock& clock, const std::vector<Target>& targets, std::chrono::milliseconds wait,
    const std::function<void(const Device&)>& found = {});

} // namespace trelmar::discovery
