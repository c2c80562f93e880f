// The dotted IPv4 address, in the forms each window and command takes it: one split, one
// octet rule, and a named variant for each place an address is typed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trelmar {

// One part as a box or a cell holds it: a strict decimal 0..255 (leading zeros allowed, no
// blank, no '+'). Set Communication checks each of its boxes so.
bool octet_ok(std::string_view part);

// The four parts of text: the first three end at the next dot, the fourth is all the rest, so
// that a fifth part leaves a dot in the fourth and no octet rule takes it. None with fewer than
// three dots.
std::optional<std::array<std::string_view, 4>> ipv4_parts(std::string_view text);

// Update Device (the remembered address, trelmar-cli's --ip): blanks around the text and
// around each part do not count; true only when all four parts pass octet_ok, and only then
// are the trimmed parts stored in octets.
bool Valid_IP(const std::string& ip, std::array<std::string, 4>& octets);

// The four box texts joined with ".", unchanged.
std::string join_ip(const std::array<std::string, 4>& octets);

// The TCP master table's slave address cell: true when text is NOT an address, that is when
// any part fails octet_ok as it stands (a blank anywhere fails it).
bool Check_IP_Address(std::string_view text);

// An address handed to the network (the service requests, the echo check): one to three ASCII
// digits a part, each at most 255, nothing else. Leading zeros are decimal, never octal.
std::optional<std::array<std::uint8_t, 4>> ipv4_bytes(std::string_view text);

// Its canonical dotted form ("010.1.0.5" is "10.1.0.5"); none for anything ipv4_bytes refuses.
std::optional<std::string> dotted_ipv4(std::string_view text);
// The four bytes as an address is written: 192.168.0.5.
std::string dotted_ipv4(const std::array<std::uint8_t, 4>& bytes);

// Digits and dots only: a text that, not being an address, is no host name either and so is
// never looked up.
bool digits_and_dots_only(std::string_view text);

} // namespace trelmar
