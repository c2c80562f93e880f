// UdpEndpoint on a QUdpSocket (IPv4).
#pragma once

#include "core/ports/udp_endpoint.h"

#include <memory>
#include <string>

namespace trelmar {

// Datagrams and resolver answers arrive on the thread that created the endpoint.
class QtUdpEndpoint : public UdpEndpoint
{
public:
    QtUdpEndpoint();
    ~QtUdpEndpoint() override;

    Opened open(std::uint16_t port, const std::string& local_address, std::string& error) override;
    Opened open_broadcast_listener(std::uint16_t port, const std::string& broadcast_address,
        std::string& error) override;
    void close() override;
    bool is_open() const override;
    bool send(const std::string& address, std::uint16_t port, const std::vector<std::uint8_t>& bytes,
        std::string& error) override;
    bool send_from(const std::string& local_address, const std::string& address, std::uint16_t port,
        const std::vector<std::uint8_t>& bytes, std::string& error) override;
    void set_receiver(Receiver receiver) override;
    std::optional<Datagram> next_datagram(std::chrono::milliseconds timeout) override;
    Resolved source_for(const std::string& address) override;
    Resolved resolve(const std::string& host) override;
    void resolve_async(const std::string& host, ResolvedHandler done) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace trelmar
