// What the port module hands the configurator: the real ports that need the network library,
// libmodbus or libarchive, which the configurator loads only when one is first used.
#pragma once

#include "core/ports/http_client.h"
#include "core/ports/modbus_master.h"
#include "core/ports/network_interfaces.h"
#include "core/ports/udp_endpoint.h"
#include "core/ports/zip_codec.h"

#include <memory>

namespace trelmar {

// A port's layout may change between builds: a module is taken only from a build of the same
// version, build type and compiler.
inline constexpr int kPortModuleAbi = 2;

struct PortMakers
{
    int abi = kPortModuleAbi;
    const char* build = ""; // the build's version and compiler: a module from another is refused
    std::unique_ptr<HttpClient> (*http)() = nullptr;
    std::unique_ptr<UdpEndpoint> (*udp)() = nullptr;
    std::unique_ptr<ModbusMaster> (*modbus)() = nullptr;
    std::unique_ptr<NetworkInterfaces> (*interfaces)() = nullptr;
    const ZipCodec& (*zip)() = nullptr; // stateless: one for the whole program
};

// The module's one exported function.
inline constexpr const char* kPortModuleEntry = "trelmar_port_makers";
using PortModuleEntry = const PortMakers* (*)();

// The module's file name, and its folder in the installed copy relative to the program's.
inline constexpr const char* kPortModuleFile = "trelmar_ports.so";
inline constexpr const char* kPortModuleInstalledFolder = TRELMAR_PORT_MODULE_DIR;

inline constexpr const char* kPortModuleBuild = TRELMAR_PORT_MODULE_BUILD " " __VERSION__;

} // namespace trelmar
