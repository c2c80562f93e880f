// The computer's IPv4 networks, replaceable in tests.
#pragma once

#include <string>
#include <vector>

namespace trelmar {

class NetworkInterfaces
{
public:
    struct Network
    {
        std::string interface; // the system's name for it
        std::string address;   // dotted IPv4
        std::string netmask;   // dotted
        std::string broadcast; // dotted; empty where the network has none (loopback, point-to-point)
    };
    virtual ~NetworkInterfaces() = default;
    // Every address of every interface that is up.
    virtual std::vector<Network> networks() const = 0;
};

// None at all: for callers that were given no interfaces.
const NetworkInterfaces& no_network_interfaces();

} // namespace trelmar
