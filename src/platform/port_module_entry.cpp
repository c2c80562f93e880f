// The port module's entry: built into trelmar_ports.so alone.
#include "platform/libmodbus_master.h"
#include "platform/port_module.h"
#include "platform/qt_http_client.h"
#include "platform/qt_network_interfaces.h"
#include "platform/qt_udp_endpoint.h"

namespace {

template <class Port, class Real> std::unique_ptr<Port> make()
{
    return std::make_unique<Real>();
}

const trelmar::PortMakers kMakers{
    .abi = trelmar::kPortModuleAbi,
    .build = trelmar::kPortModuleBuild,
    .http = make<trelmar::HttpClient, trelmar::QtHttpClient>,
    .udp = make<trelmar::UdpEndpoint, trelmar::QtUdpEndpoint>,
    .modbus = make<trelmar::ModbusMaster, trelmar::LibModbusMaster>,
    .interfaces = make<trelmar::NetworkInterfaces, trelmar::QtNetworkInterfaces>,
    .zip = trelmar::libarchive_zip_codec,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const trelmar::PortMakers* trelmar_port_makers()
{
    return &kMakers;
}
