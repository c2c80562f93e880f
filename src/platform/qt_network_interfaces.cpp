#include "platform/qt_network_interfaces.h"

#include <QNetworkInterface>

namespace trelmar {

std::vector<NetworkInterfaces::Network> QtNetworkInterfaces::networks() const
{
    std::vector<Network> networks;
    for (const auto& interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        const bool broadcasts = interface.flags().testFlag(QNetworkInterface::CanBroadcast);
        for (const auto& entry : interface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const QHostAddress broadcast = broadcasts ? entry.broadcast() : QHostAddress();
            networks.push_back({interface.name().toStdString(), entry.ip().toString().toStdString(),
                entry.netmask().toString().toStdString(),
                broadcast.isNull() ? std::string() : broadcast.toString().toStdString()});
        }
    }
    return networks;
}

} // namespace trelmar
