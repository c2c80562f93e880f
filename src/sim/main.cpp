// trelmar-gatewaysim: plays a running gateway on UDP port 10000 and answers ListIdentity on UDP
// port 44818, so that the Advanced Functions window, trelmar-cli service and the search for
// devices can be tried, taught and tested without hardware.
#include "core/discovery/discovery_search.h"
#include "core/discovery/identity_responder.h"
#include "core/lang/lang_table.h"
#include "core/service/gateway_sim.h"
#include "core/service/gateway_traffic.h"
#include "core/service/poll_table.h"
#include "core/service/service_client.h"
#include "platform/qt_network_interfaces.h"
#include "platform/qt_udp_endpoint.h"
#include "platform/system_clocks.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstring>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr const char* kProgram = "trelmar-gatewaysim";

void usage(std::ostream& out)
{
    out << "usage: trelmar-gatewaysim [--bind ADDRESS] [--table FILE] [--product-name NAME] [--serial HEX]\n"
           "--bind ADDRESS: answers on this local IPv4 address (or host name) only, instead of on every one; beside "
           "the configurator on the same computer, a loopback address other than 127.0.0.1, such as 127.0.0.2.\n"
           "--table FILE: the polls are the rows of this Modbus master access table (Set_Access.xml), read rows first.\n"
           "--product-name NAME: the product name it answers ListIdentity with on UDP port 44818, at most 255 characters (default \"GX4821 EtherNet/IP / Serial - Converter\").\n"
           "--serial HEX: the serial number it answers ListIdentity with, up to eight hexadecimal digits (default 0x00004821).\n"
           "--help: this text.\n"
           "Exit status: 1 when a port cannot be opened or is in use, ADDRESS is 127.0.0.1 or the table\n"
           "cannot be read, 2 for a wrong command line; otherwise it runs until it is stopped (Ctrl+C).\n";
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage(std::cout);
            return 0;
        }
    }
    std::string bind;
    std::optional<std::string> table_file;
    std::string product_name = trelmar::discovery::simulated_product_name();
    std::uint32_t serial = trelmar::discovery::kSimulatedSerial;
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (std::strcmp(argv[i], "--bind") == 0 && has_value) {
            bind = argv[++i];
        } else if (std::strcmp(argv[i], "--table") == 0 && has_value) {
            table_file = argv[++i];
        } else if (std::strcmp(argv[i], "--product-name") == 0 && has_value) {
            product_name = argv[++i];
            // The name travels as one length byte and Latin-1 text.
            if (product_name.size() > 255) {
                std::cerr << kProgram << ": --product-name takes at most 255 characters\n";
                return 2;
            }
        } else if (std::strcmp(argv[i], "--serial") == 0 && has_value) {
            const auto parsed = trelmar::discovery::parse_serial(argv[++i]);
            if (!parsed) {
                std::cerr << kProgram
                          << ": --serial takes up to eight hexadecimal digits, such as 0x00004821: " << argv[i] << '\n';
                return 2;
            }
            serial = *parsed;
        } else {
            usage(std::cerr);
            return 2;
        }
    }

    QCoreApplication app(argc, argv);
    using namespace trelmar;
    const LangTable english;

    QtUdpEndpoint endpoint;
    std::string local;
    if (!bind.empty()) {
        const auto resolved = service::resolve_device(endpoint, bind);
        if (!resolved.ok()) {
            std::cerr << kProgram << ": " << render_message(english, service::unresolved_message(bind, resolved))
                      << '\n';
            return 1;
        }
        local = resolved.address;
        if (const auto refused = service::refused_bind(endpoint, local); !refused.empty()) {
            std::cerr << kProgram << ": --bind " << bind << ": " << refused << '\n';
            return 1;
        }
    }

    service::GatewaySim sim;
    std::string polls = "all 1024 polls run";
    if (table_file) {
        const auto table = service::load_poll_table(*table_file);
        if (!table.exists || !table.error.empty()) {
            std::cerr << kProgram << ": " << (table.exists ? table.error : *table_file + ": no such file") << '\n';
            return 1;
        }
        sim = service::GatewaySim(table.rows);
        polls = std::to_string(sim.polls_running()) + " polls of " + *table_file + " run";
    }

    if (const auto failure = service::open_port_on(endpoint, local)) {
        std::cerr << kProgram << ": " << render_message(english, *failure) << '\n';
        return 1;
    }
    const SteadyClock clock;
    service::GatewayTraffic traffic(sim, clock);
    const auto print_summary = [&traffic] {
        if (const auto line = traffic.summary(); !line.empty())
            std::cout << line << std::endl;
    };
    endpoint.set_receiver([&](const UdpEndpoint::Datagram& d) {
        const auto handled = traffic.receive(d);
        if (!handled.log.empty()) {
            std::cout << handled.log;
            std::string error;
            if (!handled.answer.empty() && !endpoint.send(d.sender, d.sender_port, handled.answer, error))
                std::cout << " (the answer could not be sent: " << error << ')';
            std::cout << std::endl;
        }
        print_summary();
    });
    // ListIdentity: unicast on the bound address (answers leave from there), and, since a socket
    // bound to one address hears no broadcast, a listener on its network's broadcast address.
    QtUdpEndpoint identity_port;
    QtUdpEndpoint broadcast_port;
    QtUdpEndpoint limited_broadcast_port;
    auto identity = discovery::simulated_identity(serial, product_name);
    identity.socket_address = discovery::parse_dotted(local).value_or(0);
    {
        std::string error;
        const auto opened = identity_port.open(discovery::kPort, local, error);
        if (opened != UdpEndpoint::Opened::Yes) {
            std::cerr << kProgram << ": UDP port " << discovery::kPort << " cannot be opened"
                      << (opened == UdpEndpoint::Opened::InUse ? " (in use by another program)" : "") << ": " << error
                      << '\n';
            return 1;
        }
    }
    const auto answer_identity = [&](const UdpEndpoint::Datagram& d) {
        const auto reply = discovery::answer_list_identity(identity, d.bytes);
        std::cout << d.sender << ':' << d.sender_port << ": " << reply.log;
        std::string error;
        if (!reply.answer.empty() && !identity_port.send(d.sender, d.sender_port, reply.answer, error))
            std::cout << " (the answer could not be sent: " << error << ')';
        std::cout << std::endl;
    };
    identity_port.set_receiver(answer_identity);
    std::string broadcasts = local.empty() ? "broadcasts included" : "no broadcasts";
    if (!local.empty()) {
        const QtNetworkInterfaces interfaces;
        const auto broadcast = discovery::broadcast_of_network(local, interfaces.networks());
        std::string error;
        if (broadcast.empty()) {
            broadcasts = "no broadcasts: no network of this computer holds " + local;
        } else if (broadcast_port.open_broadcast_listener(discovery::kPort, broadcast, error)
            != UdpEndpoint::Opened::Yes) {
            broadcasts = "no broadcasts to " + broadcast + ": " + error;
        } else {
            broadcasts = "broadcasts to " + broadcast + " included";
            broadcast_port.set_receiver(answer_identity);
        }
        if (limited_broadcast_port.open_broadcast_listener(discovery::kPort, discovery::kLimitedBroadcast, error)
            == UdpEndpoint::Opened::Yes) {
            broadcasts += std::string(", and to ") + discovery::kLimitedBroadcast;
            limited_broadcast_port.set_receiver(answer_identity);
        }
    }

    QTimer second;
    QObject::connect(&second, &QTimer::timeout, [&] {
        sim.tick();
        print_summary();
    });
    second.start(1000);

    std::cout << kProgram << ": answering on " << (local.empty() ? "every local address" : local) << ", UDP port "
              << service::kPort << "; " << polls << "; ListIdentity on UDP port " << discovery::kPort << " as \""
              << product_name << "\", serial " << discovery::serial_text(serial) << " (" << broadcasts << ')'
              << std::endl;
    return QCoreApplication::exec();
}
