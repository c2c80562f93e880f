/*
 * Tests IcmpPinger against the system's own loopback and against a Responder that answers with one
 * chosen fault. The Responder works inside in_private_network(), where the kernel leaves echo
 * requests alone, so that a reply can only come from it. What a user may do differs from system to
 * system, so can_open() and the result of in_private_network() decide which parts run and which
 * are skipped.
 */
#include "platform/icmp_pinger.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace trelmar {
namespace {

using namespace std::chrono_literals;
using Reply = Pinger::Reply;
using Socket = IcmpPinger::Socket;

// Tries the socket for real and closes it again. The answer holds for the network namespace of the
// calling thread, so it has to be asked inside the private network when it is meant for there. Any
// kind but Raw is tried as a datagram socket.
bool can_open(Socket kind)
{
    const int fd = ::socket(AF_INET, kind == Socket::Raw ? SOCK_RAW : SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The value goes out in a single write without its terminating zero; a partial write counts as
// failure.
bool write_sysctl(const char* path, const char* value)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, value, std::strlen(value)) == static_cast<ssize_t>(std::strlen(value));
    ::close(fd);
    return ok;
}

// Runs body on a thread of its own inside a fresh network namespace whose loopback is up and
// whose kernel leaves echo requests unanswered; threads body starts share that namespace.
// False when the system does not allow it (not root, no namespaces).
bool in_private_network(const std::function<void()>& body)
{
    bool entered = false;
    // unshare moves only the calling thread, so a thread of its own leaves the rest of the test
    // program in the normal network. Joining it at once keeps the captured references valid.
    std::thread([&] {
        if (::unshare(CLONE_NEWNET) != 0)
            return;
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        ifreq ifr{};
        std::strcpy(ifr.ifr_name, "lo");
        // A new namespace starts with its loopback down. The flags are read first and IFF_UP is
        // added to them, so the others are kept.
        const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &ifr) == 0
            && (ifr.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &ifr) == 0);
        if (fd >= 0)
            ::close(fd);
        // If the kernel went on answering, its correct replies would mix with the faulty ones, so
        // this failure gives up the whole run.
        if (!up || !write_sysctl("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1"))
            return;
        // Lets the datagram socket be tried here whatever the host allows.
        write_sysctl("/proc/sys/net/ipv4/ping_group_range", "0 2147483647");
        // Set before body runs: the result tells whether the network was entered, not whether the
        // checks passed.
        entered = true;
        body();
    }).join();
    return entered;
}

// A device on the loopback that answers echo requests, rightly or with one thing wrong.
class Responder
{
public:
    enum class Fault { None, Silent, WrongIdentifier, WrongSequence, WrongSource, NotAnEchoReply };

    // Both sockets are open before the thread starts, so a request sent right after construction
    // waits in m_in until serve() reads it.
    explicit Responder(Fault fault)
        : m_fault(fault)
    {
        m_in = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
        m_out = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
        if (fault == Fault::WrongSource) {
            sockaddr_in other{};
            other.sin_family = AF_INET;
            other.sin_addr.s_addr = htonl(0x7F000002); // 127.0.0.2
            ::bind(m_out, reinterpret_cast<sockaddr*>(&other), sizeof other);
        }
        m_thread = std::thread([this] { serve(); });
    }
    // The thread has to end before the sockets it uses are closed. The 20 ms limit on poll keeps
    // the wait short.
    ~Responder()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_in);
        ::close(m_out);
    }

    // What followed the 8-byte ICMP header in the latest echo request.
    std::vector<unsigned char> last_request_data;
    // Echo requests seen, including those left unanswered.
    int requests = 0;

