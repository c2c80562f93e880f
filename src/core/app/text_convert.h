// Trimming and the integer forms that the product's documents and tables use.
#pragma once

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

// That form, with fallback for anything else (the tables use -1).
int decimal_or_hex_or(std::string_view s, int fallback);

} // namespace trelmar
