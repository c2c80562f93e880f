// What the network module hands the configurator: a maker for each real port that needs the
// network library or libmodbus, which the configurator loads only when one is first used.
#pragma once

#include "core/ports/http_client.h"
#include "core/ports/modbus_master.h"
#include "core/ports/network_interfaces.h"
#include "core/ports/udp_endpoint.h"

#include <memory>

namespace trelmar {

// A port's layout may change with every build, so a module is taken only from its own build.
inline constexpr int kNetworkModuleAbi = 1;

struct NetworkPortMakers
{
    int abi = kNetworkModuleAbi;
    const char* build = ""; // the build's version and compiler: a module from another is refused
    std::unique_ptr<HttpClient> (*http)() = nullptr;
    std::unique_ptr<UdpEndpoint> (*udp)() = nullptr;
    std::unique_ptr<ModbusMaster> (*modbus)() = nullptr;
    std::unique_ptr<NetworkInterfaces> (*interfaces)() = nullptr;
};

// The module's one exported function.
inline constexpr const char* kNetworkModuleEntry = "trelmar_network_port_makers";
using NetworkModuleEntry = const NetworkPortMakers* (*)();

// The module's file name, and its folder in the installed copy relative to the program's.
inline constexpr const char* kNetworkModuleFile = "trelmar_network.so";
inline constexpr const char* kNetworkModuleInstalledFolder = TRELMAR_NETWORK_MODULE_DIR;

inline constexpr const char* kNetworkModuleBuild = TRELMAR_NETWORK_MODULE_BUILD " " __VERSION__;

} // namespace trelmar
