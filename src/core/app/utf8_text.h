// UTF-8 checks for names, and how text from files is written where a terminal or a message
// box shows it.
#pragma once

#include <string>
#include <string_view>

namespace trelmar {

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence.
bool is_valid_utf8(std::string_view s);

// Length of the well-formed sequence at the start of s (not empty) and its code point in c; 0
// when the sequence is malformed.
std::size_t utf8_sequence_at(std::string_view s, char32_t& c);

// The name as one line of a listing that scripts read: a control character (U+0000-U+001F,
// U+007F-U+009F), a backslash and every byte outside valid UTF-8 become an escape (\n, \r, \t,
// \\, \u0085, \xff ...), so no name can break a line or reach a terminal as a command. Every
// other name comes out unchanged.
std::string escape_for_listing(std::string_view name);

// A value from a file or a user, to be put into a message: as a listing, but a backslash stays
// as it is (a Windows path reads as one); the message itself may still be several lines.
std::string escape_for_message(std::string_view value);

// Text printed to a terminal or pipe that scripts take as it is (a CSV on standard output): as
// a message, but line breaks and tabs stay, as they only move the cursor and the format carries
// them.
std::string escape_for_terminal(std::string_view text);

} // namespace trelmar
