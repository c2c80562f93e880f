// The simulated gateway on the network, for trelmar-gatewaysim: which datagrams it answers, how
// often, and its log, which a flood cannot fill.
#pragma once

#include "core/ports/clock.h"
#include "core/ports/udp_endpoint.h"
#include "core/service/gateway_sim.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace trelmar::service {

// A one-byte read brings back up to 4097 bytes to whatever source it names, so that a forged
// source would turn the simulator against a third party: each source address has this many
// requests (reads and writes) a second, and those beyond them are dropped.
inline constexpr int kRequestsPerSecond = 20;

class GatewayTraffic
{
public:
    GatewayTraffic(GatewaySim& sim, const Clock& clock)
        : m_sim(sim)
        , m_clock(clock)
    {
    }

    struct Handled
    {
        Bytes answer;    // empty: nothing goes back
        std::string log; // the line to print now; empty: counted for the next summary
    };
    // B0, B2 and B4 are answered and B1, B3, B5 and B6 applied, each with a line of its own;
    // requests over the limit (reads and writes alike) and datagrams the gateway ignores are
    // only counted.
    Handled receive(const UdpEndpoint::Datagram& datagram);

    // One line on what was dropped or ignored since the last one, at most one a second; empty
    // while there is nothing to tell or the last line is less than a second old.
    std::string summary();

private:
    bool admit(const std::string& source, std::chrono::milliseconds now);

    struct Second
    {
        std::chrono::milliseconds start{};
        int answered = 0;
    };
    GatewaySim& m_sim;
    const Clock& m_clock;
    std::map<std::string, Second> m_sources;
    long m_dropped = 0;
    long m_ignored = 0;
    std::string m_last_dropped; // sender of the last dropped request
    std::string m_last_ignored; // the last ignored datagram and why
    std::optional<std::chrono::milliseconds> m_last_summary;
};

// Why the simulator must not answer on local_address (dotted IPv4): the loopback address this
// computer's programs send from to its other loopback addresses, so that a configurator beside
// the simulator would find port 10000 taken and hear no answer. Empty for any other address.
std::string refused_bind(UdpEndpoint& udp, const std::string& local_address);

} // namespace trelmar::service
