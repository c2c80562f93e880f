/*
 * Builds a small private network and checks that the listing has one entry for each address, not
 * one for each interface: tlan1 holds three addresses and must appear three times.
 */
#include "platform/qt_network_interfaces.h"

#include "support/private_network.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace trelmar {
namespace {

using Network = NetworkInterfaces::Network;

TEST(QtNetworkInterfaces, ListsEveryAddressWithItsMaskAndBroadcast)
{
    if (!testing::enter_private_network())
        GTEST_SKIP() << "needs a private network namespace (root)";
    if (!testing::add_private_lan())
        GTEST_SKIP() << "needs veth interfaces and the ip command";
    auto networks = QtNetworkInterfaces().networks();
    std::sort(networks.begin(), networks.end(),
        [](const Network& a, const Network& b) { return a.address < b.address; });
    std::vector<std::string> seen;
    for (const auto& n : networks)
        seen.push_back(n.interface + ' ' + n.address + ' ' + n.netmask + ' ' + n.broadcast);
    // The loopback states no broadcast address.
    EXPECT_EQ(seen,
        (std::vector<std::string>{"tlan0 10.77.0.1 255.255.255.0 10.77.0.255",
            "tlan1 10.77.0.2 255.255.255.0 10.77.0.255", "tlan1 10.77.0.3 255.255.255.0 10.77.0.255",
            "tlan1 10.77.0.4 255.255.255.0 10.77.0.255", "lo 127.0.0.1 255.0.0.0 "}));
}

} // namespace
} // namespace trelmar
