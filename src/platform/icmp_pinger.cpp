#include "platform/icmp_pinger.h"

#include "core/app/ipv4_address.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <icmpapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "iphlpapi.lib")
#pragma comment(lib, "ws2_32.lib")
#endif
#else
#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace trelmar {

namespace {

// IPv4 address of a dotted address or a host name, in network byte order.
bool resolve_ipv4(const std::string& text, std::uint32_t& network_order)
{
    if (text.empty())
        return false;
    if (digits_and_dots_only(text)) {
        // Dotted decimal only: the system's own parsers would read "010" as octal or accept "10.7".
        const auto bytes = ipv4_bytes(text);
        if (!bytes)
            return false;
        std::memcpy(&network_order, bytes->data(), 4);
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    network_order = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

std::vector<unsigned char> echo_data(const std::string& address, std::size_t size)
{
    std::vector<unsigned char> data(size, 0);
    std::memcpy(data.data(), address.data(), std::min(size, address.size()));
    return data;
}

#ifndef _WIN32

class SocketFd
{
public:
    explicit SocketFd(int fd)
        : m_fd(fd)
    {
    }
    ~SocketFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Sets datagram to the kind of socket tried last, because echo must expect a different identifier
// on a datagram socket. With Auto a failed datagram attempt falls through to the raw one; a
// negative result means that no socket could be opened.
int open_icmp_socket(IcmpPinger::Socket kind, bool& datagram)
{
#ifdef SOCK_CLOEXEC
    constexpr int cloexec = SOCK_CLOEXEC;
#else
    constexpr int cloexec = 0;
#endif
    if (kind != IcmpPinger::Socket::Raw) {
        // Allowed without privileges where the system's ping group range includes the user.
        const int fd = ::socket(AF_INET, SOCK_DGRAM | cloexec, IPPROTO_ICMP);
        if (fd >= 0 || kind == IcmpPinger::Socket::Datagram) {
            datagram = true;
            return fd;
        }
    }
    datagram = false;
    return ::socket(AF_INET, SOCK_RAW | cloexec, IPPROTO_ICMP);
}

#endif

} // namespace

IcmpPinger::IcmpPinger(Socket socket, std::size_t data_size)
    : m_socket(socket)
    , m_data_size(data_size)
{
    // Raw sockets see every echo reply on the host; a per-object identifier keeps ours apart.
    std::random_device rd;
    // Keeps the low 16 bits, the width of the identifier field in the echo header.
    m_identifier = static_cast<std::uint16_t>(rd());
}

#ifndef _WIN32

Pinger::Reply IcmpPinger::echo(const std::string& address, std::chrono::milliseconds timeout)
{
    std::uint32_t target = 0;
    if (!resolve_ipv4(address, target))
        return Reply::Unresolvable;

    bool datagram = false;
    const SocketFd fd(open_icmp_socket(m_socket, datagram));
    if (fd.get() < 0)
        return Reply::SendFailed;

    const std::uint16_t sequence = ++m_sequence;
    const auto data = echo_data(address, m_data_size);
    std::vector<unsigned char> packet(8 + data.size(), 0);
    packet[0] = 8; // echo request
    packet[4] = static_cast<unsigned char>(m_identifier >> 8);
    packet[5] = static_cast<unsigned char>(m_identifier);
    packet[6] = static_cast<unsigned char>(sequence >> 8);
    packet[7] = static_cast<unsigned char>(sequence);
    std::copy(data.begin(), data.end(), packet.begin() + 8);
    const std::uint16_t sum = internet_checksum(packet.data(), packet.size());
    packet[2] = static_cast<unsigned char>(sum >> 8);
    packet[3] = static_cast<unsigned char>(sum);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = target;
    if (::sendto(fd.get(), packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return Reply::SendFailed;

    std::uint16_t identifier = m_identifier;
    if (datagram) {
        // Linux replaces the identifier with the socket's own number.
        sockaddr_in local{};
        socklen_t len = sizeof local;
        if (::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&local), &len) == 0 && local.sin_port != 0)
            identifier = ntohs(local.sin_port);
    }

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<unsigned char> buf(65536);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Reply::NoAnswer;
        pollfd pfd{fd.get(), POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return Reply::NoAnswer;
        sockaddr_in from{};
        socklen_t from_len = sizeof from;
        const auto got = ::recvfrom(fd.get(), buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &from_len);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return Reply::NoAnswer;
        }
        size_t offset = 0;
        // Raw sockets (and datagram sockets on some systems) hand over the IP header too;
        // an echo reply's first byte is never 0x4_.
        if (got >= 20 && buf[0] >> 4 == 4)
            offset = static_cast<size_t>(buf[0] & 0x0F) * 4;
        if (static_cast<size_t>(got) < offset + 8)
            continue;
        const unsigned char* icmp = buf.data() + offset;
        const bool is_reply = icmp[0] == 0 && icmp[1] == 0;
        const std::uint16_t id = static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]);
        const std::uint16_t seq = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
        if (is_reply && id == identifier && seq == sequence && from.sin_addr.s_addr == target)
            return Reply::Answered;
    }
}

#else

Pinger::Reply IcmpPinger::echo(const std::string& address, std::chrono::milliseconds timeout)
{
    (void)m_socket; // the system's echo service chooses its own socket
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return Reply::SendFailed;
    struct Cleanup
    {
        ~Cleanup() { WSACleanup(); }
    } cleanup;

    std::uint32_t target = 0;
    if (!resolve_ipv4(address, target))
        return Reply::Unresolvable;
    HANDLE icmp = IcmpCreateFile();
    if (icmp == INVALID_HANDLE_VALUE)
        return Reply::SendFailed;
    auto data = echo_data(address, m_data_size);
    std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + data.size() + 8 + 64);
    ++m_sequence;
    // The service matches the reply to the request itself; the source is checked here.
    const DWORD count = IcmpSendEcho(icmp, target, data.data(), static_cast<WORD>(data.size()), nullptr, reply.data(),
        static_cast<DWORD>(reply.size()), static_cast<DWORD>(timeout.count()));
    const DWORD error = count == 0 ? GetLastError() : 0;
    IcmpCloseHandle(icmp);
    if (count == 0) {
        switch (error) {
        case IP_REQ_TIMED_OUT:
        case IP_DEST_HOST_UNREACHABLE:
        case IP_DEST_NET_UNREACHABLE:
        case ERROR_TIMEOUT:
            return Reply::NoAnswer;
        default:
            return Reply::SendFailed;
        }
    }
    const auto* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
    return r->Status == IP_SUCCESS && r->Address == target ? Reply::Answered : Reply::NoAnswer;
}

#endif

// Adds the data as 16-bit words, high byte first, and inverts the sum: the bytes 08 00 00 00 12 34
// 00 01 add up to 0x1A35 and give 0xE5CA.
std::uint16_t internet_checksum(const unsigned char* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i]) << 8 | data[i + 1];
    // An odd last byte counts as the high half of a word padded with zero.
    if (size % 2)
        sum += static_cast<std::uint32_t>(data[size - 1]) << 8;
    // One fold may carry again: 0x1FFFF becomes 0x10000 and only then 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

} // namespace trelmar
