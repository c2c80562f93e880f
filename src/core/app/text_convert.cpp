#include "core/app/text_convert.h"

namespace trelmar {

namespace {

// The tables' form taken apart: blanks before it, a sign, and "$", "x" or "0x" before
// hexadecimal digits.
struct NumberText
{
    bool negative = false;
    int base = 10;
    std::string_view digits;
};

NumberText number_text(std::string_view s)
{
    NumberText n;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        n.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X')) {
        n.base = 16;
        s.remove_prefix(1);
    } else if (s.starts_with("0x") || s.starts_with("0X")) {
        n.base = 16;
        s.remove_prefix(2);
    }
    n.digits = s;
    return n;
}

// Digits only, in the base given, with the sign applied; empty on anything else or overflow.
std::optional<int> digits_to_int(std::string_view s, int base, bool negative)
{
    // A magnitude, so that the most negative int is still reachable.
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    const auto value = parse_digits(s, base, limit);
    if (!value || *value > limit)
        return std::nullopt;
    const auto magnitude = static_cast<long long>(*value);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace

// The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
    // letters at the ends would be cut off as blanks.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20)
        s.remove_suffix(1);
    return s;
}

std::optional<int> parse_decimal(std::string_view s)
{
    // Base 10 on its own: the table checks convert a dozen cells per row.
    const bool negative = !s.empty() && s.front() == '-';
    if (negative)
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const unsigned long long limit = negative ? 2147483648ULL : 2147483647ULL;
    unsigned long long value = 0;
    for (const char c : s) {
        // A character below '0' wraps round to a huge unsigned value, so the one test against 9
        // catches both sides.
        const unsigned d = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
        if (d > 9)
            return std::nullopt;
        value = value * 10 + d;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
}

int decimal_or(std::string_view s, int fallback)
{
    return parse_decimal(s).value_or(fallback);
}

std::optional<int> parse_decimal_or_hex(std::string_view s)
{
    const NumberText n = number_text(s);
    return digits_to_int(n.digits, n.base, n.negative);
}

std::optional<std::uint32_t> parse_decimal_or_hex_u32(std::string_view s)
{
    if (const auto v = parse_decimal_or_hex(s))
        return static_cast<std::uint32_t>(*v);
    const NumberText n = number_text(s);
    const auto value = n.negative ? std::nullopt : parse_digits(n.digits, n.base, 0xFFFFFFFFULL);
    if (!value || *value > 0xFFFFFFFFULL)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

int decimal_or_hex_or(std::string_view s, int fallback)
{
    return parse_decimal_or_hex(s).value_or(fallback);
}

} // namespace trelmar
