/*
 * Plays the device's side of ListIdentity: it builds a made-up identity and turns each incoming
 * datagram into an answer and a log line, leaving the sending to the caller.
 */
#include "core/discovery/identity_responder.h"

#include "core/app/product.h"
#include "core/app/text_convert.h"

namespace trelmar::discovery {

namespace {

// CIP's device type of a communications adapter.
constexpr std::uint16_t kCommunicationsAdapter = 0x000C;
// No registered vendor: a simulator must not pass for anybody's device.
constexpr std::uint16_t kNoVendor = 0xFFFF;
// The state attribute's "operational".
constexpr std::uint8_t kOperational = 3;

} // namespace

// Fields not set here keep Identity's defaults, so the stated socket address is 0 with port 44818,
// and the status is 0.
Identity simulated_identity(std::uint32_t serial, const std::string& product_name)
{
    Identity id;
    id.vendor = kNoVendor;
    id.device_type = kCommunicationsAdapter;
    id.product_code = 4821;
    id.revision_major = 1;
    id.revision_minor = 0;
    id.serial = serial;
    id.product_name = product_name;
    id.state = kOperational;
    return id;
}

std::string simulated_product_name()
{
    return std::string(product::kDeviceCode) + ' ' + product::SW_Desc;
}

std::optional<std::uint32_t> parse_serial(const std::string& text)
{
    std::string digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.erase(0, 2);
    // Counted after the prefix is gone: "0x00004821" passes with eight digits, while ten digits
    // without a prefix are refused. Eight hexadecimal digits fill 32 bits exactly, so the cast
    // below loses nothing.
    if (digits.size() > 8)
        return std::nullopt;
    const auto value = parse_digits(digits, 16, 0xFFFFFFFF);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

IdentityReply answer_list_identity(const Identity& identity, std::span<const std::uint8_t> datagram)
{
    const auto context = parse_list_identity_request(datagram);
    if (!context)
        return {{}, "ignored: " + std::to_string(datagram.size()) + " bytes that are no ListIdentity request"};
    // The request's own context goes back, since the searching side refuses an answer with any
    // other.
    return {list_identity_answer(identity, *context), "ListIdentity: answered"};
}

} // namespace trelmar::discovery
