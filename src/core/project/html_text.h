// Text placed into an HTML document or into a CSS string inside one.
#pragma once

#include <string>
#include <string_view>

namespace trelmar {

// &, <, >, " and ' as character references, so that any text is shown as it stands in element
// content and in quoted attribute values alike.
std::string escape_html(std::string_view text);

// A CSS string literal, quotes included: quote, backslash and line breaks escaped, and "<" so
// that no text can end the style element it stands in.
std::string css_string(std::string_view text);

} // namespace trelmar