private:
    void serve()
    {
        std::vector<unsigned char> buf(65536);
        while (!m_stop) {
            pollfd pfd{m_in, POLLIN, 0};
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const auto got = ::recvfrom(m_in, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
            // 28 bytes are the smallest IP header, 20, plus the ICMP header, 8. This also drops
            // the -1 of a failed read.
            if (got < 28)
                continue;
            // A raw socket delivers the IP header too. The low half of its first byte gives its
            // length in 32-bit words: 0x45 means 5 * 4 = 20 bytes.
            const size_t ip = static_cast<size_t>(buf[0] & 0x0F) * 4;
            std::vector<unsigned char> icmp(buf.begin() + static_cast<long>(ip), buf.begin() + got);
            // Type 8 is an echo request. On the loopback the socket also receives the replies sent
            // below, which must not be counted or answered.
            if (icmp[0] != 8)
                continue;
            ++requests;
            last_request_data.assign(icmp.begin() + 8, icmp.end());
            if (m_fault == Fault::Silent)
                continue;
            icmp[0] = m_fault == Fault::NotAnEchoReply ? 3 : 0; // 3: destination unreachable
            // Bytes 4 and 5 hold the identifier, 6 and 7 the sequence number; flipping one bit is
            // enough to make either wrong.
            if (m_fault == Fault::WrongIdentifier)
                icmp[5] ^= 0x01;
            if (m_fault == Fault::WrongSequence)
                icmp[7] ^= 0x01;
            // The checksum is computed last and over a zeroed field, so that a faulty reply is
            // wrong in its one respect only and is not rejected for its checksum.
            icmp[2] = icmp[3] = 0;
            const auto sum = internet_checksum(icmp.data(), icmp.size());
            icmp[2] = static_cast<unsigned char>(sum >> 8);
            icmp[3] = static_cast<unsigned char>(sum);
            ::sendto(m_out, icmp.data(), icmp.size(), 0, reinterpret_cast<sockaddr*>(&from), sizeof from);
        }
    }

    Fault m_fault;
    int m_in = -1;
    // Kept apart from m_in, because binding a raw socket to an address also limits what it
    // receives.
    int m_out = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST(IcmpPinger, LoopbackAnswersThroughEverySocketTheSystemAllows)
{
    int tried = 0;
    for (auto kind : {Socket::Auto, Socket::Datagram, Socket::Raw}) {
        // Auto is tried without asking, since can_open() would answer only for the datagram
        // socket.
        if (kind != Socket::Auto && !can_open(kind))
            continue;
        ++tried;
        IcmpPinger pinger(kind);
        EXPECT_EQ(pinger.echo("127.0.0.1", 400ms), Reply::Answered) << static_cast<int>(kind);
        // The second echo shows that a pinger can be used again.
        EXPECT_EQ(pinger.echo("127.0.0.1", 400ms), Reply::Answered) << static_cast<int>(kind);
    }
    if (tried == 1 && !can_open(Socket::Datagram) && !can_open(Socket::Raw))
        GTEST_SKIP() << "this user may open no ICMP socket";
}

TEST(IcmpPinger, HostNamesAreResolved)
{
    if (!can_open(Socket::Datagram) && !can_open(Socket::Raw))
        GTEST_SKIP() << "this user may open no ICMP socket";
    IcmpPinger pinger;
    EXPECT_EQ(pinger.echo("localhost", 400ms), Reply::Answered);
}

TEST(IcmpPinger, AddressesThatAreNotDottedDecimalAreUnresolvable)
{
    IcmpPinger pinger;
    for (const char* text : {"", "...", "1..2.3", "10.0.0", "10.7", "256.0.0.1", "1.2.3.4.5", "1.2.3.0004"})
        EXPECT_EQ(pinger.echo(text, 100ms), Reply::Unresolvable) << text;
}

TEST(IcmpPinger, OnlyARealReplyToOurRequestCounts)
{
    struct Case
    {
        Responder::Fault fault;
        Reply expected;
    };
    const Case cases[] = {
        {Responder::Fault::None, Reply::Answered},
        {Responder::Fault::Silent, Reply::NoAnswer},
        {Responder::Fault::WrongIdentifier, Reply::NoAnswer},
        {Responder::Fault::WrongSequence, Reply::NoAnswer},
        {Responder::Fault::WrongSource, Reply::NoAnswer},
        {Responder::Fault::NotAnEchoReply, Reply::NoAnswer},
    };
    const bool entered = in_private_network([&] {
        for (auto kind : {Socket::Raw, Socket::Datagram}) {
            if (!can_open(kind))
                continue;
            for (const auto& c : cases) {
                SCOPED_TRACE(::testing::Message()
                    << "socket " << static_cast<int>(kind) << ", fault " << static_cast<int>(c.fault));
                // A new device for each case starts its count at zero and is gone before the next
                // one listens.
                Responder device(c.fault);
                IcmpPinger pinger(kind);
                const auto start = std::chrono::steady_clock::now();
                EXPECT_EQ(pinger.echo("127.0.0.1", 200ms), c.expected);
                const auto took = std::chrono::steady_clock::now() - start;
                // A wrong reply must not end the wait early. The 10 ms below the timeout leave
                // room for timer rounding.
                if (c.expected == Reply::NoAnswer) {
                    EXPECT_GE(took, 190ms);
                }
                EXPECT_EQ(device.requests, 1);
                // The request carries the address text, padded with zeros to 1024 bytes.
                std::vector<unsigned char> data(1024, 0);
                // The 9 characters are copied without a terminator, which leaves 1015 zeros after
                // them.
                std::memcpy(data.data(), "127.0.0.1", 9);
                EXPECT_EQ(device.last_request_data, data);
            }
        }
    });
    if (!entered)
        GTEST_SKIP() << "needs a private network namespace (root)";
}

// The private network has nothing but its loopback, so there is no route to this address, and the
// failure to send must be told apart from a missing answer.
TEST(IcmpPinger, AnAddressWithoutRouteCannotBeSent)
{
    const bool entered = in_private_network([] {
        IcmpPinger pinger;
        EXPECT_EQ(pinger.echo("192.0.2.1", 200ms), Reply::SendFailed);
    });
    if (!entered)
        GTEST_SKIP() << "needs a private network namespace (root)";
}

} // namespace
} // namespace trelmar
