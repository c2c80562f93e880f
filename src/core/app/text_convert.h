// Trimming and the integer forms that the product's documents and tables use.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace trelmar {

// Blanks and control characters (every byte up to the space) off both ends.
std::string_view trim(std::string_view s);

// Strict decimal: an optional '-', then one or more digits, nothing else (no blanks, no '+');
// leading zeros are allowed. Empty when the text is not such an int.
std::optional<int> parse_decimal(std::string_view s);

// The communication document's "integer or fallback".
int decimal_or(std::string_view s, int fallback);

// The table editors' and descriptor writers' form: optional leading blanks, an optional
// '+' or '-', then decimal digits, or hexadecimal digits after 0x, 0X, x, X or $; nothing may
// follow. Empty when the text is not such an int.
std::optional<int> parse_decimal_or_hex(std::string_view s);

// The same form read as a 32-bit field whose top bits are flags (a COB-ID): up to 0xFFFFFFFF,
// a negative int being its two's complement.
std::optional<std::uint32_t> parse_decimal_or_hex_u32(std::string_view s);

// That form, with fallback for anything else (the tables use -1).
int decimal_or_hex_or(std::string_view s, int fallback);

// Digits of base (10 or 16, either letter case) and nothing else: empty for no digit or any
// other character, limit + 1 for a value past limit (however long the text). Inline, as the
// port module, which links no core library, reads the HTTP answer's numbers with it too.
inline std::optional<std::uint64_t> parse_digits(std::string_view s, int base, std::uint64_t limit)
{
    if (s.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : s) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (value > limit)
            value = limit + 1; // kept from growing on, so that a long text cannot wrap
    }
    return value;
}

} // namespace trelmar
