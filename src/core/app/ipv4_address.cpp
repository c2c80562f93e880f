#include "core/app/ipv4_address.h"

#include "core/app/text_convert.h"

#include <algorithm>

namespace trelmar {

bool octet_ok(std::string_view part)
{
    const int value = decimal_or(part, -1);
    return value >= 0 && value <= 255;
}

std::optional<std::array<std::string_view, 4>> ipv4_parts(std::string_view text)
{
    std::array<std::string_view, 4> parts;
    for (size_t i = 0; i < 3; ++i) {
        const auto dot = text.find('.');
        if (dot == std::string_view::npos)
            return std::nullopt;
        parts[i] = text.substr(0, dot);
        text.remove_prefix(dot + 1);
    }
    parts[3] = text;
    return parts;
}

bool Valid_IP(const std::string& ip, std::array<std::string, 4>& octets)
{
    const auto parts = ipv4_parts(trim(ip));
    if (!parts)
        return false;
    std::array<std::string, 4> trimmed;
    for (size_t i = 0; i < 4; ++i) {
        trimmed[i] = trim((*parts)[i]);
        if (!octet_ok(trimmed[i]))
            return false;
    }
    octets = trimmed;
    return true;
}

std::string join_ip(const std::array<std::string, 4>& octets)
{
    return octets[0] + "." + octets[1] + "." + octets[2] + "." + octets[3];
}

bool Check_IP_Address(std::string_view text)
{
    const auto parts = ipv4_parts(text);
    return !parts || !std::all_of(parts->begin(), parts->end(), octet_ok);
}

std::optional<std::array<std::uint8_t, 4>> ipv4_bytes(std::string_view text)
{
    const auto parts = ipv4_parts(text);
    if (!parts)
        return std::nullopt;
    std::array<std::uint8_t, 4> bytes{};
    for (size_t i = 0; i < 4; ++i) {
        const std::string_view part = (*parts)[i];
        if (part.empty() || part.size() > 3
            || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const int value = decimal_or(part, -1);
        if (value > 255)
            return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    return bytes;
}

std::optional<std::string> dotted_ipv4(std::string_view text)
{
    const auto bytes = ipv4_bytes(text);
    if (!bytes)
        return std::nullopt;
    return dotted_ipv4(*bytes);
}

std::string dotted_ipv4(const std::array<std::uint8_t, 4>& bytes)
{
    std::string dotted;
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0)
            dotted += '.';
        dotted += std::to_string(bytes[i]);
    }
    return dotted;
}

bool digits_and_dots_only(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

} // namespace trelmar
