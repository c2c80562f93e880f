/*
 * Stands between the network and GatewaySim. Each datagram that looks like a request must first
 * pass its source address's allowance for the current second; what passes, and everything that is
 * no request, goes to the simulator. Applied and answered requests return a log line at once,
 * while dropped and ignored datagrams only raise counters, which summary turns into one line and
 * resets. The caller therefore has to call summary regularly for those to be reported.
 */
#include "core/service/gateway_traffic.h"

#include <string_view>

namespace trelmar::service {

namespace {

using namespace std::chrono_literals;

// Each source address is remembered for its second; forged sources could otherwise fill the
// memory. Past this many at once, requests from new ones are dropped until seconds end.
constexpr std::size_t kMaxSources = 4096;

// Writes count too: each applied one is a line of the log and a change of state, which a
// flood from one address must not multiply either.
bool is_request(const Bytes& d)
{
    // Only the code is looked at, so a request of the wrong length also uses up allowance. The
    // range test relies on the codes from ReadStatus to OnePoll being consecutive.
    return !d.empty() && d[0] >= ReadStatus && d[0] <= OnePoll;
}

std::string counted(long n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

bool GatewayTraffic::admit(const std::string& source, std::chrono::milliseconds now)
{
    auto it = m_sources.find(source);
    if (it == m_sources.end()) {
        // Old entries are swept only when the map is full, so that an ordinary new source does not
        // cost a pass over all of them.
        if (m_sources.size() >= kMaxSources)
            std::erase_if(m_sources, [now](const auto& s) { return now - s.second.start >= 1s; });
        if (m_sources.size() >= kMaxSources)
            return false;
        // Starts at 0 because the request being admitted is counted below, like any later one.
        it = m_sources.emplace(source, Second{now, 0}).first;
    }
    Second& second = it->second;
    // The second runs from the source's first request, not from a clock tick. If that came at 0 ms
    // and 20 were taken, one at 999 ms is refused and one at 1000 ms opens a new second.
    if (now - second.start >= 1s)
        second = {now, 0};
    if (second.answered >= kRequestsPerSecond)
        return false;
    ++second.answered;
    return true;
}

GatewayTraffic::Handled GatewayTraffic::receive(const UdpEndpoint::Datagram& d)
{
    const std::string sender = d.sender + ":" + std::to_string(d.sender_port);
    // The allowance goes by address without the port, so changing ports gains nothing. Other
    // datagrams skip admit and leave no entry in the map.
    if (is_request(d.bytes) && !admit(d.sender, m_clock.now())) {
        ++m_dropped;
        m_last_dropped = sender;
        return {};
    }
    auto reply = m_sim.receive(d.bytes);
    const std::string line = sender + ", " + byte_count(d.bytes.size()) + ": ";
    if (reply.ignored) {
        ++m_ignored;
        // The summary line says "ignored" itself, so the simulator's prefix would repeat it.
        constexpr std::string_view prefix = "ignored: ";
        m_last_ignored = line + (reply.log.starts_with(prefix) ? reply.log.substr(prefix.size()) : reply.log);
        return {};
    }
    return {std::move(reply.answer), line + reply.log};
}

std::string GatewayTraffic::summary()
{
    if (m_dropped == 0 && m_ignored == 0)
        return {};
    const auto now = m_clock.now();
    // Returning here keeps the counters, so what came in meanwhile is told in a later line.
    if (m_last_summary && now - *m_last_summary < 1s)
        return {};
    m_last_summary = now;
    // Without this, sources that have gone quiet would stay in the map until it filled up.
    std::erase_if(m_sources, [now](const auto& s) { return now - s.second.start >= 1s; });
    std::string line;
    if (m_dropped)
        line = "dropped " + counted(m_dropped, "request", "requests") + " over " + std::to_string(kRequestsPerSecond)
            + " taken a second from one address, the last from " + m_last_dropped;
    if (m_ignored)
        line += (line.empty() ? "ignored " : "; ignored ")
            + (m_ignored == 1 ? "1 datagram: " : std::to_string(m_ignored) + " datagrams, the last: ") + m_last_ignored;
    m_dropped = 0;
    m_ignored = 0;
    return line;
}

std::string refused_bind(UdpEndpoint& udp, const std::string& local_address)
{
    if (!local_address.starts_with("127."))
        return {};
    // source_for tells which local address would be used towards local_address. If the lookup
    // fails, the bind is not refused.
    const auto source = udp.source_for(local_address);
    if (!source.ok() || source.address != local_address)
        return {};
    return local_address
        + " is the address this computer sends from to its loopback addresses: a configurator beside the "
          "simulator would find port "
        + std::to_string(kPort) + " taken and hear no answer. Bind another loopback address, such as 127.0.0.2.";
}

} // namespace trelmar::service
