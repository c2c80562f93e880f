// UDP datagrams to and from one local port (IPv4), replaceable in tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trelmar {

class UdpEndpoint
{
public:
    struct Datagram
    {
        std::string sender; // dotted IPv4 address
        std::vector<std::uint8_t> bytes;
        std::uint16_t sender_port = 0;
    };
    enum class Opened { Yes, InUse, Failed };
    struct Resolved
    {
        std::string address; // dotted IPv4 address; empty when the host could not be resolved
        std::string error;   // the resolver's reason then
        bool ok() const { return !address.empty(); }
    };
    using Receiver = std::function<void(const Datagram&)>;
    using ResolvedHandler = std::function<void(const Resolved&)>;

    virtual ~UdpEndpoint() = default;

    // Binds port (0: one the system chooses) on local_address (dotted IPv4; empty: every local
    // address) for this endpoint alone; it may send to broadcast addresses. Another socket on the
    // same port and an overlapping address, even one of our own programs, gives InUse: a shared
    // port would hand the answers to whichever bound last. error: the system's reason. Open on the same address, the
    // endpoint stays as it is; open on another, it is closed and bound anew. Datagrams from the endpoint's own address
    // and port (a request sent to this computer's own address) are never handed over.
    virtual Opened open(std::uint16_t port, const std::string& local_address, std::string& error) = 0;
    // Binds port on a broadcast address (dotted), shared with every other socket that does the
    // same, so that each of them hears every broadcast to it (a socket bound to one unicast
    // address hears none). For listening: answers go out from an endpoint of the own address.
    virtual Opened open_broadcast_listener(std::uint16_t port, const std::string& broadcast_address, std::string& error)
    {
        (void)port;
        (void)broadcast_address;
        error = "not supported here";
        return Opened::Failed;
    }
    virtual void close() = 0;
    virtual bool is_open() const = 0;

    // One datagram from the open port to port of address (dotted IPv4).
    virtual bool send(const std::string& address, std::uint16_t port, const std::vector<std::uint8_t>& bytes,
        std::string& error) = 0;

    // The same, leaving from local_address (dotted, one of this computer's) and so through its
    // interface: the way to send the limited broadcast 255.255.255.255 on one network of many.
    virtual bool send_from(const std::string& local_address, const std::string& address, std::uint16_t port,
        const std::vector<std::uint8_t>& bytes, std::string& error)
    {
        (void)local_address;
        return send(address, port, bytes, error);
    }

    // Each datagram that arrives, handed over by the calling thread's event loop; without a
    // receiver datagrams wait for next_datagram.
    virtual void set_receiver(Receiver receiver) = 0;
    // For callers without an event loop: the next datagram within timeout, or none.
    virtual std::optional<Datagram> next_datagram(std::chrono::milliseconds timeout) = 0;

    // The local address a datagram to address (dotted IPv4) leaves from, as the system's routes
    // choose it; the reason when no route leads there.
    virtual Resolved source_for(const std::string& address) = 0;

    // The IPv4 address of a host name; blocks until the resolver answers.
    virtual Resolved resolve(const std::string& host) = 0;
    // The same, returning at once; done runs once, later, on the calling thread's event loop.
    // Endpoints without a loop answer at once.
    virtual void resolve_async(const std::string& host, ResolvedHandler done) { done(resolve(host)); }
};

} // namespace trelmar
