#include "platform/qt_udp_endpoint.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

namespace trelmar {

namespace {

QString qs(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A dual-stack socket reports IPv4 senders as mapped IPv6 addresses; the dotted form is what
// requests were sent to.
std::string dotted(const QHostAddress& address)
{
    bool v4 = false;
    const quint32 value = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(value).toString().toStdString() : address.toString().toStdString();
}

UdpEndpoint::Resolved resolved_from(const QHostInfo& info)
{
    // The list is searched before the error is looked at, and the first IPv4 entry wins. A host
    // with only IPv6 addresses has no lookup error and so gets the last message.
    for (const auto& address : info.addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return {dotted(address), {}};
    if (info.error() != QHostInfo::NoError)
        return {{}, info.errorString().toStdString()};
    return {{}, "the host has no IPv4 address"};
}

// Only this endpoint can send from its own address and port, which it holds alone: such a
// datagram is a request it sent to this computer's own address.
bool own(const QUdpSocket& socket, const QNetworkDatagram& d)
{
    return d.senderPort() == socket.localPort() && d.senderAddress().isEqual(socket.localAddress());
}

int interface_index_of(const QHostAddress& address)
{
    for (const auto& interface : QNetworkInterface::allInterfaces())
        for (const auto& entry : interface.addressEntries())
            if (entry.ip().isEqual(address))
                return interface.index();
    return 0;
}

// On failure error says why, and the socket is left closed.
UdpEndpoint::Opened bind_socket(QUdpSocket& socket, const QHostAddress& local, std::uint16_t port,
    QAbstractSocket::BindMode mode, std::string& error)
{
    if (socket.bind(local, port, mode))
        return UdpEndpoint::Opened::Yes;
    error = socket.errorString().toStdString();
    const bool in_use = socket.error() == QAbstractSocket::AddressInUseError;
    socket.abort();
    return in_use ? UdpEndpoint::Opened::InUse : UdpEndpoint::Opened::Failed;
}

UdpEndpoint::Datagram datagram_of(const QNetworkDatagram& d)
{
    const QByteArray data = d.data();
    return {dotted(d.senderAddress()), std::vector<std::uint8_t>(data.begin(), data.end()),
        static_cast<std::uint16_t>(d.senderPort())};
}

} // namespace

struct QtUdpEndpoint::Impl
{
    // Declaration order matters: destruction runs backwards, so lookups goes first and pending
    // answers are cut off before the receiver and the socket go.
    QUdpSocket socket;
    Receiver receiver;
    // Resolver answers are delivered only while this lives.
    QObject lookups;
};

QtUdpEndpoint::QtUdpEndpoint()
    : m(std::make_unique<Impl>())
{
    QObject::connect(&m->socket, &QUdpSocket::readyRead, &m->socket, [this] {
        // Without a receiver the datagrams wait for next_datagram.
        while (m->receiver && m->socket.state() == QAbstractSocket::BoundState && m->socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = m->socket.receiveDatagram();
            if (own(m->socket, d))
                continue;
            // The copy keeps the running function alive when it calls set_receiver itself. It may
            // also close the socket, which is why the loop tests receiver and state again before
            // the next read.
            const Receiver receiver = m->receiver;
            receiver(datagram_of(d));
        }
    });
}

QtUdpEndpoint::~QtUdpEndpoint() = default;

UdpEndpoint::Opened QtUdpEndpoint::open(std::uint16_t port, const std::string& local_address, std::string& error)
{
    const QHostAddress local = local_address.empty() ? QHostAddress(QHostAddress::AnyIPv4)
                                                     : QHostAddress(qs(local_address));
    if (local.protocol() != QAbstractSocket::IPv4Protocol) {
        error = "not an IPv4 address";
        return Opened::Failed;
    }
    if (is_open()) {
        if (m->socket.localPort() == port && m->socket.localAddress().isEqual(local))
            return Opened::Yes;
        m->socket.abort();
    }
    return bind_socket(m->socket, local, port, QAbstractSocket::DontShareAddress, error);
}

UdpEndpoint::Opened QtUdpEndpoint::open_broadcast_listener(std::uint16_t port, const std::string& broadcast_address,
    std::string& error)
{
    const QHostAddress local(qs(broadcast_address));
    if (local.protocol() != QAbstractSocket::IPv4Protocol) {
        error = "not an IPv4 address";
        return Opened::Failed;
    }
    if (is_open())
        m->socket.abort();
    return bind_socket(m->socket, local, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint,
        error);
}

void QtUdpEndpoint::close()
{
    m->socket.abort();
}

bool QtUdpEndpoint::is_open() const
{
    return m->socket.state() == QAbstractSocket::BoundState;
}

bool QtUdpEndpoint::send(const std::string& address, std::uint16_t port, const std::vector<std::uint8_t>& bytes,
    std::string& error)
{
    if (!is_open()) {
        error = "the port is not open";
        return false;
    }
    const QHostAddress to(qs(address));
    if (to.protocol() != QAbstractSocket::IPv4Protocol) {
        error = "not an IPv4 address";
        return false;
    }
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    // writeDatagram returns -1 on failure, which equals no size; an empty datagram returns 0 and
    // counts as sent.
    if (m->socket.writeDatagram(data, to, port) != data.size()) {
        error = m->socket.errorString().toStdString();
        return false;
    }
    return true;
}

bool QtUdpEndpoint::send_from(const std::string& local_address, const std::string& address, std::uint16_t port,
    const std::vector<std::uint8_t>& bytes, std::string& error)
{
    if (local_address.empty())
        return send(address, port, bytes, error);
    if (!is_open()) {
        error = "the port is not open";
        return false;
    }
    const QHostAddress to(qs(address));
    const QHostAddress from(qs(local_address));
    if (to.protocol() != QAbstractSocket::IPv4Protocol || from.protocol() != QAbstractSocket::IPv4Protocol) {
        error = "not an IPv4 address";
        return false;
    }
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    // Both travel as IP_PKTINFO. Linux takes the interface from the index alone (Qt puts the
    // sender where the system does not look for it), so the index of the interface that holds
    // the address goes too.
    QNetworkDatagram datagram(data, to, port);
    datagram.setSender(from);
    const int index = interface_index_of(from);
    if (index <= 0) {
        error = "no interface holds " + local_address;
        return false;
    }
    datagram.setInterfaceIndex(static_cast<uint>(index));
    if (m->socket.writeDatagram(datagram) != data.size()) {
        error = m->socket.errorString().toStdString();
        return false;
    }
    return true;
}

void QtUdpEndpoint::set_receiver(Receiver receiver)
{
    m->receiver = std::move(receiver);
}

std::optional<UdpEndpoint::Datagram> QtUdpEndpoint::next_datagram(std::chrono::milliseconds timeout)
{
    // The deadline is fixed once, so skipped datagrams do not lengthen the wait: with 500 ms and
    // an own datagram after 200, about 300 remain. A datagram already queued is returned even with
    // a timeout of 0.
    const QDeadlineTimer deadline(timeout.count());
    while (is_open()) {
        if (m->socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = m->socket.receiveDatagram();
            if (!own(m->socket, d))
                return datagram_of(d);
            continue;
        }
        const auto left = deadline.remainingTime();
        if (left <= 0 || !m->socket.waitForReadyRead(static_cast<int>(left)))
            return std::nullopt;
    }
    return std::nullopt;
}

UdpEndpoint::Resolved QtUdpEndpoint::source_for(const std::string& address)
{
    const QHostAddress to(qs(address));
    if (to.protocol() != QAbstractSocket::IPv4Protocol)
        return {{}, "not an IPv4 address"};
    // Connecting a datagram socket sends nothing: it only asks the routes for the way out.
    QUdpSocket probe;
    probe.connectToHost(to, 9);
    if (probe.state() != QAbstractSocket::ConnectedState && !probe.waitForConnected(1000))
        return {{}, probe.errorString().toStdString()};
    return {dotted(probe.localAddress()), {}};
}

UdpEndpoint::Resolved QtUdpEndpoint::resolve(const std::string& host)
{
    return resolved_from(QHostInfo::fromName(qs(host)));
}

void QtUdpEndpoint::resolve_async(const std::string& host, ResolvedHandler done)
{
    // lookups is the context object, so done runs in its thread's event loop.
    QHostInfo::lookupHost(qs(host), &m->lookups,
        [done = std::move(done)](const QHostInfo& info) { done(resolved_from(info)); });
}

} // namespace trelmar
