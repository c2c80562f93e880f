/*
 * Trims text and converts it to int, reporting bad input by an empty result instead of an
 * exception. parse_decimal has a loop of its own; parse_decimal_or_hex takes off blanks, sign and
 * prefix and leaves the digits to digits_to_int. Both loops test the range after each digit, so
 * the accumulator cannot overflow however long the text is.
 */
#include "core/app/text_convert.h"

#include <limits>

namespace trelmar {

namespace {

// -1 for a character that is no digit of the base: 'a' gives 10 in base 16, but -1 in base 10.
int digit_value(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// Digits only, in the base given, with the sign applied; empty on anything else or overflow.
std::optional<int> digits_to_int(std::string_view s, int base, bool negative)
{
    // Reached with nothing left by a lone sign or prefix, such as "-", "$" or "0x".
    if (s.empty())
        return std::nullopt;
    // Accumulate as a magnitude so that the most negative int is still reachable.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    long long value = 0;
    for (const char c : s) {
        const int d = digit_value(c, base);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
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

// " -$1F" loses its blank, then its sign, then the $, and 1F becomes -31. A trailing blank is not
// removed and makes the text invalid.
std::optional<int> parse_decimal_or_hex(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X'))
        return digits_to_int(s.substr(1), 16, negative);
    if (s.starts_with("0x") || s.starts_with("0X"))
        return digits_to_int(s.substr(2), 16, negative);
    return digits_to_int(s, 10, negative);
}

int decimal_or_hex_or(std::string_view s, int fallback)
{
    return parse_decimal_or_hex(s).value_or(fallback);
}

} // namespace trelmar
