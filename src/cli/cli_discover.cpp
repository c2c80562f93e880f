// discover [--broadcast ADDR | --ip ADDR] [--timeout SECONDS] [--json]
//
// The devices that answer ListIdentity: one a line, as they answer, or all of them as JSON at
// the end. Exit 0 when one answered at least, 1 when none did, 2 for a wrong command line.
#include "cli/cli.h"

#include "core/app/ipv4_address.h"
#include "core/app/text_convert.h"
#include "core/app/utf8_text.h"
#include "core/discovery/discovery_search.h"
#include "core/service/service_client.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace trelmar::cli {

namespace {

using namespace trelmar::discovery;

// Takes the options, turns them into a list of UDP targets, runs one search over them and prints
// what comes back. The whole command line is checked before the network is used, so a usage error
// ends with 2 and sends nothing. In text mode the search callback prints each device as it is
// found; JSON, warnings and the notes on distant devices wait for the search's outcome. Devices go
// to env.out and remarks to env.err, so the output can be piped.
constexpr long kMaxTimeout = 3600;

int usage_error(Env& env, const std::string& why)
{
    // With an empty reason the usage text stands alone, without a blank line before it.
    env.err << (why.empty() ? std::string() : why + "\n") << env.usage() << '\n';
    return 2;
}

std::string line_of(const Device& d)
{
    const auto& id = d.identity;
    // Seven tab-separated fields in a fixed order. The product name is free text reported by the
    // device, so it is escaped to keep one device on one line.
    return d.address + '\t' + escape_for_listing(id.product_name) + '\t' + serial_text(id.serial) + '\t'
        + std::to_string(id.vendor) + '\t' + std::to_string(id.device_type) + '\t' + std::to_string(id.product_code)
        + '\t' + revision_text(id);
}

nlohmann::ordered_json json_of(const Device& d)
{
    const auto& id = d.identity;
    // ordered_json keeps the keys in the order written here.
    return {{"address", d.address}, {"product_name", id.product_name}, {"serial", serial_text(id.serial)},
        {"vendor", id.vendor}, {"device_type", id.device_type}, {"product_code", id.product_code},
        {"revision", revision_text(id)}, {"status", id.status}, {"state", id.state},
        {"encapsulation_version", id.encapsulation_version}, {"socket_address", dotted(id.socket_address)},
        {"socket_port", id.socket_port}};
}

} // namespace

int cmd_discover(Env& env)
{
    std::optional<std::string> broadcast;
    std::optional<std::string> ip;
    long timeout_seconds = kDefaultWait.count();
    bool json = false;
    const auto& a = env.args;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool has_value = i + 1 < a.size();
        // A second --broadcast, or one with no value after it, fails this test and falls through
        // to the usage error at the end of the chain. --ip works the same way.
        if (a[i] == "--broadcast" && has_value && !broadcast) {
            broadcast = a[++i];
            if (!dotted_ipv4(*broadcast))
                return usage_error(env,
                    "--broadcast needs a dotted IPv4 address, such as 192.168.0.255: " + *broadcast);
        } else if (a[i] == "--ip" && has_value && !ip) {
            ip = a[++i];
        } else if (a[i] == "--timeout" && has_value) {
            // Text that is no number becomes -1 and is refused by the range check. A repeated
            // --timeout is accepted, and the last one counts.
            timeout_seconds = decimal_or(a[++i], -1);
            if (timeout_seconds < 1 || timeout_seconds > kMaxTimeout)
                return usage_error(env,
                    "--timeout needs a whole number of seconds from 1 to " + std::to_string(kMaxTimeout) + ": " + a[i]);
        } else if (a[i] == "--json") {
            json = true;
        } else {
            return usage_error(env, {});
        }
    }
    if (broadcast && ip)
        return usage_error(env, "--broadcast and --ip exclude each other");

    auto& udp = env.services.udp;
    // Read once and used twice: to choose the targets of a plain search, and later to tell which
    // devices lie outside these networks.
    const auto networks = env.services.interfaces.networks();
    std::vector<Target> targets;
    if (ip) {
        const auto resolved = service::resolve_device(udp, *ip);
        if (!resolved.ok())
            return env.fail(render_message(env.app.lang, service::unresolved_message(*ip, resolved)));
        targets.emplace_back(resolved.address);
    } else if (broadcast) {
        // The parsing loop has already refused a value that dotted_ipv4 cannot read, so there is
        // an address to dereference here.
        targets.emplace_back(*dotted_ipv4(*broadcast));
    } else {
        targets = search_targets(networks);
    }

    const auto wait = std::chrono::seconds(timeout_seconds);
    const auto outcome = search(udp, env.services.clock, targets, wait, [&](const Device& d) {
        // std::endl flushes, so a line shows at once even when the output goes to a pipe.
        if (!json)
            env.out << line_of(d) << std::endl;
    });
    // Printed before the failure test, since that returns and the warnings would be lost.
    for (const auto& warning : outcome.warnings)
        env.err << render_message(env.app.lang, warning) << '\n';
    if (outcome.failure)
        return env.fail(render_message(env.app.lang, *outcome.failure));
    // When nobody answered this still prints an empty array, and the exit status is settled
    // further down.
    if (json) {
        auto list = nlohmann::ordered_json::array();
        for (const auto& d : outcome.devices)
            list.push_back(json_of(d));
        env.out << list.dump(2) << '\n';
    }
    for (const auto& d : outcome.devices)
        if (!in_local_network(d.address, networks))
            env.err << render_message(env.app.lang, {kTextFindOutside, {d.address}}) << '\n';
    if (outcome.devices.empty())
        return env.fail(render_message(env.app.lang, nobody_answered_message(wait)));
    return 0;
}

} // namespace trelmar::cli
