// The network module's entry: built into trelmar_network.so alone.
#include "platform/libmodbus_master.h"
#include "platform/network_module.h"
#include "platform/qt_http_client.h"
#include "platform/qt_network_interfaces.h"
#include "platform/qt_udp_endpoint.h"

namespace {

template <class Port, class Real> std::unique_ptr<Port> make()
{
    return std::make_unique<Real>();
}

const trelmar::NetworkPortMakers kMakers{
    .abi = trelmar::kNetworkModuleAbi,
    .build = trelmar::kNetworkModuleBuild,
    .http = make<trelmar::HttpClient, trelmar::QtHttpClient>,
    .udp = make<trelmar::UdpEndpoint, trelmar::QtUdpEndpoint>,
    .modbus = make<trelmar::ModbusMaster, trelmar::LibModbusMaster>,
    .interfaces = make<trelmar::NetworkInterfaces, trelmar::QtNetworkInterfaces>,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const trelmar::NetworkPortMakers* trelmar_network_port_makers()
{
    return &kMakers;
}
