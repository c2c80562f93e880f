/*
 * Copies text byte by byte, replacing what HTML or a CSS string would read as syntax; UTF-8
 * sequences pass unchanged, as their bytes are all 0x80 or above.
 */
#include "core/project/html_text.h"

#include <cstdio>

namespace trelmar {

std::string escape_html(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string css_string(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte would be negative and count as below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || c == '<' || u < 0x20 || u == 0x7F) {
            // A hexadecimal escape ends at the blank after it.
            char buf[8];
            // A line feed becomes \A and a blank, "<" becomes \3C and a blank.
            std::snprintf(buf, sizeof buf, "\\%X ", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace trelmar
