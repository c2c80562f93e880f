// A device's side of ListIdentity, for trelmar-gatewaysim: its identity, and what it does with
// each datagram that reaches port 44818.
#pragma once

#include "core/discovery/list_identity.h"

#include <optional>
#include <span>
#include <string>

namespace trelmar::discovery {

// The simulated converter as it states itself; serial and name as the simulator is told.
Identity simulated_identity(std::uint32_t serial, const std::string& product_name);
inline constexpr std::uint32_t kSimulatedSerial = 0x00004821;
// "GX4821 EtherNet/IP / Serial - Converter".
std::string simulated_product_name();

// "0x4821", "4821", "00004821": up to eight hexadecimal digits; none for anything else.
std::optional<std::uint32_t> parse_serial(const std::string& text);

struct IdentityReply
{
    std::vector<std::uint8_t> answer; // empty: nothing goes back
    std::string log;
};

// A ListIdentity request is answered with identity; anything else is ignored, and the log says so.
IdentityReply answer_list_identity(const Identity& identity, std::span<const std::uint8_t> datagram);

} // namespace trelmar::discovery
