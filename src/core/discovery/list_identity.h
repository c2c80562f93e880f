// The EtherNet/IP encapsulation command ListIdentity: the request every adapter answers on UDP
// port 44818, and its answer, one CIP Identity item.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace trelmar::discovery {

inline constexpr std::uint16_t kPort = 44818;
inline constexpr std::uint16_t kListIdentity = 0x0063;
inline constexpr std::uint16_t kIdentityItem = 0x000C;
inline constexpr std::size_t kHeaderSize = 24;

// Ours to choose; an answer carries it back unchanged.
using SenderContext = std::array<std::uint8_t, 8>;

struct Identity
{
    std::uint16_t encapsulation_version = 1;
    // The socket address the device states for itself, in host order.
    std::uint16_t socket_family = 2;
    std::uint16_t socket_port = kPort;
    std::uint32_t socket_address = 0;
    std::uint16_t vendor = 0;
    std::uint16_t device_type = 0;
    std::uint16_t product_code = 0;
    std::uint8_t revision_major = 0;
    std::uint8_t revision_minor = 0;
    std::uint16_t status = 0;
    std::uint32_t serial = 0;
    // Latin-1 on the wire, UTF-8 here; control characters shown as "?".
    std::string product_name;
    std::uint8_t state = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

enum class Refusal {
    None,
    ShortHeader,    // fewer than 24 bytes
    OtherCommand,   // not ListIdentity
    LengthMismatch, // the header's length is not what follows it
    ErrorStatus,    // the device refused the request
    OtherContext,   // not an answer to our request
    NoSingleItem,   // the item count is not 1
    OtherItem,      // the item is not a CIP Identity
    ItemLength,     // the item's length is not what follows its header
    ShortItem,      // the item ends before its fields do
    NameTooLong,    // the product name runs past the item
};

struct Answer
{
    std::optional<Identity> identity;
    Refusal refusal = Refusal::None;
};

std::vector<std::uint8_t> list_identity_request(const SenderContext& context);

// An answer to the request that carried context; reads nothing past datagram.
Answer parse_list_identity_answer(std::span<const std::uint8_t> datagram, const SenderContext& context);

// For a device that answers: the context of a ListIdentity request, none for anything else.
std::optional<SenderContext> parse_list_identity_request(std::span<const std::uint8_t> datagram);
// The answer a device sends; a product name longer than 255 bytes is cut there.
std::vector<std::uint8_t> list_identity_answer(const Identity& identity, const SenderContext& context);

// "192.168.0.5" of an address in host order; none for text that is no dotted IPv4 address.
std::string dotted(std::uint32_t address);
std::optional<std::uint32_t> parse_dotted(const std::string& text);

} // namespace trelmar::discovery
