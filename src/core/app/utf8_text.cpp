/*
 * Decodes UTF-8 one sequence at a time and, on top of that, checks names and escapes text for
 * display. utf8_sequence_at serves both is_valid_utf8, which stops at the first malformed
 * sequence, and escaped, which writes the offending byte as an escape and goes on. The three
 * public escape functions differ only in the Keep flags they pass.
 */
#include "core/app/utf8_text.h"

#include <cstdint>

namespace trelmar {

std::size_t utf8_sequence_at(std::string_view s, char32_t& c)
{
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t n;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        c = b & 0x07;
    } else {
        // Left over are 80 to BF, which only continue a sequence, C0 and C1, which could only
        // begin overlong ASCII, and F5 to FF, which lie past U+10FFFF.
        return 0;
    }
    if (s.size() < n)
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto cont = static_cast<unsigned char>(s[k]);
        if ((cont & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC takes c from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (cont & 0x3F);
    }
    // Two bytes need no overlong test, as a lead of C2 or more gives at least 0x80. E0 80 80 gives
    // 0 and fails the first test; ED A0 80 gives 0xD800, a surrogate.
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}

namespace {

void append_hex(std::string& out, const char* prefix, std::uint32_t value, int digits)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    // Highest digit first, with leading zeros: 0x85 in 4 digits is written 0085.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

} // namespace

bool is_valid_utf8(std::string_view s)
{
    while (!s.empty()) {
        char32_t c;
        const auto n = utf8_sequence_at(s, c);
        if (n == 0)
            return false;
        s.remove_prefix(n);
    }
    return true;
}

namespace {

// What escaped leaves unescaped. line_breaks covers newline and tab but not carriage return, which
// would let later text overwrite the line.
struct Keep
{
    bool backslash = false;
    bool line_breaks = false;
};

std::string escaped(std::string_view text, Keep keep)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t c = 0;
        const auto n = utf8_sequence_at(text, c);
        if (n == 0) {
            append_hex(out, "\\x", static_cast<unsigned char>(text[0]), 2);
            // Drops one byte only, so that valid text right behind it survives: FF 41 becomes
            // \xffA.
            text.remove_prefix(1);
            continue;
        }
        // The Keep tests must stand before the general ones, which would otherwise escape these
        // characters first.
        if (keep.line_breaks && (c == '\n' || c == '\t'))
            out += static_cast<char>(c);
        else if (keep.backslash && c == '\\')
            out += '\\';
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c == 0x7F)
            append_hex(out, "\\x", c, 2);
        else if (c >= 0x80 && c <= 0x9F)
            append_hex(out, "\\u", c, 4);
        else
            out.append(text.substr(0, n));
        text.remove_prefix(n);
    }
    return out;
}

} // namespace

std::string escape_for_listing(std::string_view name)
{
    return escaped(name, {});
}

std::string escape_for_message(std::string_view value)
{
    return escaped(value, {.backslash = true});
}

std::string escape_for_terminal(std::string_view text)
{
    return escaped(text, {.backslash = true, .line_breaks = true});
}

} // namespace trelmar
