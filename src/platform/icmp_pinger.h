// Pinger over real ICMP echo requests (IPv4).
#pragma once

#include "core/ports/pinger.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace trelmar {

// The ones'-complement sum that ICMP headers carry, in network byte order.
std::uint16_t internet_checksum(const unsigned char* data, std::size_t size);

class IcmpPinger : public Pinger
{
public:
    // Which socket to send through. Auto takes the unprivileged datagram socket where the
    // system allows it and falls back to a raw socket.
    enum class Socket { Auto, Datagram, Raw };

    explicit IcmpPinger(Socket socket = Socket::Auto, std::size_t data_size = 1024);

    // The request carries address as its data, padded with zeros to the data size; only a reply
    // from that address with our identifier and sequence number counts as an answer.
    Reply echo(const std::string& address, std::chrono::milliseconds timeout) override;

private:
    Socket m_socket;
    std::size_t m_data_size;
    std::uint16_t m_identifier;
    std::atomic<std::uint16_t> m_sequence{0};
};

} // namespace trelmar
